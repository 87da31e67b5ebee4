#pragma once
// The history of a spectral scan for the waterfall, kept at six
// resolutions: level i holds one spectrum per 3^i added, the per-bin
// maximum of those, stamped with their mean time. A waterfall whose pixel
// covers a long time reads from the coarsest level whose spectra are still
// closer together than a pixel, so it reads few spectra.
//
// Times come in on the router's clock; one offset, fixed at the store's
// first spectrum, maps every level onto the wall clock, so that the levels
// line up. With the drop-oldest flag set (the memory limit is reached)
// every flush of a level drops that level's oldest spectrum; the drop event
// of a level series says which one went.

#include "base/delayedforwarder.h"
#include "base/event.h"
#include "client/charts/spectrum.h"
#include "client/charts/spectrumsources.h"
#include "core/map.h"
#include "core/refptr.h"

#include <stdint.h>

class TimerManager;

// What a level series' drop event carries.
class SpectrumDropped : public IEvent {
public:
    SpectrumDropped(double time, Spectrum* spectrum) : time(time), spectrum(spectrum) {}
    double time;
    Spectrum* spectrum;
};

class SpectrumLevelSeries : public SpectrumSeries {
public:
    explicit SpectrumLevelSeries(TimerManager* timers);
    ~SpectrumLevelSeries() override;

    Dependee* getDependee() override { return changedEvent; }
    ChartRange getTimeSpan() override;
    // To the first spectrum not before the time, else the newest; `step`
    // is not used.
    void find(double time, double step) override;
    TimedSpectrum getNext() override;

    // Inserts unless a spectrum of that time is there (then the new one is
    // dropped); the cursor goes to the entry of the time.
    void insert(double time, const RefPtr<Spectrum>& spectrum);
    // Drops the oldest spectrum when more than one is held.
    void dropOldest();
    size_t size() const { return spectra.size(); }
    // (newest - oldest) / intervals between them; DBL_MAX below two.
    double averageInterval() const;
    // Fired with a SpectrumDropped for each spectrum dropped.
    Dependee* getDropEvent() const { return dropEvent; }

private:
    typedef map<double, RefPtr<Spectrum>> Spectra;

    RefPtr<Dependee> changedEvent;
    RefPtr<Dependee> dropEvent;
    RefPtr<DelayedForwarder> forwarder;
    Spectra spectra;
    Spectra::iterator cursor;
};

class SpectrumStore : public SpectrumSeries {
public:
    enum : int { levelCount = 6 };

    // The timers' and clock's users: the process's manager when none is
    // given (tests give one).
    explicit SpectrumStore(TimerManager* timers = nullptr);
    ~SpectrumStore() override;

    Dependee* getDependee() override { return changedEvent; }
    ChartRange getTimeSpan() override;
    // Selects the level for the step, then finds in it.
    void find(double time, double step) override;
    TimedSpectrum getNext() override;

    // Time on the router's clock in seconds. A spectrum whose span is not
    // a range or that has no levels is not taken (false).
    bool add(double time, double from, double to, const SpectrumLevels& levels);
    // Every level's partial aggregate becomes a spectrum.
    void flushAll();
    void setDropOldest(bool on) { dropOldest = on; }
    bool dropsOldest() const { return dropOldest; }

    SpectrumLevelSeries* level(int index) const { return levels[index].series; }
    SpectrumLevelSeries* selected() const { return selectedSeries; }
    // The level that find chose for the step.
    int selectLevel(double step);
    // wall clock - router clock, 0 until the first flush.
    double timeOffset() const { return offset; }
    uint32_t flushedCount(int index) const { return levels[index].flushed; }

private:
    struct Level {
        RefPtr<SpectrumLevelSeries> series;
        uint32_t flushed = 0;
        uint32_t threshold = 1;
        SpectrumLevels accumulator;
        uint32_t pending = 0;
        double timeSum = 0;
    };
    void aggregate(Level& level, double time, const SpectrumLevels& bytes);
    void flush(Level& level);

    RefPtr<Dependee> changedEvent;
    RefPtr<DelayedForwarder> forwarder;
    Level levels[levelCount];
    double from;
    double to;
    double offset;
    bool offsetSet;
    RefPtr<SpectrumLevelSeries> selectedSeries;
    bool dropOldest;
};
