// The clocks over Win32.

#include <winsock2.h>
#include <windows.h>

#include "core/platform/clock.h"

namespace platform {

uint32_t tickMillis() {
    return uint32_t(GetTickCount());
}

int64_t wallClockSeconds() {
    // FILETIME counts 100 ns units since 1601-01-01.
    const int64_t unitsFrom1601To1970 = 116444736000000000LL;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    int64_t units = int64_t((uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    return (units - unitsFrom1601To1970) / 10000000LL;
}

void sleepMillis(uint32_t milliseconds) {
    Sleep(milliseconds);
}

}  // namespace platform
