#include "client/charts/spectrumstore.h"

#include "base/clock.h"

SpectrumLevelSeries::SpectrumLevelSeries(TimerManager* timers)
    : changedEvent(new Dependee), dropEvent(new Dependee),
      forwarder(new DelayedForwarder(changedEvent, 30, timers)), cursor(spectra.end()) {}

SpectrumLevelSeries::~SpectrumLevelSeries() {}

ChartRange SpectrumLevelSeries::getTimeSpan() {
    if (spectra.empty())
        return ChartRange{0, 0};
    Spectra::iterator last = spectra.end();
    --last;
    return ChartRange{spectra.begin()->key, last->key};
}

void SpectrumLevelSeries::find(double time, double) {
    cursor = spectra.lowerBound(time);
    if (cursor == spectra.end() && !spectra.empty())
        --cursor;
}

TimedSpectrum SpectrumLevelSeries::getNext() {
    if (cursor == spectra.end())
        return TimedSpectrum{0, nullptr};
    TimedSpectrum next{cursor->key, RefPtr<ChartData>(cursor->value.get())};
    ++cursor;
    return next;
}

void SpectrumLevelSeries::insert(double time, const RefPtr<Spectrum>& spectrum) {
    cursor = spectra.insert(time, RefPtr<Spectrum>(spectrum)).position;
    forwarder->onEvent(nullptr);
}

void SpectrumLevelSeries::dropOldest() {
    if (spectra.size() < 2)
        return;
    Spectra::iterator oldest = spectra.begin();
    if (cursor == oldest)
        ++cursor;
    RefPtr<Spectrum> spectrum = oldest->value;
    double time = oldest->key;
    spectra.erase(oldest);
    SpectrumDropped dropped(time, spectrum);
    RefPtr<Dependee> event = dropEvent;
    event->fire(&dropped);
}

double SpectrumLevelSeries::averageInterval() const {
    if (spectra.size() < 2)
        return DBL_MAX;
    Spectra::const_iterator last = spectra.end();
    --last;
    return (last->key - spectra.begin()->key) / double(spectra.size() - 1);
}

SpectrumStore::SpectrumStore(TimerManager* timers)
    : changedEvent(new Dependee), forwarder(new DelayedForwarder(changedEvent, 30, timers)), from(0), to(0),
      offset(0), offsetSet(false), dropOldest(false) {
    uint32_t threshold = 1;
    for (Level& level : levels) {
        level.series = new SpectrumLevelSeries(timers);
        level.threshold = threshold;
        threshold *= 3;
    }
    selectedSeries = levels[0].series;
}

SpectrumStore::~SpectrumStore() {}

ChartRange SpectrumStore::getTimeSpan() {
    return levels[0].series->getTimeSpan();
}

int SpectrumStore::selectLevel(double step) {
    int chosen = 0;
    for (int i = 1; i < levelCount && levels[i].series->averageInterval() < step; ++i)
        chosen = i;
    selectedSeries = levels[chosen].series;
    return chosen;
}

void SpectrumStore::find(double time, double step) {
    selectLevel(step);
    selectedSeries->find(time, step);
}

TimedSpectrum SpectrumStore::getNext() {
    return selectedSeries->getNext();
}

bool SpectrumStore::add(double time, double low, double high, const SpectrumLevels& bytes) {
    // No bins or no width: nothing a drawer could place.
    if (bytes.empty() || !(high > low))
        return false;
    if (low != from || high != to) {
        flushAll();
        from = low;
        to = high;
    }
    for (Level& level : levels) {
        aggregate(level, time, bytes);
        if (level.series == selectedSeries && level.pending == 0)
            forwarder->onEvent(nullptr);
    }
    return true;
}

void SpectrumStore::aggregate(Level& level, double time, const SpectrumLevels& bytes) {
    ++level.pending;
    level.timeSum += time;
    if (level.accumulator.empty()) {
        level.accumulator = bytes;
    } else {
        size_t count = level.accumulator.size() < bytes.size() ? level.accumulator.size() : bytes.size();
        for (size_t i = 0; i < count; ++i) {
            int8_t incoming = bytes[i];
            int8_t& kept = level.accumulator[i];
            if (incoming == spectrumNoLevel)
                continue;
            if (kept == spectrumNoLevel || incoming > kept)
                kept = incoming;
        }
    }
    if (level.pending >= level.threshold)
        flush(level);
}

void SpectrumStore::flush(Level& level) {
    if (level.pending == 0)
        return;
    RefPtr<Spectrum> spectrum = new Spectrum("max", "hz", "dbm");
    spectrum->setSpan(from, to);
    spectrum->setData(level.accumulator);
    double mean = level.timeSum / double(level.pending);
    // One offset for all levels, so that their spectra of one moment
    // stand at one time.
    if (!offsetSet) {
        offset = double(getCurrentTime()) - mean;
        offsetSet = true;
    }
    level.series->insert(mean + offset, spectrum);
    if (dropOldest)
        level.series->dropOldest();
    ++level.flushed;
    level.timeSum = 0;
    level.accumulator.clear();
    level.pending = 0;
}

void SpectrumStore::flushAll() {
    for (Level& level : levels)
        flush(level);
}
