// The version of the tests' "next" build of the program, which the update
// test installs over the program it starts: it stands in for the base
// library's definition (an archive member the linker then leaves out).

#include "base/programversion.h"

const char* programVersionText() {
    return VESK_TEST_NEXT_VERSION;
}
