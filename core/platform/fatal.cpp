// The process-wide record of the reason of a fatal stop.

#include "core/platform/platform.h"
#include "core/platform/fatalexit.h"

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

// Not the runtime's abort: under Wine it hangs or starts the debugger.
void fatal(const char* reason) {
    fatalMessage = reason;
    exitAfterFatal(reason);
}

bool fatalUnlessHooked(const char* reason) {
    if (currentHook) {
        currentHook(reason);
        return true;
    }
    fatal(reason);
}

}  // namespace platform
