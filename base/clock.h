#pragma once
// The clocks: the wall clock of caches, archives and time stamps, and the
// millisecond tick of timers and time-outs. Both can be replaced (tests drive
// the tick through its 32-bit wrap this way).

#include <stdint.h>

// Seconds since 1970 (UTC), 32 bits.
uint32_t getCurrentTime();
// Milliseconds since the system started; 32 bits, wrapping.
uint32_t getTickMillis();
// getTickMillis() * 1000 as a 64-bit number: millisecond resolution, and it
// wraps with the tick.
uint64_t getTickMicros();
// Microseconds of a clock that moves as the tick does but at the platform's
// finest step, for pacing work by the millisecond: under Wine the tick
// moves in steps of 16 ms while the thread computes. A replaced tick source
// drives it too (in the source's milliseconds); it does not wrap.
uint64_t getFineTickMicros();

// Replacement sources; null restores the platform's clock. Each answers the
// source it replaced (null for the platform's).
typedef uint32_t (*ClockSource)();
ClockSource setTickSource(ClockSource source);
ClockSource setCurrentTimeSource(ClockSource source);
