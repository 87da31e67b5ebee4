#pragma once
// The per-bin maximum of the spectra of the last few seconds (the hold
// time), on the tick clock.

#include "client/charts/spectrum.h"
#include "core/list.h"

#include <stdint.h>

class PeakHold {
public:
    void setHoldTime(uint64_t microseconds) { holdTime = microseconds; }
    // A spectrum of another bin count starts the list anew.
    void add(const SpectrumLevels& levels);
    // Drops what is older than the hold time; -128 for a bin none measured.
    const SpectrumLevels& compute();
    void clear();
    size_t size() const { return entries.size(); }

private:
    struct Entry {
        uint64_t time;
        SpectrumLevels levels;
    };

    uint64_t holdTime = 0;
    list<Entry> entries;
    SpectrumLevels peak;
};
