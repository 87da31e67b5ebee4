#pragma once
// A seeded pseudo-random source of 15-bit numbers (0..32767), the same on
// every platform and in every build, so that a seed gives the same sequence
// (layouts of the same graph and seed come out the same). Not for secrets.

#include <stdint.h>

class RandomSource {
public:
    static const uint32_t max = 32767;

    explicit RandomSource(uint32_t seed = 1) : state(seed) {}

    void seed(uint32_t value) { state = value; }
    // The next number, 0..max.
    uint32_t next() {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & max;
    }
    // The next number scaled into 0..span (as a float).
    float nextScaled(float span) { return float(next()) * span / float(max); }

private:
    uint32_t state;
};
