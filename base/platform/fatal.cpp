// The process-wide record of the reason of a fatal stop.

#include "base/platform/platform.h"

#include <stdlib.h>

namespace platform {

const char* volatile fatalMessage = nullptr;

namespace {
FatalHook currentHook = nullptr;
}

FatalHook setFatalHook(FatalHook hook) {
    FatalHook old = currentHook;
    currentHook = hook;
    return old;
}

void fatal(const char* reason) {
    fatalMessage = reason;
    abort();
}

bool fatalUnlessHooked(const char* reason) {
    if (currentHook) {
        currentHook(reason);
        return true;
    }
    fatal(reason);
}

}  // namespace platform
