#include "client/charts/peakhold.h"

#include "base/clock.h"

void PeakHold::add(const SpectrumLevels& levels) {
    if (!entries.empty() && entries.back().levels.size() != levels.size())
        entries.clear();
    entries.push_back(Entry{getTickMicros(), levels});
}

const SpectrumLevels& PeakHold::compute() {
    uint64_t now = getTickMicros();
    uint64_t limit = now > holdTime ? now - holdTime : 0;
    while (!entries.empty() && entries.front().time <= limit)
        entries.erase(entries.begin());
    peak.clear();
    if (entries.empty())
        return peak;
    peak.resize(entries.back().levels.size(), int8_t(-128));
    for (const Entry& entry : entries) {
        size_t count = entry.levels.size() < peak.size() ? entry.levels.size() : peak.size();
        for (size_t i = 0; i < count; ++i)
            if (entry.levels[i] != spectrumNoLevel && entry.levels[i] > peak[i])
                peak[i] = entry.levels[i];
    }
    return peak;
}

void PeakHold::clear() {
    entries.clear();
    peak.clear();
}
