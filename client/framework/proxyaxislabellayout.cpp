#include "client/framework/proxyaxislabellayout.h"

ProxyAxisLabelLayout::ProxyAxisLabelLayout(AxisLabelLayout* inner) : inner(inner) {}

ProxyAxisLabelLayout::~ProxyAxisLabelLayout() {}

void ProxyAxisLabelLayout::setInner(AxisLabelLayout* layout) {
    inner = layout;
}

string ProxyAxisLabelLayout::formatLabel(double value) {
    return inner ? inner->formatLabel(value) : string();
}

bool ProxyAxisLabelLayout::layout(double minimum, double maximum, int before, int length, int after,
                                  ScaledFont* font, bool measureWidths) {
    if (!inner)
        return false;
    bool laidOut = inner->layout(minimum, maximum, before, length, after, font, measureWidths);
    axisMinimum = inner->getMinimum();
    axisMaximum = inner->getMaximum();
    scale = inner->getScale();
    return laidOut;
}

uint32_t ProxyAxisLabelLayout::getTickCount() {
    return inner ? inner->getTickCount() : 0;
}

AxisTick ProxyAxisLabelLayout::getTick(uint32_t index) {
    if (!inner)
        return AxisTick{0, string()};
    return inner->getTick(index);
}
