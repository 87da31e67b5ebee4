// Axis label layouts: the number axis's choice of ticks and its memories,
// the calendar of time axes (tick alignment, label precision in the
// server's local time), relative times, fixed labels and the proxy; and the
// extreme ranges (empty, reversed, huge, NaN, infinite, no font, no room)
// that must fail or give few ticks, never hang or divide by zero.

#include "base/configview.h"
#include "client/framework/absolutetimeaxislabellayout.h"
#include "client/framework/axistime.h"
#include "client/framework/enumaxislabellayout.h"
#include "client/framework/fontmanager.h"
#include "client/framework/numberaxislabellayout.h"
#include "client/framework/proxyaxislabellayout.h"
#include "client/framework/relativetimeaxislabellayout.h"
#include "client/framework/scaledfont.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdint.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A font of fixed measures: every character equally wide.
class EvenFont : public ScaledFont {
public:
    EvenFont(double height, double characterWidth)
        : ScaledFont(nullptr, nullptr), height(height), characterWidth(characterWidth) {}
    double lineHeight() override { return height; }
    double textWidth(const string& text) override { return characterWidth * double(text.size()); }

    double height;
    double characterWidth;
};

// The server's clock one hour ahead of UTC.
class ShiftedConfig : public ConfigView {
public:
    uint32_t now = 0;
    int32_t offset = 3600;
    uint32_t getServerTime() override { return now; }
    uint32_t getServerLocalTime() override { return now + uint32_t(offset); }
    uint32_t toServerLocalTime(uint32_t utc) override { return utc + uint32_t(offset); }
    uint32_t fromServerLocalTime(uint32_t local) override { return local - uint32_t(offset); }
    bool resolveMacAddressManufacturer() override { return false; }
};

const int64_t day = 86400;
const int64_t jan1st2009 = 1230768000;           // 2009-01-01 00:00:00
const int64_t jan5th2009 = jan1st2009 + 4 * day + 10 * 3600;  // 10:00:00 UTC
const int64_t april15th2009 = jan1st2009 + 104 * day;

struct Ticks {
    std::vector<double> values;
    std::vector<std::string> labels;
};

Ticks ticksOf(AxisLabelLayout* layout) {
    Ticks ticks;
    for (uint32_t i = 0; i < layout->getTickCount(); ++i) {
        AxisTick tick = layout->getTick(i);
        ticks.values.push_back(tick.value);
        ticks.labels.push_back(tick.label.c_str());
    }
    return ticks;
}

}  // namespace

TEST_CASE("The number axis picks the first step of 1, 2, 2.5 and 5 times a power of ten that fits") {
    RefPtr<EvenFont> font = new EvenFont(12, 7);
    struct Case {
        const char* name;
        double minimum, maximum;
        int before, length, after;
        bool snap;
        bool laidOut;
        double axisMinimum, axisMaximum;
        std::vector<double> values;
        std::vector<std::string> labels;
    } cases[] = {
        // 212 pixels give 2 + sqrt(19.2) = 6.38 intervals: 20 is the first
        // step with fewer.
        {"0 to 97", 0, 97, 12, 200, 12, true, true, 0, 100, {0, 20, 40, 60, 80, 100},
         {"0", "20", "40", "60", "80", "100"}},
        // Without snapping the axis ends at 97, and the label of 100 would
        // stick out beyond the space after it.
        {"0 to 97 unsnapped", 0, 97, 12, 200, 12, false, true, 0, 97, {0, 20, 40, 60, 80},
         {"0", "20", "40", "60", "80"}},
        // No space before: the label of 0 would stick out on the left.
        {"3 to 97 without space", 3, 97, 0, 200, 12, false, true, 3, 97, {20, 40, 60, 80},
         {"20", "40", "60", "80"}},
        {"around zero", -1, 1, 12, 200, 12, true, true, -1, 1, {-1, -0.5, 0, 0.5, 1},
         {"-1", "-500 m", "0", "500 m", "1"}},
        {"negative", -97, 0, 12, 200, 12, true, true, -100, 0, {-100, -80, -60, -40, -20, 0},
         {"-100", "-80", "-60", "-40", "-20", "0"}},
        {"below the smallest step", 0.0001, 0.0002, 12, 200, 12, true, true, 0, 0.001, {0, 0.001},
         {"0", "1 m"}},
        {"large", 0, 1e12, 12, 200, 12, true, true, 0, 1e12, {0, 2e11, 4e11, 6e11, 8e11, 1e12},
         {"0", "200 G", "400 G", "600 G", "800 G", "1 T"}},
        {"empty range", 0, 0, 12, 200, 12, true, true, 0, 0, {0}, {"0"}},
        {"too short for two labels", 0, 97, 0, 19, 0, true, false, 0, 0, {}, {}},
        {"room for fewer than three intervals", 0, 97, 0, 20, 0, true, false, 0, 0, {}, {}},
        {"reversed", 5, 1, 12, 200, 12, true, false, 0, 0, {}, {}},
        {"NaN", NAN, 1, 12, 200, 12, true, false, 0, 0, {}, {}},
        {"infinite", 0, INFINITY, 12, 200, 12, true, false, 0, 0, {}, {}},
        {"negative infinity", -INFINITY, 0, 12, 200, 12, true, false, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        RefPtr<NumberAxisLabelLayout> layout = new NumberAxisLabelLayout("", NumberAxisArgs().snapToTicks(c.snap));
        REQUIRE(layout->layout(c.minimum, c.maximum, c.before, c.length, c.after, font, false) == c.laidOut);
        Ticks ticks = ticksOf(layout);
        CHECK(ticks.values == c.values);
        CHECK(ticks.labels == c.labels);
        if (!c.laidOut)
            continue;
        CHECK(layout->getMinimum() == c.axisMinimum);
        CHECK(layout->getMaximum() == c.axisMaximum);
        double span = c.axisMaximum - c.axisMinimum;
        CHECK(layout->getScale() == (span == 0 ? 0 : c.length / span));
    }
}

TEST_CASE("Number labels carry the unit; measured widths make fewer ticks fit") {
    RefPtr<EvenFont> font = new EvenFont(12, 7);
    RefPtr<NumberAxisLabelLayout> layout = new NumberAxisLabelLayout(" bps", NumberAxisArgs().snapToTicks());
    CHECK(layout->formatLabel(1500) == "1.5 K bps");
    CHECK(layout->formatLabel(0) == "0 bps");
    REQUIRE(layout->layout(0, 97, 12, 200, 12, font, false));
    CHECK(ticksOf(layout).labels.back() == "100 bps");
    // "97 bps" is 42 pixels wide: fewer than 242 / 42 = 5 intervals.
    REQUIRE(layout->layout(0, 97, 100, 200, 100, font, true));
    CHECK(layout->getStep() == 25);
    CHECK(ticksOf(layout).values == std::vector<double>{0, 25, 50, 75, 100});
    CHECK(layout->getTick(5).value == 0);
    CHECK(layout->getTick(5).label.empty());
}

TEST_CASE("A growing axis never shrinks, an anchored one keeps its low end, NaN leaves both alone") {
    RefPtr<EvenFont> font = new EvenFont(12, 7);
    RefPtr<NumberAxisLabelLayout> growing = new NumberAxisLabelLayout("", NumberAxisArgs().snapToTicks().growing());
    REQUIRE(growing->layout(0, 10, 12, 200, 12, font, false));
    REQUIRE(growing->layout(5, 8, 12, 200, 12, font, false));
    CHECK(growing->getMinimum() == 0);
    CHECK(growing->getMaximum() == 10);
    // A reversed range inside the remembered one lays out the remembered.
    CHECK(growing->layout(8, 5, 12, 200, 12, font, false));
    CHECK(growing->getMaximum() == 10);

    RefPtr<NumberAxisLabelLayout> anchored = new NumberAxisLabelLayout("", NumberAxisArgs().anchored());
    REQUIRE(anchored->layout(0, 10, 12, 200, 12, font, false));
    REQUIRE(anchored->layout(5, 8, 12, 200, 12, font, false));
    CHECK(anchored->getMinimum() == 0);
    CHECK(anchored->getMaximum() == 8);
    // The same for a non-positive maximum.
    RefPtr<NumberAxisLabelLayout> below = new NumberAxisLabelLayout("", NumberAxisArgs().anchored());
    REQUIRE(below->layout(-10, 0, 12, 200, 12, font, false));
    REQUIRE(below->layout(-8, -5, 12, 200, 12, font, false));
    CHECK(below->getMinimum() == -8);
    CHECK(below->getMaximum() == 0);
    // A stand-in range (no values known yet) is laid out and forgotten.
    RefPtr<NumberAxisLabelLayout> waiting = new NumberAxisLabelLayout("", NumberAxisArgs().growing().anchored());
    REQUIRE(waiting->layoutStandIn(0, 0, 12, 200, 12, font, false));
    CHECK(waiting->getMaximum() == 0);
    REQUIRE(waiting->layout(-8, -5, 12, 200, 12, font, false));
    CHECK(waiting->getMinimum() == -8);
    CHECK(waiting->getMaximum() == -5);

    RefPtr<NumberAxisLabelLayout> fresh =
        new NumberAxisLabelLayout("", NumberAxisArgs().snapToTicks().growing().anchored());
    CHECK_FALSE(fresh->layout(NAN, 5, 12, 200, 12, font, false));
    CHECK_FALSE(fresh->layout(0, INFINITY, 12, 200, 12, font, false));
    CHECK(fresh->getTickCount() == 0);
    REQUIRE(fresh->layout(5, 8, 12, 200, 12, font, false));
    CHECK(fresh->getMinimum() == 5);
    CHECK(fresh->getMaximum() == 8);
}

TEST_CASE("The tick before a time falls on the calendar") {
    struct Case {
        const char* name;
        uint32_t step;
        int64_t time;
        int64_t tick;
    } cases[] = {
        {"1 s", 1, jan5th2009, jan5th2009 - 1},
        {"15 s", 15, jan5th2009 + 50, jan5th2009 + 45},
        {"1 min", 60, jan5th2009 + 90, jan5th2009 + 60},
        {"1 min on the minute", 60, jan5th2009, jan5th2009 - 60},
        {"15 min", 900, jan5th2009 + 40 * 60, jan5th2009 + 30 * 60},
        {"3 h", 10800, jan5th2009, jan5th2009 - 3600},
        {"12 h", 43200, jan5th2009, jan5th2009 - 10 * 3600},
        {"1 day", 86400, jan5th2009, jan1st2009 + 4 * day},
        {"1 day at midnight", 86400, jan1st2009 + 4 * day, jan1st2009 + 3 * day},
        {"2 days", 172800, jan5th2009, jan1st2009 + 4 * day},
        {"7 days", 604800, jan5th2009, jan1st2009 + 4 * day},
        {"28 days", 2419200, jan5th2009, jan1st2009},
        {"28 days on the first", 2419200, jan1st2009, jan1st2009 - 31 * day},
        {"56 days", 4838400, april15th2009, jan1st2009 + (31 + 28) * day},
        {"84 days", 7257600, april15th2009, jan1st2009 + (31 + 28 + 31) * day},
        {"336 days", 29030400, april15th2009, jan1st2009},
        {"672 days", 58060800, april15th2009, jan1st2009 - 366 * day},
        {"1680 days", 145152000, april15th2009, 1104537600},  // 2005-01-01
    };
    for (const Case& c : cases) {
        INFO(c.name);
        int64_t tick = 0;
        REQUIRE(previousTimeTick(c.step, c.time, tick));
        CHECK(tick == c.tick);
    }
    int64_t tick = 0;
    CHECK_FALSE(previousTimeTick(60, INT64_MAX, tick));
}

TEST_CASE("Times are written in the server's local time, as precise as the step asks") {
    RefPtr<ShiftedConfig> config = new ShiftedConfig;
    config->now = uint32_t(jan5th2009);  // 11:00 local
    struct Case {
        int64_t time;
        uint32_t step;
        const char* text;
    } cases[] = {
        {jan5th2009, 3600, "11:00"},
        {jan5th2009, 30, "11:00:00"},
        {jan5th2009, 0, "11:00:00"},
        // 23:30 UTC the day before is already the server's day.
        {jan5th2009 - 37800, 3600, "00:30"},
        {jan5th2009 - day, 3600, "Jan/04 11:00"},
        {jan5th2009 - day, 59, "Jan/04 11:00:00"},
        {jan5th2009 - 10 * day, 3600, "2008/Dec/26 11:00"},
        {jan5th2009 - 10 * day, 1, "2008/Dec/26 11:00:00"},
        {jan5th2009, 86400, "Jan/05"},
        {jan5th2009 - 10 * day, 604800, "2008/Dec/26"},
        {jan5th2009, 2419200, "Jan"},
        {jan5th2009 - 10 * day, 14515200, "2008/Dec"},
        {jan5th2009, 29030400, "2009"},
        {jan5th2009 - 10 * day, 145152000, "2008"},
        {-1, 60, ""},
        {int64_t(UINT32_MAX) + 1, 60, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.time);
        CAPTURE(c.step);
        CHECK(std::string(formatTime(c.time, c.step, config).c_str()) == c.text);
    }
    CHECK(formatTime(jan5th2009, 60, nullptr).empty());
}

TEST_CASE("Calendar axes tick on local midnights, first days of months and years, counted from the right") {
    RefPtr<ShiftedConfig> config = new ShiftedConfig;
    config->now = uint32_t(jan5th2009);
    RefPtr<EvenFont> font = new EvenFont(12, 7);
    const int64_t localMidnightJan5 = jan1st2009 + 4 * day - 3600;
    struct Case {
        const char* name;
        int64_t span;
        int length, after;
        uint32_t step;
        std::vector<int64_t> ticks;
        std::vector<std::string> labels;
    } cases[] = {
        {"2 days", 10 * day, 120, 12, 172800,
         {localMidnightJan5, localMidnightJan5 - 2 * day, localMidnightJan5 - 4 * day, localMidnightJan5 - 6 * day,
          localMidnightJan5 - 8 * day},
         {"Jan/05", "Jan/03", "Jan/01", "2008/Dec/30", "2008/Dec/28"}},
        // The last midnight lies 5.5 pixels from the right end: its label
        // would stick out by half its height with no space after it.
        {"2 days, no space after", 10 * day, 120, 0, 172800,
         {localMidnightJan5, localMidnightJan5 - 2 * day, localMidnightJan5 - 4 * day, localMidnightJan5 - 6 * day,
          localMidnightJan5 - 8 * day},
         {"", "Jan/03", "Jan/01", "2008/Dec/30", "2008/Dec/28"}},
        {"28 days", 180 * day, 240, 12, 2419200,
         {jan1st2009 - 3600, jan1st2009 - 31 * day - 3600, jan1st2009 - 61 * day - 3600,
          jan1st2009 - 92 * day - 3600, jan1st2009 - 122 * day - 3600, jan1st2009 - 153 * day - 3600},
         {"Jan", "2008/Dec", "2008/Nov", "2008/Oct", "2008/Sep", "2008/Aug"}},
        {"336 days", 5 * 365 * day, 240, 12, 29030400,
         {jan1st2009 - 3600, 1199145600 - 3600, 1167609600 - 3600, 1136073600 - 3600, 1104537600 - 3600},
         {"2009", "2008", "2007", "2006", "2005"}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        RefPtr<AbsoluteTimeAxisLabelLayout> layout = new AbsoluteTimeAxisLabelLayout(config);
        REQUIRE(layout->layout(double(jan5th2009 - c.span), double(jan5th2009), 12, c.length, c.after, font, false));
        CHECK(layout->getStep() == c.step);
        CHECK(layout->getScale() == doctest::Approx(double(c.length) / double(c.span)));
        Ticks ticks = ticksOf(layout);
        std::vector<int64_t> values;
        for (double value : ticks.values)
            values.push_back(int64_t(value));
        CHECK(values == c.ticks);
        CHECK(ticks.labels == c.labels);
    }

    RefPtr<AbsoluteTimeAxisLabelLayout> layout = new AbsoluteTimeAxisLabelLayout(config);
    CHECK(std::string(layout->formatLabel(double(jan5th2009) + 0.7).c_str()) == "11:00:00");
    // 39 years in 30 pixels: even 1680 days are too close.
    CHECK_FALSE(layout->layout(0, double(jan5th2009), 12, 30, 12, font, false));
    CHECK(layout->getTickCount() == 0);
    CHECK_FALSE(layout->layout(double(jan5th2009), double(jan5th2009), 12, 300, 12, font, false));
    CHECK_FALSE(layout->layout(-10, 100, 12, 300, 12, font, false));
    CHECK_FALSE(layout->layout(0, 1e10, 12, 300, 12, font, false));
    CHECK_FALSE(layout->layout(NAN, 100, 12, 300, 12, font, false));

    // Horizontal: the wider labels of the day step ("2008/Dec/26 11:00",
    // 119 pixels) leave room for fewer ticks than one font height does.
    REQUIRE(layout->layout(double(jan5th2009 - 10 * day), double(jan5th2009), 0, 600, 0, font, true));
    CHECK(layout->getStep() == 172800);
    REQUIRE(layout->layout(double(jan5th2009 - 10 * day), double(jan5th2009), 0, 600, 0, font, false));
    CHECK(layout->getStep() == 86400);

    // Without a configuration the ticks are there, the labels are not.
    RefPtr<AbsoluteTimeAxisLabelLayout> bare = new AbsoluteTimeAxisLabelLayout(nullptr);
    REQUIRE(bare->layout(double(jan5th2009 - 10 * day), double(jan5th2009), 12, 120, 12, font, false));
    REQUIRE(bare->getTickCount() == 5);
    CHECK(int64_t(bare->getTick(0).value) == jan1st2009 + 4 * day);
    CHECK(bare->getTick(0).label.empty());
}

TEST_CASE("Relative times tick on whole multiples of the step, below zero too") {
    RefPtr<EvenFont> font = new EvenFont(12, 7);
    RefPtr<RelativeTimeAxisLabelLayout> layout = new RelativeTimeAxisLabelLayout(1000);
    CHECK(std::string(layout->formatLabel(1000 - 3600).c_str()) == "-01:00:00");
    CHECK(std::string(layout->formatLabel(1000 + 93600.9).c_str()) == "1d 02:00:00");
    CHECK(std::string(layout->formatLabel(1000 + 86400).c_str()) == "24:00:00");
    CHECK(layout->formatLabel(1e12).empty());

    REQUIRE(layout->layout(1000 - 3600, 1000, 12, 120, 12, font, false));
    Ticks ticks = ticksOf(layout);
    CHECK(ticks.values == std::vector<double>{1000, 100, -800, -1700, -2600});
    CHECK(ticks.labels ==
          std::vector<std::string>{"00:00:00", "-00:15:00", "-00:30:00", "-00:45:00", "-01:00:00"});
    CHECK(layout->getMinimum() == 1000 - 3600);
    CHECK(layout->getScale() == doctest::Approx(120.0 / 3600));

    RefPtr<RelativeTimeAxisLabelLayout> zero = new RelativeTimeAxisLabelLayout(0);
    REQUIRE(zero->layout(-3670, -70, 12, 120, 12, font, false));
    CHECK(ticksOf(zero).values == std::vector<double>{-900, -1800, -2700, -3600});
    // No room for two labels: no ticks, but a laid-out axis.
    REQUIRE(zero->layout(-3670, -70, 12, 20, 12, font, false));
    CHECK(zero->getTickCount() == 0);
    REQUIRE(zero->layout(5, 5, 12, 200, 12, font, false));
    CHECK(zero->getTickCount() == 0);
    CHECK_FALSE(zero->layout(0, 3e9, 12, 200, 12, font, false));
    CHECK_FALSE(zero->layout(INFINITY, INFINITY, 12, 200, 12, font, false));
    CHECK_FALSE(zero->layout(10, 5, 12, 200, 12, font, false));
}

TEST_CASE("Fixed labels: those in the range, none overlapping the one before") {
    RefPtr<EvenFont> font = new EvenFont(12, 7);
    RefPtr<EnumAxisLabelLayout> layout = new EnumAxisLabelLayout;
    layout->addLabel(3, "high");
    layout->addLabel(0, "off");
    layout->addLabel(1, "low");
    layout->addLabel(2, "medium");
    layout->addLabel(2, "mid");
    layout->addLabel(NAN, "nothing");
    CHECK(layout->formatLabel(2) == "mid");
    CHECK(layout->formatLabel(2.5) == "2.5");

    struct Case {
        double minimum, maximum;
        int length;
        bool measureWidths;
        std::vector<std::string> labels;
    } cases[] = {
        {0, 3, 300, false, {"off", "low", "mid", "high"}},
        // 10 pixels apart, each taking 12 on either side.
        {0, 3, 30, false, {"off", "high"}},
        {0.5, 2.5, 300, false, {"low", "mid"}},
        // "medium" gone; "mid" is 21 wide: (21 + 12) / 2 = 16 on either side.
        {0, 3, 96, true, {"off", "mid"}},
        {0, 3, 99, true, {"off", "low", "mid"}},
        {4, 9, 300, false, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.length);
        REQUIRE(layout->layout(c.minimum, c.maximum, 0, c.length, 0, font, c.measureWidths));
        CHECK(ticksOf(layout).labels == c.labels);
    }
    CHECK_FALSE(layout->layout(3, 0, 0, 300, 0, font, false));
    CHECK_FALSE(layout->layout(NAN, 3, 0, 300, 0, font, false));
    CHECK(layout->getTickCount() == 0);
}

TEST_CASE("A proxy lends its inner layout and has nothing without one") {
    RefPtr<EvenFont> font = new EvenFont(12, 7);
    RefPtr<ProxyAxisLabelLayout> proxy = new ProxyAxisLabelLayout;
    CHECK_FALSE(proxy->layout(0, 97, 12, 200, 12, font, false));
    CHECK(proxy->getTickCount() == 0);
    CHECK(proxy->getTick(0).value == 0);
    CHECK(proxy->getTick(0).label.empty());
    CHECK(proxy->formatLabel(5).empty());

    RefPtr<NumberAxisLabelLayout> numbers = new NumberAxisLabelLayout(" V", NumberAxisArgs().snapToTicks());
    proxy->setInner(numbers);
    REQUIRE(proxy->layout(0, 97, 12, 200, 12, font, false));
    CHECK(proxy->getMaximum() == 100);
    CHECK(proxy->getScale() == 2);
    CHECK(proxy->getTickCount() == 6);
    CHECK(proxy->getTick(1).label == "20 V");
    CHECK(proxy->formatLabel(5) == "5 V");

    RefPtr<EnumAxisLabelLayout> named = new EnumAxisLabelLayout;
    named->addLabel(1, "one");
    proxy->setInner(named);
    REQUIRE(proxy->layout(0, 2, 0, 100, 0, font, false));
    CHECK(proxy->getMaximum() == 2);
    CHECK(ticksOf(proxy).labels == std::vector<std::string>{"one"});
}

TEST_CASE("Layouts of a real font") {
    RefPtr<FontManager> fonts = new FontManager;
    ScaledFont* font = fonts->getScaledFont(fonts->getFace("DejaVu Sans"), 12);
    REQUIRE(font);
    RefPtr<NumberAxisLabelLayout> numbers = new NumberAxisLabelLayout("", NumberAxisArgs().snapToTicks());
    REQUIRE(numbers->layout(0, 97, 12, 200, 12, font, false));
    CHECK(numbers->getTickCount() >= 3);
    REQUIRE(numbers->layout(0, 1e6, 30, 400, 30, font, true));
    CHECK(numbers->getTickCount() >= 3);
    CHECK(numbers->getTickCount() <= 16);
}

// Extreme inputs of every kind on every layout: each call returns, and what
// it leaves is finite and bounded by the length in pixels.
TEST_CASE("Extreme ranges, lengths and fonts never hang and give bounded, finite ticks") {
    const double values[] = {0,        -0.0,     1e-300,   -1e-300,   1,         -1,       97,
                             1e9,      3e9,      1e300,    -1e300,    DBL_MAX,   -DBL_MAX, DBL_MIN,
                             INFINITY, -INFINITY, NAN,     1230768000, 4294967295.0, -2147483648.0, 2147483647.0};
    const int lengths[] = {INT_MIN, -1, 0, 1, 5, 20, 200, 16384, 100000};
    const int spaces[] = {INT_MIN, -5, 0, 12, INT_MAX};
    RefPtr<EvenFont> fonts[] = {new EvenFont(0, 0), new EvenFont(12, 7), new EvenFont(1e9, 1e9),
                                 new EvenFont(NAN, NAN), new EvenFont(-5, -5)};
    RefPtr<ShiftedConfig> config = new ShiftedConfig;
    config->now = uint32_t(jan5th2009);

    std::mt19937 random(27);
    auto pick = [&](auto& array) -> auto& { return array[random() % (sizeof array / sizeof array[0])]; };
    for (int round = 0; round < 1500; ++round) {
        double minimum = pick(values);
        double maximum = pick(values);
        if (random() % 4 == 0)
            maximum = minimum + double(random() % 100000);
        int length = pick(lengths);
        int before = pick(spaces);
        int after = pick(spaces);
        ScaledFont* font = random() % 7 == 0 ? nullptr : pick(fonts).get();
        bool measureWidths = random() % 2 == 0;
        CAPTURE(minimum);
        CAPTURE(maximum);
        CAPTURE(length);

        bool snap = random() % 2;
        bool grow = random() % 2;
        bool anchor = random() % 2;
        RefPtr<NumberAxisLabelLayout> number =
            new NumberAxisLabelLayout("x", NumberAxisArgs().snapToTicks(snap).growing(grow).anchored(anchor));
        RefPtr<AbsoluteTimeAxisLabelLayout> absolute = new AbsoluteTimeAxisLabelLayout(config);
        RefPtr<RelativeTimeAxisLabelLayout> relative = new RelativeTimeAxisLabelLayout(pick(values));
        RefPtr<EnumAxisLabelLayout> named = new EnumAxisLabelLayout;
        for (int i = 0; i < 5; ++i)
            named->addLabel(pick(values), "label");
        RefPtr<ProxyAxisLabelLayout> proxy = new ProxyAxisLabelLayout(number);
        AxisLabelLayout* layouts[] = {number, absolute, relative, named, proxy};
        double pixels = length > 0 ? double(length) : 0;
        double bounds[] = {16, 4 + pow(pixels, 0.7), 4 + sqrt(pixels), 5, 16};
        for (size_t kind = 0; kind < 5; ++kind) {
            CAPTURE(kind);
            AxisLabelLayout* layout = layouts[kind];
            bool laidOut = layout->layout(minimum, maximum, before, length, after, font, measureWidths);
            if (!laidOut)
                CHECK(layout->getTickCount() == 0);
            CHECK(layout->getTickCount() <= bounds[kind]);
            if (!laidOut)
                continue;
            CHECK(isfinite(layout->getScale()));
            for (uint32_t i = 0; i < layout->getTickCount(); ++i)
                CHECK(isfinite(layout->getTick(i).value));
            layout->formatLabel(minimum);
            layout->formatLabel(maximum);
        }
    }
}
