#pragma once
// The public key the program checks signed packages against. Only the
// program entry has it and hands it down (to the self-update and the
// configuration-tool launcher): the program defines it from the build
// setting VESK_PACKAGE_KEY (client/programkey.cpp), the tests' own builds
// of the program from the test that starts them. Absent when the build has
// none: every package is then refused.

#include "client/shell/packagesignature.h"

const PackageKey& programPackageKey();
