#pragma once
// What the spectral scan window keeps of the spectra a router sends: the
// records of a poll reply read from the typed-field message, the graph's
// live lines ("current max", "current average", the peak), the interferer
// bands, and the store and histogram of the waterfall and density pictures,
// which start with the third spectrum (its interval sets the waterfall's
// time scale). Memory is estimated per spectrum; past the limit the store
// drops its oldest spectra.

#include "base/nvmessage.h"
#include "client/charts/interfererlist.h"
#include "client/charts/peakhold.h"
#include "client/charts/spectrum.h"
#include "client/charts/spectrumhistogram.h"
#include "client/charts/spectrumstore.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class TimerManager;

// The nested messages of a poll reply's "msg", and their fields.
enum : uint32_t {
    spectrumArrayKey = 0xA8FE0002u,
    spectrumTimeKey = 0x1000000Cu,
    spectrumAverageKey = 0x3000000Au,
    spectrumMaximumKey = 0x3000000Bu,
    spectrumFromKey = 0x08000005u,
    spectrumToKey = 0x08000006u,
    interfererClassKey = 0x8800000Du,
    interfererValueKey = 0x8800000Eu,
    interfererFromKey = 0x8800000Fu,
    interfererToKey = 0x88000010u,
};

struct SpectrumRecord {
    // Microseconds on the router's clock.
    uint64_t time = 0;
    SpectrumLevels average;
    SpectrumLevels maximum;
    // MHz.
    uint32_t from = 0;
    uint32_t to = 0;
    bool hasInterferers = false;
    vector<Interferer> interferers;
};

// False for a record to skip: fewer than two maximum levels, or a span
// that is not a range.
bool readSpectrumRecord(const nv::message& message, SpectrumRecord& record);
// A band narrower than 5 MHz is widened about its middle to 5 MHz, within
// 0 .. 2^32-1 kHz.
void widenInterferer(Interferer& band);
// The bytes a spectrum of the bin count costs in the store's six levels.
uint32_t spectrumMemoryEstimate(size_t bins);

class SpectralScanFeed : public RefCounted {
public:
    // The lines' and the store's timers on the manager (the process's when
    // none is given).
    explicit SpectralScanFeed(TimerManager* timers = nullptr);
    ~SpectralScanFeed() override;

    // A new run: new store and histogram, the peak hold and memory count
    // cleared, the lines emptied. The interferer bands stay.
    void begin(uint32_t peakHoldSeconds, uint32_t memoryLimitMegabytes);

    struct Outcome {
        bool taken = false;
        // The third spectrum came: the store runs from now on, and scale
        // (seconds a waterfall pixel) is the spectra's interval.
        bool storeStarted = false;
        double scale = 0;
    };
    Outcome add(const SpectrumRecord& record);

    SpectrumStore* store() const { return spectra; }
    SpectrumHistogram* histogram() const { return density; }
    NamedSpectrum* currentMax() const { return maxLine; }
    NamedSpectrum* currentAverage() const { return averageLine; }
    NamedSpectrum* peak() const { return peakLine; }
    InterfererList* interferers() const { return bands; }
    uint64_t memoryUsage() const { return usage; }

private:
    struct Buffered {
        double time;
        double from;
        double to;
        SpectrumLevels levels;
    };
    void accountMemory(size_t bins);

    TimerManager* timers;
    RefPtr<NamedSpectrum> maxLine;
    RefPtr<NamedSpectrum> averageLine;
    RefPtr<NamedSpectrum> peakLine;
    RefPtr<InterfererList> bands;
    PeakHold peakHold;
    RefPtr<SpectrumStore> spectra;
    RefPtr<SpectrumHistogram> density;
    vector<Buffered> first;
    bool running = false;
    uint64_t usage = 0;
    uint64_t limit = 0;
};
