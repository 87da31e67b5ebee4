#include <winsock2.h>
#include <windows.h>

#include "core/platform/fatalexit.h"

namespace platform {

void endProcessNow(unsigned exitCode) {
    TerminateProcess(GetCurrentProcess(), exitCode);
    // Not reached; should the call fail, the next best.
    ExitProcess(exitCode);
}

}  // namespace platform
