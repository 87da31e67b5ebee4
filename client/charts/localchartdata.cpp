#include "client/charts/localchartdata.h"

#include "base/log.h"

#include <math.h>

LocalChartData::LocalChartData(const string& name, const string& unit, double presetMinimum, double presetMaximum)
    : name(name), unit(unit), cursor(samples.end()) {
    setPreset(presetMinimum, presetMaximum);
}

LocalChartData::~LocalChartData() {}

string LocalChartData::getName() { return name + " (" + unit + ")"; }

string LocalChartData::getUnit() { return unit; }

void LocalChartData::find(double time) {
    if (samples.empty()) {
        cursor = samples.end();
        return;
    }
    cursor = isnan(time) ? samples.begin() : samples.lowerBound(time);
    if (cursor == samples.end())
        --cursor;
}

ChartSample LocalChartData::getNext() {
    if (cursor == samples.end())
        return chartEnd;
    ChartSample sample = {cursor->key, cursor->value};
    ++cursor;
    return sample;
}

double LocalChartData::getValueAt(double time) {
    if (samples.empty() || isnan(time))
        return DBL_MAX;
    map<double, double>::iterator after = samples.lowerBound(time);
    if (after != samples.end() && after->key == time)
        return after->value;
    if (after == samples.end() || after == samples.begin())
        return DBL_MAX;
    map<double, double>::iterator before = after;
    --before;
    double first = before->value, second = after->value;
    if (first == DBL_MAX || first == -DBL_MAX || second == DBL_MAX || second == -DBL_MAX)
        return DBL_MAX;
    return first + (time - before->key) * (second - first) / (after->key - before->key);
}

void LocalChartData::add(double time, double value) {
    // An infinite reading is one; no number and no time are none.
    if (!isfinite(time) || isnan(value))
        return;
    samples[time] = value;
    cursor = samples.end();
    debugLog() << "LocalChartData(" << name << ":" << unit << "): add " << time << " " << value << " "
               << samples.size() << endl;
    fireChanged(time);
}

void LocalChartData::addGap() {
    if (samples.empty())
        return;
    map<double, double>::iterator last = samples.end();
    --last;
    if (last->value == DBL_MAX)
        return;
    samples[last->key + 0.00001] = DBL_MAX;
    cursor = samples.end();
}
