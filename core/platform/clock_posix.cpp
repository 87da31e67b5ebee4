// The clocks over POSIX.

#include "core/platform/clock.h"

#include <time.h>

namespace platform {

uint32_t tickMillis() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Only the low 32 bits count: the tick wraps like the Win32 one.
    return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

int64_t wallClockSeconds() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec);
}

void sleepMillis(uint32_t milliseconds) {
    timespec wait;
    wait.tv_sec = time_t(milliseconds / 1000);
    wait.tv_nsec = long(milliseconds % 1000) * 1000000L;
    while (nanosleep(&wait, &wait) != 0) {
    }
}

}  // namespace platform
