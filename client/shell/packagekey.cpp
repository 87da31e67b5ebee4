// The public key of the build (the CMake setting VESK_PACKAGE_KEY, defined
// for this file alone so that a new key rebuilds nothing else).

#include "client/shell/packagesignature.h"

#ifndef VESK_PACKAGE_KEY
#define VESK_PACKAGE_KEY ""
#endif

const PackageKey& builtInPackageKey() {
    static PackageKey key;
    static bool parsed = false;
    if (!parsed)
        parsePackageKey(VESK_PACKAGE_KEY, key);
    parsed = true;
    return key;
}
