#include "client/framework/relativetimeaxislabellayout.h"

#include "base/timetext.h"
#include "client/framework/axistime.h"

#include <math.h>
#include <stdint.h>

namespace {

bool isIntervalSeconds(double seconds) {
    return seconds >= double(INT32_MIN) && seconds <= double(INT32_MAX);
}

string intervalText(int64_t seconds) {
    return formatSignedTimeInterval(int32_t(seconds), 1);
}

}  // namespace

RelativeTimeAxisLabelLayout::RelativeTimeAxisLabelLayout(double origin) : origin(origin) {}

string RelativeTimeAxisLabelLayout::formatLabel(double value) {
    double relative = value - origin;
    if (!isIntervalSeconds(relative))
        return string();
    return intervalText(int64_t(relative));
}

bool RelativeTimeAxisLabelLayout::layout(double minimum, double maximum, int before, int length, int after,
                                         ScaledFont* font, bool measureWidths) {
    ticks.clear();
    if (!isLayoutRange(minimum, maximum))
        return false;
    double relativeMaximum = maximum - origin;
    double relativeMinimum = minimum - origin;
    if (!isIntervalSeconds(relativeMaximum) || !isIntervalSeconds(relativeMinimum))
        return false;
    axisMinimum = minimum;
    axisMaximum = maximum;
    int size = fontHeight(font);
    if (measureWidths) {
        size = labelSize(font, true, intervalText(int64_t(relativeMaximum)));
        int other = labelSize(font, true, intervalText(int64_t(relativeMinimum)));
        if (other > size)
            size = other;
    }
    scale = relativeMaximum != relativeMinimum ? length / (relativeMaximum - relativeMinimum) : 0;
    // A range narrower than the doubles can divide has no usable scale.
    if (!isfinite(scale))
        scale = 0;
    if (scale <= 0)
        return true;

    double spread = sqrt(double(length / size - 2));
    uint32_t step = 0;
    for (size_t i = 0; i < timeAxisStepCount && !step; ++i)
        if (timeAxisSteps[i] >= (length / (2 + spread)) / scale)
            step = timeAxisSteps[i];
    if (!step)
        return true;

    // Whole multiples of the step, rounded down also below zero.
    int64_t time = int64_t(floor(relativeMaximum));
    int64_t rest = time % int64_t(step);
    time -= rest < 0 ? rest + int64_t(step) : rest;
    for (; time >= INT32_MIN; time -= step) {
        double x = (relativeMaximum - double(time)) * scale;
        if (x > length)
            break;
        string label = intervalText(time);
        if (x < double(size / 2) - after || x > double(before) + length - size / 2)
            label = string();
        ticks.push_back(AxisTick{double(time) + origin, label});
    }
    return true;
}
