#include "client/framework/axislabellayout.h"

#include "client/framework/scaledfont.h"

#include <math.h>

AxisLabelLayout::AxisLabelLayout() : axisMinimum(0), axisMaximum(0), scale(0) {}

uint32_t AxisLabelLayout::getTickCount() {
    return uint32_t(ticks.size());
}

AxisTick AxisLabelLayout::getTick(uint32_t index) {
    if (index >= ticks.size())
        return AxisTick{0, string()};
    return ticks[index];
}

void AxisLabelLayout::setAxis(double minimum, double maximum, int length) {
    axisMinimum = minimum;
    axisMaximum = maximum;
    scale = maximum != minimum ? length / (maximum - minimum) : 0;
    // A range so wide that its width overflows has no usable scale either.
    if (!isfinite(scale))
        scale = 0;
}

int AxisLabelLayout::fontHeight(ScaledFont* font) {
    double height = font ? font->lineHeight() : 0;
    return height >= 1 && height < 1e6 ? int(height) : 1;
}

int AxisLabelLayout::labelSize(ScaledFont* font, bool measureWidths, const string& text) {
    if (!measureWidths)
        return fontHeight(font);
    double width = font ? font->textWidth(text) : 0;
    return width >= 1 && width < 1e6 ? int(width) : 1;
}

bool isLayoutRange(double minimum, double maximum) {
    return isfinite(minimum) && isfinite(maximum) && minimum <= maximum;
}
