#pragma once
// One time series of a chart line, reached through a cursor: position it at
// a time (find), then read forward (getNext) in time order. A series also
// answers its time span and value range, interpolates a value at a time and
// fires its change event when its samples or its texts change.
//
// Samples are {time in seconds since 1970 UTC, value}. Three markers:
// {-DBL_MAX, -DBL_MAX} ends the series (getNext past the last sample), a
// value of DBL_MAX is a gap (no line through it, no part in value ranges),
// and an operation without a value answers DBL_MAX.
//
// The change event fires with no argument, or with a ChartChange that says
// from which time on the samples changed.
//
// A viewer tells a series which times it shows (setWantedRange), so that a
// series that reads from the server reads only that far back.

#include "base/event.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <float.h>

struct ChartSample {
    double time;
    double value;

    bool isEnd() const { return time == -DBL_MAX && value == -DBL_MAX; }
    bool isGap() const { return value == DBL_MAX; }
    // Neither a gap nor the end: a value a line goes through.
    bool isValue() const { return value != DBL_MAX && value != -DBL_MAX; }
};

// Two doubles: a time span {first, last} or a value range {min, max}.
struct ChartRange {
    double low;
    double high;

    bool isNone() const { return low == -DBL_MAX && high == -DBL_MAX; }
    bool operator==(const ChartRange& other) const { return low == other.low && high == other.high; }
};

const ChartSample chartEnd = {-DBL_MAX, -DBL_MAX};

// What a series' change event carries when only the samples from a time on
// changed (a value pushed at the newest end): a chart need not draw the
// earlier ones again. A change without an event may concern everything.
class ChartChange : public IEvent {
public:
    explicit ChartChange(double from) : from(from) {}
    double from;
};
const ChartRange noChartRange = {-DBL_MAX, -DBL_MAX};

// Widens the union by a range; none and reversed ranges add nothing. A
// union starts as {DBL_MAX, -DBL_MAX}.
inline void uniteRange(ChartRange& unionRange, const ChartRange& range) {
    if (range.isNone() || range.low > range.high)
        return;
    if (range.low < unionRange.low)
        unionRange.low = range.low;
    if (range.high > unionRange.high)
        unionRange.high = range.high;
}

class ChartData : public RefCounted {
public:
    // No preset range; the change event made.
    ChartData();
    ~ChartData() override;

    Dependee* getDependee() const { return changed; }
    virtual string getName() = 0;
    // "s" for every source of this program.
    virtual string getTimeUnit();
    virtual string getUnit() = 0;
    // {first, last}: the first sample from find(-DBL_MAX) and the last from
    // find(DBL_MAX); none for an empty series. Moves the cursor.
    virtual ChartRange getTimeSpan();
    // {min, max} of the values over [t0, t1]: the sample that leaves the
    // window on the right counts (unless it follows a gap), and so does the
    // sample before the left edge when a value follows it. Starts from the
    // preset range when one is set; none when nothing counts. Moves the
    // cursor.
    virtual ChartRange getValueRange(double t0, double t1);
    virtual void find(double time) = 0;
    virtual ChartSample getNext() = 0;
    // Up to `count` samples as getNext hands them out, the end marker left
    // out: fewer than asked only at the end (0 there). One call for many
    // samples, for the walks of drawings.
    virtual size_t getSamples(ChartSample* samples, size_t count);
    // Linear between the samples around the time; DBL_MAX without two
    // values there. Moves the cursor.
    virtual double getValueAt(double time);
    // One value that sums the series up over [t0, t1]; DBL_MAX: the series
    // has none (the sources of this program).
    virtual double getRange(double t0, double t1);
    // The viewer shows [t0, t1] (t0 -DBL_MAX: everything); nothing by
    // default.
    virtual void setWantedRange(double t0, double t1);

    // A range that every value range includes; both -DBL_MAX: none.
    void setPreset(double minimum, double maximum);

protected:
    // Fires the change event: with no argument, or with a ChartChange when
    // only the samples from that time on changed.
    void fireChanged(double from = -DBL_MAX);
    // Value ranges: passes over the samples from the cursor whose time lies
    // before the limit, widening the range by their values (a gap sets
    // lastWasGap, a value clears it), as getNext would have read them; false
    // (nothing passed) by default, when getValueRange reads them one by one.
    virtual bool skipInside(double limit, double& minimum, double& maximum, bool& lastWasGap);

    double presetMinimum;
    double presetMaximum;
    RefPtr<Dependee> changed;
};
