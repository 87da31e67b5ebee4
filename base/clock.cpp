#include "base/clock.h"

#include "core/platform/clock.h"

namespace {
ClockSource tickSource = nullptr;
ClockSource currentTimeSource = nullptr;
}  // namespace

uint32_t getCurrentTime() {
    if (currentTimeSource)
        return currentTimeSource();
    return uint32_t(platform::wallClockSeconds());
}

uint32_t getTickMillis() {
    if (tickSource)
        return tickSource();
    return platform::tickMillis();
}

uint64_t getTickMicros() {
    return uint64_t(getTickMillis()) * 1000u;
}

uint64_t getFineTickMicros() {
    if (tickSource)
        return uint64_t(tickSource()) * 1000u;
    return platform::monotonicMicros();
}

ClockSource setTickSource(ClockSource source) {
    ClockSource old = tickSource;
    tickSource = source;
    return old;
}

ClockSource setCurrentTimeSource(ClockSource source) {
    ClockSource old = currentTimeSource;
    currentTimeSource = source;
    return old;
}
