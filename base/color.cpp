#include "base/color.h"

#include "core/platform/systemcolor.h"

namespace {

unsigned scaleChannel(unsigned channel, int percent) {
    int64_t scaled = (int64_t(channel) * percent + 50) / 100;
    if (scaled < 0)
        return 0;
    return scaled > 255 ? 255 : unsigned(scaled);
}

}  // namespace

Color::Color(int systemIndex) : value(platform::systemColor(systemIndex)) {}

Color Color::scaled(int percent) const {
    return fromRgb(scaleChannel(red(), percent), scaleChannel(green(), percent), scaleChannel(blue(), percent));
}
