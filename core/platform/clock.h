#pragma once
// The platform's clocks, under the base library's time functions.

#include <stdint.h>

namespace platform {

// Milliseconds since the system started; wraps every 49.7 days.
uint32_t tickMillis();
// Seconds since 1970-01-01 00:00 UTC.
int64_t wallClockSeconds();
// The system's monotonic clock in microseconds, from an arbitrary start:
// finer than the tick, which under Wine moves in steps of 16 ms while the
// thread computes.
uint64_t monotonicMicros();
// The processor time the calling thread has run, in microseconds: what a
// busy machine does not stretch.
uint64_t threadCpuMicros();
// Blocks the calling thread (the update steps' waits between attempts).
void sleepMillis(uint32_t milliseconds);

}  // namespace platform
