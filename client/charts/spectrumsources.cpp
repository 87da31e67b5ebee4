#include "client/charts/spectrumsources.h"

#include <math.h>

string SpectrumSeries::getTimeUnit() { return "s"; }

string DensitySource::getTimeUnit() { return "s"; }

SpectrumData::SpectrumData(const string& frequencyUnit, const string& levelUnit)
    : frequencyUnit(frequencyUnit), levelUnit(levelUnit), cursor(0) {}

SpectrumData::~SpectrumData() {}

string SpectrumData::getName() { return levelUnit; }

string SpectrumData::getTimeUnit() { return frequencyUnit; }

string SpectrumData::getUnit() { return levelUnit; }

ChartRange SpectrumData::getTimeSpan() {
    if (points.empty())
        return noChartRange;
    return ChartRange{points.front().time, points.back().time};
}

// The first point at or above the frequency.
static size_t lowerBound(const vector<ChartSample>& points, double frequency) {
    size_t low = 0, high = points.size();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (points[middle].time < frequency)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void SpectrumData::find(double frequency) {
    cursor = isnan(frequency) ? 0 : lowerBound(points, frequency);
    if (cursor == points.size() && !points.empty())
        --cursor;
}

ChartSample SpectrumData::getNext() {
    if (cursor >= points.size())
        return chartEnd;
    return points[cursor++];
}

double SpectrumData::getRange(double f0, double f1) {
    double highest = -DBL_MAX;
    size_t first = lowerBound(points, f0);
    for (size_t i = first; i < points.size() && points[i].time <= f1; ++i)
        if (points[i].value > highest)
            highest = points[i].value;
    if (highest != -DBL_MAX || first == 0 || first == points.size())
        return highest;
    // Between two points: the line through them at the interval's middle,
    // so that columns narrower than the points' spacing show no stripes.
    const ChartSample& a = points[first - 1];
    const ChartSample& b = points[first];
    double middle = (f0 + f1) / 2;
    return a.value + (middle - a.time) * (b.value - a.value) / (b.time - a.time);
}

bool SpectrumData::add(double frequency, double level) {
    if (!isfinite(frequency) || !isfinite(level) || (!points.empty() && frequency <= points.back().time))
        return false;
    points.push_back(ChartSample{frequency, level});
    return true;
}
