// The tick labels the spectrum pictures keep between repaints: a number
// axis asked again for the same layout keeps its ticks, and any change of
// unit, range, length, room or font lays it out anew, with the labels and
// widths a fresh layout gives; taken ticks keep a width only for the same
// value, text and font.

#include "client/charts/chartpaint.h"
#include "client/charts/ticklabels.h"
#include "client/framework/numberaxislabellayout.h"

#include "chartfixture.h"

#include <doctest/doctest.h>

#include <math.h>

#include <string>
#include <vector>

using charttest::FixedFont;

namespace {

struct Layout {
    const char* unit;
    double minimum;
    double maximum;
    int length;
    int after;
    bool measureWidths;
};

// What a fresh number axis answers for the layout: each tick as
// "value label width".
std::vector<std::string> freshTicks(const Layout& asked, ScaledFont* font, bool* fits) {
    RefPtr<NumberAxisLabelLayout> axis = new NumberAxisLabelLayout(asked.unit);
    *fits = axis->layout(asked.minimum, asked.maximum, 4, asked.length, asked.after, font, asked.measureWidths);
    std::vector<std::string> ticks;
    for (uint32_t i = 0; i < axis->getTickCount(); ++i) {
        AxisTick tick = axis->getTick(i);
        ticks.push_back(std::to_string(tick.value) + " " + tick.label.c_str() + " " +
                        std::to_string(chartTextWidth(font, tick.label)));
    }
    return ticks;
}

std::vector<std::string> keptTicks(const TickLabels& labels) {
    std::vector<std::string> ticks;
    for (const TickLabels::Tick& tick : labels.getTicks())
        ticks.push_back(std::to_string(tick.value) + " " + tick.label.c_str() + " " + std::to_string(tick.width));
    return ticks;
}

// An axis whose ticks the test sets.
class GivenTicks : public AxisLabelLayout {
public:
    string formatLabel(double) override { return string(); }
    bool layout(double, double, int, int, int, ScaledFont*, bool) override { return true; }
    void set(std::vector<AxisTick> given) {
        ticks.clear();
        for (AxisTick& tick : given)
            ticks.push_back(tick);
    }
};

}  // namespace

TEST_CASE("Tick labels: the same number layout is kept, any change lays out anew as a fresh axis would") {
    RefPtr<FixedFont> narrow = new FixedFont(12, 6);
    RefPtr<FixedFont> wide = new FixedFont(12, 9);
    const Layout first = {"Hz", 2400e6, 2480e6, 400, 4, true};
    struct Case {
        const char* name;
        Layout asked;
        bool wideFont;
    };
    const Case cases[] = {
        {"another unit", {"dBm", 2400e6, 2480e6, 400, 4, true}, false},
        {"another range", {"Hz", 2400e6, 2500e6, 400, 4, true}, false},
        {"another length", {"Hz", 2400e6, 2480e6, 150, 4, true}, false},
        {"other room after the end", {"Hz", 2400e6, 2480e6, 400, 40, true}, false},
        {"heights instead of widths", {"Hz", 2400e6, 2480e6, 400, 4, false}, false},
        {"another font", {"Hz", 2400e6, 2480e6, 400, 4, true}, true},
        {"a range that does not lay out", {"Hz", 0, NAN, 400, 4, true}, false},
    };
    for (const Case& change : cases) {
        CAPTURE(change.name);
        TickLabels labels;
        CHECK(labels.layoutNumbers(first.unit, first.minimum, first.maximum, 4, first.length, first.after, narrow,
                                   first.measureWidths));
        std::vector<std::string> before = keptTicks(labels);
        bool fits = false;
        CHECK(before == freshTicks(first, narrow, &fits));
        // Asked again: nothing is laid out, formatted or measured.
        CHECK(labels.layoutNumbers(first.unit, first.minimum, first.maximum, 4, first.length, first.after, narrow,
                                   first.measureWidths));
        CHECK(labels.layoutsMade() == 1);
        CHECK(keptTicks(labels) == before);

        ScaledFont* font = change.wideFont ? wide.get() : narrow.get();
        const Layout& asked = change.asked;
        bool keptFits =
            labels.layoutNumbers(asked.unit, asked.minimum, asked.maximum, 4, asked.length, asked.after, font,
                                 asked.measureWidths);
        CHECK(labels.layoutsMade() == 2);
        std::vector<std::string> fresh = freshTicks(asked, font, &fits);
        CHECK(keptFits == fits);
        CHECK(keptTicks(labels) == fresh);
        int widest = 0;
        for (const TickLabels::Tick& tick : labels.getTicks())
            widest = tick.width > widest ? tick.width : widest;
        CHECK(labels.widest() == widest);
    }
}

TEST_CASE("Tick labels taken from an axis keep a width only for the same value, text and font") {
    RefPtr<FixedFont> narrow = new FixedFont(12, 1);
    RefPtr<FixedFont> wide = new FixedFont(12, 3);
    RefPtr<GivenTicks> axis = new GivenTicks;
    TickLabels labels;
    axis->set({{1, "a"}, {2, "bb"}, {3, ""}});
    labels.take(axis, narrow);
    CHECK(keptTicks(labels) == std::vector<std::string>{"1.000000 a 1", "2.000000 bb 2", "3.000000  0"});
    CHECK(labels.widest() == 2);
    // A value with another text, a text at another value.
    axis->set({{1, "aaaa"}, {3, "bb"}});
    labels.take(axis, narrow);
    CHECK(keptTicks(labels) == std::vector<std::string>{"1.000000 aaaa 4", "3.000000 bb 2"});
    CHECK(labels.widest() == 4);
    // The same ticks in another font are measured again.
    labels.take(axis, wide);
    CHECK(keptTicks(labels) == std::vector<std::string>{"1.000000 aaaa 12", "3.000000 bb 6"});
    axis->set({});
    labels.take(axis, wide);
    CHECK(labels.getTicks().empty());
    CHECK(labels.widest() == 0);
}
