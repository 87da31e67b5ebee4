#include "client/charts/chartdata.h"

namespace {

// The running value range of getValueRange.
struct RangeWalk {
    double minimum;
    double maximum;
    bool lastWasGap;

    void extend(double value) {
        if (value == DBL_MAX) {
            lastWasGap = true;
            return;
        }
        if (value < minimum)
            minimum = value;
        if (value > maximum)
            maximum = value;
        lastWasGap = false;
    }
};

}  // namespace

ChartData::ChartData() : presetMinimum(-DBL_MAX), presetMaximum(-DBL_MAX), changed(new Dependee) {}

ChartData::~ChartData() {}

string ChartData::getTimeUnit() { return "s"; }

ChartRange ChartData::getTimeSpan() {
    find(-DBL_MAX);
    ChartSample first = getNext();
    if (first.isEnd())
        return noChartRange;
    find(DBL_MAX);
    ChartSample last = getNext();
    if (last.isEnd())
        return noChartRange;
    return ChartRange{first.time, last.time};
}

ChartRange ChartData::getValueRange(double t0, double t1) {
    RangeWalk walk = {DBL_MAX, -DBL_MAX, true};
    if (presetMinimum != -DBL_MAX || presetMaximum != -DBL_MAX) {
        walk.minimum = presetMinimum;
        walk.maximum = presetMaximum;
    }
    find(t0);
    ChartSample first = getNext();
    if (!first.isEnd()) {
        bool more = true;
        if (first.time >= t0) {
            walk.extend(first.value);
        } else {
            // Before the window: it counts when the line from it enters.
            ChartSample second = getNext();
            if (second.isEnd()) {
                walk.extend(first.value);
                more = false;
            } else if (second.value != DBL_MAX) {
                walk.extend(first.value);
                walk.extend(second.value);
                more = second.time < t1;
            } else {
                walk.lastWasGap = true;
            }
        }
        while (more) {
            skipInside(t1, walk.minimum, walk.maximum, walk.lastWasGap);
            ChartSample sample = getNext();
            if (sample.isEnd() || (walk.lastWasGap && sample.time >= t1))
                break;
            walk.extend(sample.value);
            if (sample.time >= t1)
                break;
        }
    }
    if (walk.minimum == DBL_MAX && walk.maximum == -DBL_MAX)
        return noChartRange;
    return ChartRange{walk.minimum, walk.maximum};
}

double ChartData::getValueAt(double time) {
    find(time);
    ChartSample first = getNext();
    if (first.isEnd())
        return DBL_MAX;
    if (first.time == time)
        return first.value;
    ChartSample second = getNext();
    if (!first.isValue() || !second.isValue() || second.isEnd())
        return DBL_MAX;
    // Between the two only: no line runs beyond the samples.
    if (time < first.time || time > second.time || second.time == first.time)
        return DBL_MAX;
    return first.value + (time - first.time) * (second.value - first.value) / (second.time - first.time);
}

size_t ChartData::getSamples(ChartSample* samples, size_t count) {
    size_t read = 0;
    while (read < count) {
        ChartSample sample = getNext();
        if (sample.isEnd())
            break;
        samples[read++] = sample;
    }
    return read;
}

double ChartData::getRange(double, double) { return DBL_MAX; }

bool ChartData::skipInside(double, double&, double&, bool&) { return false; }

void ChartData::setWantedRange(double, double) {}

void ChartData::setPreset(double minimum, double maximum) {
    presetMinimum = minimum;
    presetMaximum = maximum;
}

void ChartData::fireChanged(double from) {
    RefPtr<Dependee> hold = changed;
    if (from == -DBL_MAX) {
        hold->fire(nullptr);
        return;
    }
    ChartChange change(from);
    hold->fire(&change);
}
