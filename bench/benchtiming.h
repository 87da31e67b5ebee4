#pragma once
// Timing shared by the benchmarks.

#include <stddef.h>

#include <chrono>

// Keeps results alive so the optimiser cannot drop the work.
inline volatile size_t benchSink;

// Best time of one call, in seconds: batches of calls until a batch takes
// at least 50 ms, best of seven batches.
template <class Operation>
double secondsPerCall(Operation operation) {
    typedef std::chrono::steady_clock Clock;
    size_t calls = 1;
    for (;;) {
        Clock::time_point start = Clock::now();
        for (size_t i = 0; i < calls; ++i)
            operation();
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed >= 0.05)
            break;
        calls *= 2;
    }
    double best = 1e30;
    for (int round = 0; round < 7; ++round) {
        Clock::time_point start = Clock::now();
        for (size_t i = 0; i < calls; ++i)
            operation();
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count() / double(calls);
        if (elapsed < best)
            best = elapsed;
    }
    return best;
}
