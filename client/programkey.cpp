// The key of this build (the CMake setting VESK_PACKAGE_KEY, defined for
// this file alone so that a new key rebuilds nothing else).

#include "client/programkey.h"

#ifndef VESK_PACKAGE_KEY
#define VESK_PACKAGE_KEY ""
#endif

const PackageKey& programPackageKey() {
    static PackageKey key;
    static bool parsed = false;
    if (!parsed)
        parsePackageKey(VESK_PACKAGE_KEY, key);
    parsed = true;
    return key;
}
