// The axis label layouts over arbitrary ranges, lengths, spaces and font
// measures (NaN, infinities, the largest doubles, negative and zero sizes):
// every layout returns, a failed one leaves no ticks, and a laid-out one has
// a finite scale, finite ticks and no more of them than its length allows
// (number axes at most 16; calendar axes 4 + length^0.7; relative ones
// 4 + length^0.5; fixed labels no more than the table). Lengths are those
// of windows: up to 2^16 pixels.

#include "base/configview.h"
#include "client/framework/absolutetimeaxislabellayout.h"
#include "client/framework/enumaxislabellayout.h"
#include "client/framework/numberaxislabellayout.h"
#include "client/framework/proxyaxislabellayout.h"
#include "client/framework/relativetimeaxislabellayout.h"
#include "client/framework/scaledfont.h"
#include "core/refptr.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

class FixedFont : public ScaledFont {
public:
    FixedFont(double height, double characterWidth)
        : ScaledFont(nullptr, nullptr), height(height), characterWidth(characterWidth) {}
    double lineHeight() override { return height; }
    double textWidth(const string& text) override { return characterWidth * double(text.size()); }

    double height;
    double characterWidth;
};

class ShiftedConfig : public ConfigView {
public:
    uint32_t now = 1231149600u;
    int32_t offset = 0;
    uint32_t getServerTime() override { return now; }
    uint32_t getServerLocalTime() override { return now + uint32_t(offset); }
    uint32_t toServerLocalTime(uint32_t utc) override { return utc + uint32_t(offset); }
    uint32_t fromServerLocalTime(uint32_t local) override { return local - uint32_t(offset); }
    bool resolveMacAddressManufacturer() override { return false; }
};

class Input {
public:
    Input(const uint8_t* data, size_t size) : at(data), left(size) {}
    template <class T>
    T take() {
        T value;
        memset(&value, 0, sizeof value);
        size_t count = left < sizeof value ? left : sizeof value;
        memcpy(&value, at, count);
        at += count;
        left -= count;
        return value;
    }

private:
    const uint8_t* at;
    size_t left;
};

void check(AxisLabelLayout* layout, bool laidOut, double bound) {
    uint32_t count = layout->getTickCount();
    if (!laidOut) {
        if (count != 0)
            abort();
        return;
    }
    if (count > bound || !isfinite(layout->getScale()))
        abort();
    for (uint32_t i = 0; i < count; ++i)
        if (!isfinite(layout->getTick(i).value))
            abort();
    AxisTick beyond = layout->getTick(count);
    if (beyond.value != 0 || !beyond.label.empty())
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    double minimum = input.take<double>();
    double maximum = input.take<double>();
    int32_t before = input.take<int32_t>();
    // Window lengths, negative ones included.
    int32_t length = int32_t(uint32_t(input.take<int32_t>()) % (1u << 17)) - (1 << 16);
    int32_t after = input.take<int32_t>();
    double height = input.take<float>();
    double width = input.take<float>();
    uint8_t flags = input.take<uint8_t>();
    double origin = input.take<double>();
    int32_t offset = input.take<int32_t>();

    RefPtr<FixedFont> font = new FixedFont(height, width);
    ScaledFont* used = flags & 0x40 ? nullptr : font.get();
    bool measureWidths = flags & 0x80;
    RefPtr<ShiftedConfig> config = new ShiftedConfig;
    config->offset = offset;
    double pixels = length > 0 ? double(length) : 0;

    RefPtr<NumberAxisLabelLayout> number =
        new NumberAxisLabelLayout(" u", NumberAxisArgs().snapToTicks(flags & 1).growing(flags & 2).anchored(flags & 4));
    // Twice: the remembered range of the first call takes part in the second.
    check(number, number->layout(minimum, maximum, before, length, after, used, measureWidths), 16);
    check(number, number->layout(maximum, minimum, after, length, before, used, measureWidths), 16);
    number->formatLabel(minimum);

    RefPtr<AbsoluteTimeAxisLabelLayout> absolute = new AbsoluteTimeAxisLabelLayout(flags & 8 ? nullptr : config.get());
    check(absolute, absolute->layout(minimum, maximum, before, length, after, used, measureWidths),
          4 + pow(pixels, 0.7));
    absolute->formatLabel(maximum);

    RefPtr<RelativeTimeAxisLabelLayout> relative = new RelativeTimeAxisLabelLayout(origin);
    check(relative, relative->layout(minimum, maximum, before, length, after, used, measureWidths),
          4 + sqrt(pixels));
    relative->formatLabel(maximum);

    RefPtr<EnumAxisLabelLayout> named = new EnumAxisLabelLayout;
    size_t labels = 0;
    for (; labels < 8; ++labels)
        named->addLabel(input.take<double>(), "label");
    check(named, named->layout(minimum, maximum, before, length, after, used, measureWidths), double(labels));

    RefPtr<ProxyAxisLabelLayout> proxy = new ProxyAxisLabelLayout(flags & 16 ? nullptr : named.get());
    check(proxy, proxy->layout(minimum, maximum, before, length, after, used, measureWidths), double(labels));
    return 0;
}
