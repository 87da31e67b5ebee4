#include "client/framework/rangetrackvalue.h"

#include <math.h>

namespace {

double larger(double a, double b) {
    return a < b ? b : a;
}

double smaller(double a, double b) {
    return b < a ? b : a;
}

bool inside(int value, int from, int to) {
    return value >= from && value < to;
}

} // namespace

RangeTrackValue RangeTrackValue::fromVector(const vector<double>& stored) {
    RangeTrackValue value;
    double* fields[5] = {&value.minimum, &value.maximum, &value.low, &value.high, &value.step};
    for (size_t i = 0; i < 5; ++i)
        *fields[i] = i < stored.size() ? stored[i] : 0;
    value.normalise();
    return value;
}

vector<double> RangeTrackValue::toVector() const {
    vector<double> stored;
    stored.push_back(minimum);
    stored.push_back(maximum);
    stored.push_back(low);
    stored.push_back(high);
    stored.push_back(step);
    return stored;
}

void RangeTrackValue::normalise() {
    maximum = larger(minimum, maximum);
    // A low end beyond the maximum would leave both ends outside the axis.
    low = smaller(larger(minimum, low), maximum);
    high = larger(smaller(high, maximum), low);
    if (step == 0)
        step = 1.0;
}

bool RangeTrackValue::operator==(const RangeTrackValue& other) const {
    return minimum == other.minimum && maximum == other.maximum && low == other.low && high == other.high &&
           step == other.step;
}

RangeGrip pressRange(RangeTrackValue& value, const TrackScale& scale, const Point& point, bool* changed) {
    *changed = false;
    if (!scale.ready())
        return RangeGrip::none;
    int u = scale.unit;
    int xLow = scale.position(value.low);
    int xHigh = scale.position(value.high);
    bool inHandleBand = inside(point.y, u, 2 * u + u / 2);
    bool onLow = inHandleBand && inside(point.x, xLow - u, xLow + u);
    bool onHigh = inHandleBand && inside(point.x, xHigh - u, xHigh + u);
    if (onLow && onHigh)
        return value.low > scale.middle() ? RangeGrip::low : RangeGrip::high;
    if (onLow)
        return RangeGrip::low;
    if (onHigh)
        return RangeGrip::high;
    if (!inside(point.y, 2 * u + u / 2, 3 * u + u / 2))
        return RangeGrip::none;
    if (inside(point.x, xLow - 5, xHigh + 5))
        return RangeGrip::bar;
    RangeTrackValue before = value;
    double width = value.high - value.low;
    if (point.x >= xHigh) {
        value.low += width;
        value.high += width;
        if (value.high > value.maximum) {
            value.low -= value.high - value.maximum;
            value.high = value.maximum;
        }
    } else if (point.x >= 0) {
        value.low -= width;
        value.high -= width;
        if (value.low < value.minimum) {
            value.high += value.minimum - value.low;
            value.low = value.minimum;
        }
    }
    *changed = value != before;
    return RangeGrip::none;
}

bool dragRange(RangeTrackValue& value, RangeGrip grip, const TrackScale& scale, int lastX, int x) {
    double v = scale.valueAt(x, value.step);
    if (isnan(v))
        return true;
    bool limited = false;
    switch (grip) {
    case RangeGrip::low:
        limited = v > value.maximum || v < value.minimum;
        value.low = smaller(v, value.maximum);
        if (value.high < value.low)
            value.high = value.low;
        if (value.low < value.minimum)
            value.low = value.minimum;
        break;
    case RangeGrip::high:
        limited = v > value.maximum || v < value.minimum;
        value.high = larger(v, value.minimum);
        if (value.low > value.high)
            value.low = value.high;
        if (value.high > value.maximum)
            value.high = value.maximum;
        break;
    case RangeGrip::bar: {
        double before = scale.valueAt(lastX, value.step);
        double d = v - before;
        value.low += d;
        value.high += d;
        if (value.low < value.minimum) {
            value.high += value.minimum - value.low;
            value.low = value.minimum;
            limited = true;
        }
        if (value.high > value.maximum) {
            value.low -= value.high - value.maximum;
            value.high = value.maximum;
            limited = true;
        }
        break;
    }
    case RangeGrip::none:
        break;
    }
    return limited;
}

bool wheelRange(RangeTrackValue& value, int wheelDelta) {
    double d = -(double)(wheelDelta / 120) * value.step;
    if (value.low + d < value.minimum)
        d = value.minimum - value.low;
    if (value.high + d > value.maximum)
        d = value.maximum - value.high;
    if (d == 0 || isnan(d))
        return false;
    value.low += d;
    value.high += d;
    return true;
}
