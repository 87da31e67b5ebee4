#include "client/framework/trackselectvalue.h"

#include <math.h>

namespace {

double limit(double value, double minimum, double maximum) {
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

bool inside(int value, int from, int to) {
    return value >= from && value < to;
}

} // namespace

TrackSelectValue TrackSelectValue::fromVector(const vector<double>& stored) {
    TrackSelectValue value;
    double* fields[4] = {&value.minimum, &value.maximum, &value.value, &value.step};
    for (size_t i = 0; i < 4; ++i)
        *fields[i] = i < stored.size() ? stored[i] : 0;
    value.normalise();
    return value;
}

vector<double> TrackSelectValue::toVector() const {
    vector<double> stored;
    stored.push_back(minimum);
    stored.push_back(maximum);
    stored.push_back(value);
    stored.push_back(step);
    return stored;
}

void TrackSelectValue::normalise() {
    if (maximum < minimum)
        maximum = minimum;
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    if (step == 0)
        step = 1.0;
}

double TrackSelectValue::page() const {
    return step * trunc((maximum - minimum) / 5 / step + 0.5);
}

bool TrackSelectValue::operator==(const TrackSelectValue& other) const {
    return minimum == other.minimum && maximum == other.maximum && value == other.value && step == other.step;
}

bool pressTrackSelect(TrackSelectValue& value, const TrackScale& scale, int top, const Point& point, bool* changed) {
    *changed = false;
    if (!scale.ready())
        return false;
    int u = scale.unit;
    int x = scale.position(value.value);
    if (inside(point.x, x - u, x + u) && inside(point.y, top - u, top + u / 2))
        return true;
    if (!inside(point.y, top - u / 2, top + u))
        return false;
    double before = value.value;
    if (point.x >= x)
        value.value = limit(value.value + value.page(), value.minimum, value.maximum);
    else if (point.x >= 0)
        value.value = limit(value.value - value.page(), value.minimum, value.maximum);
    *changed = value.value != before;
    return false;
}

bool dragTrackSelect(TrackSelectValue& value, const TrackScale& scale, int x, bool* changed) {
    *changed = false;
    double v = scale.valueAt(x, value.step);
    if (isnan(v))
        return true;
    double limited = limit(v, value.minimum, value.maximum);
    *changed = limited != value.value;
    value.value = limited;
    return limited != v;
}

bool wheelTrackSelect(TrackSelectValue& value, int wheelDelta) {
    double before = value.value;
    value.value = limit(value.value - (double)(wheelDelta / 120) * value.step, value.minimum, value.maximum);
    return value.value != before;
}
