#include "client/framework/absolutetimeaxislabellayout.h"

#include "base/configview.h"
#include "client/framework/axistime.h"

#include <math.h>
#include <stdint.h>

AbsoluteTimeAxisLabelLayout::AbsoluteTimeAxisLabelLayout(ConfigView* config) : config(config), step(0) {}

AbsoluteTimeAxisLabelLayout::~AbsoluteTimeAxisLabelLayout() {}

string AbsoluteTimeAxisLabelLayout::formatLabel(double value) {
    if (!(value >= 0 && value <= double(UINT32_MAX)))
        return string();
    return formatTime(int64_t(value), 0, config);
}

bool AbsoluteTimeAxisLabelLayout::layout(double minimum, double maximum, int before, int length, int after,
                                         ScaledFont* font, bool measureWidths) {
    ticks.clear();
    step = 0;
    if (!isLayoutRange(minimum, maximum) || minimum < 0 || maximum >= double(UINT32_MAX))
        return false;
    setAxis(minimum, maximum, length);
    if (scale <= 0)
        return false;

    int size = 0;
    for (size_t i = 0; i < timeAxisStepCount && !step; ++i) {
        size = fontHeight(font);
        if (measureWidths) {
            size = labelSize(font, true, formatTime(int64_t(maximum), timeAxisSteps[i], config));
            int other = labelSize(font, true, formatTime(int64_t(minimum), timeAxisSteps[i], config));
            if (other > size)
                size = other;
        }
        // A NaN power (a length shorter than two labels) takes no step.
        double spread = pow(double(length / size - 2), 0.7);
        if (timeAxisSteps[i] >= (length / (2 + spread)) / scale)
            step = timeAxisSteps[i];
    }
    if (!step)
        return false;

    int64_t right = int64_t(maximum);
    int64_t offset = config ? int64_t(config->toServerLocalTime(uint32_t(right))) - right : 0;
    int64_t time = right + 1;
    for (;;) {
        int64_t tick;
        // Ticks of whole days are the last midnight before the right end and
        // every step before it; the others each fall on the calendar.
        if (!ticks.empty() && isDayStep(step))
            tick = time + offset - step;
        else if (!previousTimeTick(step, time + offset, tick))
            break;
        // Each tick lies before the last one, so the walk ends at the left
        // end of the axis.
        time = tick - offset;
        if (double(time) < axisMinimum)
            break;
        double x = (maximum - double(time)) * scale;
        if (x > length)
            break;
        string label = formatTime(time, step, config);
        if (x < double(size / 2) - after || x > double(before) + length - size / 2)
            label = string();
        ticks.push_back(AxisTick{double(time), label});
    }
    return true;
}
