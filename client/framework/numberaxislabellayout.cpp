#include "client/framework/numberaxislabellayout.h"

#include "base/numbertext.h"
#include "client/framework/tickstep.h"

#include <float.h>
#include <math.h>
#include <stdint.h>

namespace {

// The tick distances are m * 10^e from 0.001 upward.
const double multiples[] = {1, 2, 2.5, 5};

}  // namespace

NumberAxisLabelLayout::NumberAxisLabelLayout(const string& unit, const NumberAxisArgs& args)
    : unit(unit),
      snapToTicks(args.snapping),
      grow(args.isGrowing),
      anchor(args.isAnchored),
      rememberedMinimum(DBL_MAX),
      rememberedMaximum(-DBL_MAX),
      firstIndex(0),
      step(0),
      tickCount(0) {}

string NumberAxisLabelLayout::formatLabel(double value) {
    return formatSiValue(value, 6) + unit;
}

bool NumberAxisLabelLayout::layout(double minimum, double maximum, int before, int length, int after,
                                   ScaledFont* font, bool measureWidths) {
    tickCount = 0;
    // A NaN would never satisfy the search below, and an infinite end never
    // divides into ticks: such ranges fail before they are remembered.
    if (!isfinite(minimum) || !isfinite(maximum))
        return false;
    if (grow) {
        minimum = fmin(minimum, rememberedMinimum);
        maximum = fmax(maximum, rememberedMaximum);
        rememberedMinimum = minimum;
        rememberedMaximum = maximum;
    }
    if (anchor) {
        if (minimum >= 0) {
            minimum = fmin(minimum, rememberedMinimum);
            rememberedMinimum = minimum;
        }
        if (maximum <= 0) {
            maximum = fmax(maximum, rememberedMaximum);
            rememberedMaximum = maximum;
        }
    }
    return fit(minimum, maximum, before, length, after, font, measureWidths);
}

bool NumberAxisLabelLayout::layoutStandIn(double minimum, double maximum, int before, int length, int after,
                                          ScaledFont* font, bool measureWidths) {
    tickCount = 0;
    if (!isfinite(minimum) || !isfinite(maximum))
        return false;
    return fit(minimum, maximum, before, length, after, font, measureWidths);
}

bool NumberAxisLabelLayout::fit(double minimum, double maximum, int before, int length, int after,
                                ScaledFont* font, bool measureWidths) {
    if (minimum > maximum)
        return false;
    // A range so wide that its width overflows has no scale: the axis shows
    // as much of it as keeps its width, and its ticks, representable.
    if (!isfinite(maximum - minimum)) {
        minimum = fmax(minimum, -DBL_MAX / 4);
        maximum = fmin(maximum, DBL_MAX / 4);
    }

    int size = measureWidths ? labelSize(font, true, formatLabel(maximum)) : fontHeight(font);
    if (measureWidths) {
        int other = labelSize(font, true, formatLabel(minimum));
        if (other > size)
            size = other;
    }
    int half = (size + 1) / 2;
    int spaceBefore = before < half ? before : half;
    int spaceAfter = after < half ? after : half;
    int64_t total = int64_t(length) + spaceBefore + spaceAfter;
    if (total / 10 < 2)
        return false;
    double intervals = 2 + sqrt(double(total) / 10 - 2);
    if (double(total / size) < intervals)
        intervals = double(total / size);
    if (intervals >= 15)
        intervals = 15;
    if (intervals < 3)
        return false;

    TickStep found;
    if (!findTickStep(minimum, maximum, intervals, TickSteps(multiples, -3), found))
        return false;
    step = found.step;
    int count = int(found.high - found.low);
    firstIndex = found.low;
    double first = firstIndex * step;
    if (snapToTicks)
        setAxis(first, (firstIndex + count) * step, length);
    else
        setAxis(minimum, maximum, length);
    // Labels that would stick out further than the space beyond an end
    // allows are left out.
    if (spaceBefore < size / 2 - (first - axisMinimum) * scale) {
        --count;
        ++firstIndex;
    }
    if (spaceAfter < size / 2 - (axisMaximum - (firstIndex + count) * step) * scale)
        --count;
    tickCount = count + 1 > 0 ? count + 1 : 0;
    return true;
}

uint32_t NumberAxisLabelLayout::getTickCount() {
    return uint32_t(tickCount);
}

AxisTick NumberAxisLabelLayout::getTick(uint32_t index) {
    if (index >= uint32_t(tickCount))
        return AxisTick{0, string()};
    double value = (firstIndex + index) * step;
    return AxisTick{value, formatLabel(value)};
}
