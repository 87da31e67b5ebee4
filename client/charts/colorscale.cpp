#include "client/charts/colorscale.h"

#include <math.h>

ColorScale::ColorScale() : inverseStep(0) {
    for (uint32_t& entry : palette)
        entry = noLevelColor;
}

void ColorScale::addStop(double value, uint32_t color) {
    if (stops.size() == stops.capacity())
        stops.reserve(stops.empty() ? 1 : 2 * stops.size());
    stops.push_back(ColorStop{value, color});
    buildPalette();
}

ChartRange ColorScale::getRange() const {
    if (stops.empty())
        return ChartRange{0, 0};
    return ChartRange{stops.front().value, stops.back().value};
}

uint32_t ColorScale::colorAt(double value) const {
    if (stops.empty())
        return noLevelColor;
    size_t found = 0;
    while (found < stops.size() && !(value <= stops[found].value))
        ++found;
    if (found == stops.size())
        return stops.back().color;
    if (found == 0)
        return stops[0].color;
    const ColorStop& a = stops[found - 1];
    const ColorStop& b = stops[found];
    double e = (value - a.value) / (b.value - a.value);
    uint32_t color = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int from = int((a.color >> shift) & 0xFF);
        int to = int((b.color >> shift) & 0xFF);
        int byte = from + int(trunc(e * double(to - from)));
        if (byte < 0)
            byte = 0;
        if (byte > 255)
            byte = 255;
        color |= uint32_t(byte) << shift;
    }
    return color;
}

void ColorScale::buildPalette() {
    double first = stops.front().value;
    double step = (stops.back().value - first) / 256;
    double value = first;
    for (uint32_t& entry : palette) {
        entry = colorAt(value);
        value += step;
    }
    inverseStep = step > 0 ? 1 / step : 0;
}

uint32_t ColorScale::paletteColor(double value) const {
    if (stops.empty() || value != value)
        return noLevelColor;
    if (value <= stops.front().value)
        return stops.front().color;
    if (value >= stops.back().value)
        return stops.back().color;
    double index = (value - stops.front().value) * inverseStep;
    if (!(index >= 0))
        return stops.front().color;
    return palette[index >= 255 ? 255 : size_t(index)];
}
