#include "client/charts/spectrum.h"

#include <math.h>

Spectrum::Spectrum(const string& name, const string& frequencyUnit, const string& levelUnit)
    : name(name), frequencyUnit(frequencyUnit), levelUnit(levelUnit), from(-DBL_MAX), to(-DBL_MAX), width(0),
      inverseWidth(0), cursor(0) {}

Spectrum::~Spectrum() {}

ChartRange Spectrum::getTimeSpan() {
    return ChartRange{from, to};
}

double Spectrum::levelAt(size_t bin) const {
    int level = levels[bin];
    return level < spectrumFloor ? double(spectrumFloor) : double(level);
}

ChartRange Spectrum::getValueRange(double, double) {
    int minimum = spectrumNoLevel;
    int maximum = spectrumFloor;
    for (int8_t level : levels) {
        if (level == spectrumNoLevel)
            continue;
        if (level < minimum)
            minimum = level;
        if (level > maximum)
            maximum = level;
    }
    if (minimum < spectrumFloor + 1)
        minimum = spectrumFloor;
    return ChartRange{double(minimum), double(maximum)};
}

void Spectrum::find(double) {
    cursor = 0;
    while (cursor < levels.size() && levels[cursor] == spectrumNoLevel)
        ++cursor;
}

ChartSample Spectrum::getNext() {
    if (cursor >= levels.size())
        return chartEnd;
    if (levels[cursor] == spectrumNoLevel) {
        while (cursor < levels.size() && levels[cursor] == spectrumNoLevel)
            ++cursor;
        return ChartSample{DBL_MAX, DBL_MAX};
    }
    size_t bin = cursor++;
    return ChartSample{from + (double(bin) + 0.5) * width, levelAt(bin)};
}

double Spectrum::getValueAt(double frequency) {
    size_t bins = levels.size();
    if (bins == 0 || !(width > 0))
        return -DBL_MAX;
    double first = from + width / 2;
    if (!(frequency >= first) || frequency > to - width / 2)
        return -DBL_MAX;
    double d = (frequency - first) * inverseWidth;
    size_t i = size_t(d);
    // At the last centre (or past it by rounding) there is no bin after it
    // to interpolate towards: the last bin's own level.
    if (i + 1 >= bins) {
        i = bins - 1;
        return levels[i] == spectrumNoLevel ? -DBL_MAX : levelAt(i);
    }
    if (levels[i] == spectrumNoLevel || levels[i + 1] == spectrumNoLevel)
        return -DBL_MAX;
    double a = levelAt(i);
    double b = levelAt(i + 1);
    return a + (b - a) * (d - double(i));
}

double Spectrum::getRange(double f0, double f1) {
    size_t bins = levels.size();
    if (bins == 0 || !(width > 0))
        return -DBL_MAX;
    if (width > f1 - f0)
        return getValueAt((f0 + f1) / 2);
    if (f1 < from || f0 > to)
        return -DBL_MAX;
    double low = (f0 - from) * inverseWidth + 0.5;
    double high = (f1 - from) * inverseWidth + 0.5;
    size_t i0 = low > 0 ? size_t(low) : 0;
    size_t i1 = high >= double(bins) ? bins : size_t(high);
    double highest = i0 < bins && levels[i0] != spectrumNoLevel ? levelAt(i0) : -DBL_MAX;
    for (size_t i = i0 + 1; i < i1; ++i)
        if (levels[i] != spectrumNoLevel && levelAt(i) > highest)
            highest = levelAt(i);
    return highest;
}

void Spectrum::setSpan(double low, double high) {
    from = low;
    to = high;
    updateWidth();
}

void Spectrum::setData(const SpectrumLevels& data) {
    levels = data;
    cursor = 0;
    updateWidth();
}

void Spectrum::updateWidth() {
    if (levels.empty() || !(to > from)) {
        width = 0;
        inverseWidth = 0;
        return;
    }
    width = (to - from) / double(levels.size());
    inverseWidth = 1 / width;
}

NamedSpectrum::NamedSpectrum(const string& name, const string& frequencyUnit, const string& levelUnit,
                             TimerManager* timers)
    : Spectrum(name, frequencyUnit, levelUnit), forwarder(new DelayedForwarder(changed, 30, timers)) {}

NamedSpectrum::~NamedSpectrum() {}

void NamedSpectrum::notify() {
    forwarder->onEvent(nullptr);
}

CursorSpectrum::CursorSpectrum(ChartData* target) : target(target) {}

CursorSpectrum::~CursorSpectrum() {}

void CursorSpectrum::setTarget(const RefPtr<ChartData>& spectrum) {
    target = spectrum;
    fireChanged();
}
