// The package key of the tests' own builds of the program: the 64
// hexadecimal digits of VESK_TEST_PACKAGE_KEY in the environment, so that
// a test can generate a key pair and sign with it. Only these test builds
// read the variable; the program itself has the key of its build.

#include "client/programkey.h"

#include <stdlib.h>

const PackageKey& programPackageKey() {
    static PackageKey key;
    static bool parsed = false;
    if (!parsed)
        parsePackageKey(getenv("VESK_TEST_PACKAGE_KEY"), key);
    parsed = true;
    return key;
}
