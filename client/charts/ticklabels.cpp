#include "client/charts/ticklabels.h"

#include "client/charts/chartpaint.h"
#include "client/framework/numberaxislabellayout.h"
#include "client/framework/scaledfont.h"

#include <utility>

TickLabels::TickLabels()
    : last{0, 0, 0, 0, 0, false}, fits(false), widestWidth(0), minimum(0), scale(0), layouts(0) {}

TickLabels::~TickLabels() = default;

bool TickLabels::sameArguments(const Arguments& one, const Arguments& other) {
    return one.minimum == other.minimum && one.maximum == other.maximum && one.before == other.before &&
           one.length == other.length && one.after == other.after && one.measureWidths == other.measureWidths;
}

bool TickLabels::layoutNumbers(const string& wanted, double low, double high, int before, int length, int after,
                               ScaledFont* font, bool measureWidths) {
    Arguments asked{low, high, before, length, after, measureWidths};
    if (numbers && wanted == unit && font == measuredWith.get() && sameArguments(asked, last))
        return fits;
    if (!numbers || wanted != unit) {
        numbers = new NumberAxisLabelLayout(wanted);
        unit = wanted;
    }
    ++layouts;
    last = asked;
    fits = numbers->layout(low, high, before, length, after, font, measureWidths);
    take(numbers, font);
    return fits;
}

void TickLabels::take(AxisLabelLayout* axis, ScaledFont* font) {
    bool sameFont = font == measuredWith.get();
    measuredWith = font;
    earlier.swap(ticks);
    ticks.clear();
    widestWidth = 0;
    minimum = axis->getMinimum();
    scale = axis->getScale();
    uint32_t count = axis->getTickCount();
    for (uint32_t i = 0; i < count; ++i) {
        AxisTick tick = axis->getTick(i);
        int width = -1;
        for (size_t j = 0; sameFont && j < earlier.size() && width < 0; ++j)
            if (earlier[j].value == tick.value && earlier[j].label == tick.label)
                width = earlier[j].width;
        if (width < 0)
            width = chartTextWidth(font, tick.label);
        if (width > widestWidth)
            widestWidth = width;
        ticks.push_back(Tick{tick.value, std::move(tick.label), width});
    }
    earlier.clear();
}

void TickLabels::dropAfter(double limit) {
    size_t kept = 0;
    widestWidth = 0;
    for (size_t i = 0; i < ticks.size(); ++i) {
        if (!(ticks[i].value <= limit))
            continue;
        if (ticks[i].width > widestWidth)
            widestWidth = ticks[i].width;
        if (kept != i)
            ticks[kept] = std::move(ticks[i]);
        ++kept;
    }
    ticks.erase(ticks.begin() + kept, ticks.end());
}
