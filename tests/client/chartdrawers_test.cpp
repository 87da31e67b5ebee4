// The time-series drawers, drawn offscreen with the pinned fonts and
// compared with golden pictures: runs between gaps with their fills cut at
// the window's edges, a style without a line, the seams between the
// resolutions of a data source, stacks and time bands; and the proof that a
// chart drawn with a few points a pixel column is the picture of
// every sample drawn.

#include "client/charts/chartstack.h"
#include "client/charts/chartvaluequery.h"
#include "client/charts/legend.h"
#include "client/charts/leveledchartdata.h"
#include "client/charts/linechartdrawer.h"
#include "client/charts/linestyle.h"
#include "client/charts/spectrum.h"
#include "client/charts/timebanddrawer.h"
#include "client/framework/absolutetimeaxislabellayout.h"
#include "client/framework/fontmanager.h"

#include "base/configview.h"
#include "base/functionlistener.h"

#include "../gui/goldenimage.h"
#include "chartfixture.h"

#include <doctest/doctest.h>

#include <cairo.h>
#include <float.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using charttest::IntervalList;
using charttest::pictureOf;
using charttest::seriesOf;

namespace {

const uint32_t blue = 0xC04000;  // 0x00BBGGRR
const uint32_t green = 0x00A000;
const uint32_t red = 0x2020E0;

// The server's clock on UTC, at a fixed time.
class FixedClock : public ConfigView {
public:
    uint32_t getServerTime() override { return 1700000000; }
    uint32_t getServerLocalTime() override { return 1700000000; }
    uint32_t toServerLocalTime(uint32_t utc) override { return utc; }
    uint32_t fromServerLocalTime(uint32_t local) override { return local; }
    bool resolveMacAddressManufacturer() override { return false; }
};

struct Charts {
    Charts() : fonts(new FontManager()) {}
    LineChartDrawer* lineChart() { return new LineChartDrawer(nullptr, fonts); }
    RefPtr<FontManager> fonts;
};

int changesOf(TimeChartDrawer* drawer, const std::function<void()>& action) {
    int heard = 0;
    RefPtr<EventListener> listener = new FunctionListener([&](IEvent*) { ++heard; });
    RefPtr<Subscription> subscription = subscribe(drawer->changeEvent(), listener);
    action();
    return heard;
}

std::string rowBytes(uint32_t time, double value) {
    std::string bytes;
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    for (uint64_t word : {uint64_t(7) << 32 | time, bits})
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes.push_back(char(word >> shift));
    return bytes;
}

// One complete read of a level: rows every `step` seconds from first to
// last (inclusive), value by the function.
void feedLevel(LeveledChartData& data, uint32_t level, uint32_t first, uint32_t last, uint32_t step,
               double (*value)(uint32_t)) {
    std::string page;
    for (uint32_t time = last; time >= first && time <= last; time -= step)
        page += rowBytes(time, value(time));
    data.levelQuery(level)->onData(reinterpret_cast<const unsigned char*>(page.data()), page.size());
    data.levelQuery(level)->onFetchDone();
}

// A data source of hand-fed levels with a name.
class NamedLevels : public LeveledChartData {
public:
    explicit NamedLevels(const char* name) : LeveledChartData(7), name(name) { start(); }
    string getName() override { return name; }
    string getUnit() override { return "bps"; }
    string name;
};

// One complete read of the raw level, rows given oldest first.
void feedRows(LeveledChartData& data, const std::vector<std::pair<uint32_t, double>>& rows) {
    std::string page;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        page += rowBytes(it->first, it->second);
    data.levelQuery(0)->onData(reinterpret_cast<const unsigned char*>(page.data()), page.size());
    data.levelQuery(0)->onFetchDone();
}

// A daily curve with a peak in the afternoon.
double dailyCurve(uint32_t time) {
    double day = (time % 86400) / 86400.0;
    return 8 + 6 * (day > 0.4 && day < 0.7 ? 1 - fabs(day - 0.55) / 0.15 : 0);
}

}  // namespace

TEST_CASE("Runs between gaps are drawn with their areas filled down to the plot's bottom edge, cut at the window's "
          "edges") {
    Charts charts;
    RefPtr<LineChartDrawer> chart = charts.lineChart();
    // A data source's raw values on both sides of the left edge, with a
    // gap (a value of DBL_MAX) in the middle.
    RefPtr<NamedLevels> rx = new NamedLevels("rx");
    feedRows(*rx, {{0, 10}, {200, 30}, {400, 20}, {500, 60}, {550, DBL_MAX}, {600, 40}, {800, 70}, {1000, 50}});
    // Without a line: the area only.
    RefPtr<LocalChartData> tx = seriesOf("tx", "bps", {{50, 5}, {300, 15}, {700, 10}, {950, 25}});
    // One sample in the window: nothing drawn, but it has its legend item.
    RefPtr<LocalChartData> single = seriesOf("single", "bps", {{450, 35}});
    // All samples before the window: nothing drawn.
    RefPtr<LocalChartData> early = seriesOf("early", "bps", {{10, 80}, {20, 90}});
    RefPtr<FixedLineStyle> rxStyle = new FixedLineStyle(blue, 60);
    chart->addSeries(rx, rxStyle);
    RefPtr<FixedLineStyle> txStyle = new FixedLineStyle(green, 0, 0, green, 40, green);
    chart->addSeries(tx, txStyle);
    RefPtr<FixedLineStyle> redStyle = new FixedLineStyle(red, 80);
    chart->addSeries(single, redStyle);
    chart->addSeries(early, redStyle);
    chart->setTimeRange(100, 900);
    chart->setValueRange(0, 100);
    TestImage picture = pictureOf(chart, Point(480, 260));
    CHECK_PICTURE(picture, "chart-runs");
    CHECK(chart->getDrawnTimeRange() == ChartRange{100, 900});
    CHECK(chart->getDrawnValueRange() == ChartRange{0, 100});
    Rect plot = chart->getPlotRect();
    CHECK(plot.left > 0);
    CHECK(plot.right < 480);
    CHECK(plot.top > 0);
    CHECK(plot.bottom < 260);
    // rx: the first run starts at the left edge with the value between 0
    // and 200 (4 points), the second ends at the right edge between 800
    // and 1000 (3); tx starts at its first sample in the window (3); the
    // single sample is one point that draws nothing; the early series none.
    CHECK(chart->lastPointCount() == 4 + 3 + 3 + 1);
}

TEST_CASE("With nothing requested the chart follows the data span and fits the values; a chart too narrow or "
          "without series shows its background only") {
    Charts charts;
    RefPtr<LineChartDrawer> chart = charts.lineChart();
    RefPtr<LocalChartData> data = seriesOf("v", "", {{1000, 3}, {2000, 17}, {3000, 9}});
    RefPtr<FixedLineStyle> style = new FixedLineStyle(blue, 50);
    chart->addSeries(data, style);
    pictureOf(chart, Point(400, 300));
    CHECK(chart->getDrawnTimeRange() == ChartRange{1000, 3000});
    ChartRange values = chart->getDrawnValueRange();
    CHECK(values.low <= 3);
    CHECK(values.high >= 17);
    // The value axis snaps to its ticks: 2.5 steps here.
    CHECK(values.low == 2.5);
    CHECK(values.high == 17.5);

    // Narrower than four font heights.
    pictureOf(chart, Point(40, 300));
    CHECK(chart->getPlotRect() == Rect());
    CHECK(chart->getDrawnTimeRange().isNone());

    RefPtr<LineChartDrawer> empty = charts.lineChart();
    TestImage background = pictureOf(empty, Point(50, 40));
    CHECK(background.at(0, 0) == 0xFFFFFF);
    CHECK(background.at(49, 39) == 0xFFFFFF);
    CHECK(empty->getPlotRect() == Rect());

    // A series without samples: no time span, nothing drawn.
    RefPtr<LineChartDrawer> none = charts.lineChart();
    RefPtr<LocalChartData> nothing = seriesOf("none", "", {});
    none->addSeries(nothing, style);
    pictureOf(none, Point(400, 300));
    CHECK(none->getPlotRect() == Rect());
    CHECK(none->getTimeSpan() == ChartRange{DBL_MAX, -DBL_MAX});
}

TEST_CASE("A chart drawn while its window holds no value draws the values that come as a chart drawn only then") {
    // A drawing in between takes 0 for the values; the anchored value axis
    // kept that, and the values that came were drawn up to 0 (or from it).
    Charts charts;
    RefPtr<FixedLineStyle> style = new FixedLineStyle(blue, 50);
    struct Case {
        const char* name;
        // The series as it stands before its values, and the chart's time
        // window (none: following the data).
        ChartData* (*empty)();
        ChartRange window;
        void (*fill)(ChartData* data);
    };
    const Case cases[] = {
        {"a spectrum between a scan's start and its first spectrum (levels in dBm)",
         [] {
             Spectrum* line = new Spectrum("current max", "hz", "dbm");
             line->setSpan(0, 0);
             return static_cast<ChartData*>(line);
         },
         noChartRange,
         [](ChartData* data) {
             Spectrum* line = static_cast<Spectrum*>(data);
             line->setSpan(2400e6, 2500e6);
             line->setData(SpectrumLevels{-92, -71, -45, -60, -88});
         }},
        {"a time window asked for before its samples come (values far above 0)",
         [] { return static_cast<ChartData*>(seriesOf("rate", "bit/s", {})); }, ChartRange{0, 1000},
         [](ChartData* data) {
             LocalChartData* rate = static_cast<LocalChartData*>(data);
             rate->add(100, 150);
             rate->add(500, 170);
             rate->add(900, 160);
         }},
    };
    const Point size(400, 300);
    for (const Case& c : cases) {
        INFO(c.name);
        RefPtr<ChartData> data = c.empty();
        RefPtr<LineChartDrawer> kept = charts.lineChart();
        kept->addSeries(data, style);
        if (!c.window.isNone())
            kept->setTimeRange(c.window.low, c.window.high);
        pictureOf(kept, size);
        CHECK(kept->getDrawnValueRange() == ChartRange{0, 0});
        c.fill(data);
        TestImage after = pictureOf(kept, size);

        RefPtr<LineChartDrawer> fresh = charts.lineChart();
        fresh->addSeries(data, style);
        if (!c.window.isNone())
            fresh->setTimeRange(c.window.low, c.window.high);
        TestImage expected = pictureOf(fresh, size);
        ChartRange values = kept->getDrawnValueRange();
        CAPTURE(values.low);
        CAPTURE(values.high);
        CHECK(values == fresh->getDrawnValueRange());
        CHECK((values.high < 0 || values.low > 0));
        CHECK(after.pixels == expected.pixels);
    }
}

TEST_CASE("Values that are no numbers are gaps, infinite ones outliers; extreme ones fit the value axis, whose labels "
          "stay apart") {
    Charts charts;
    RefPtr<FixedLineStyle> style = new FixedLineStyle(blue, 60, 0, blue, 30, blue);
    // NaN drawn as the server's unknown value is; the infinities as the
    // largest readings are, outliers clipped and marked at the plot's edge.
    auto pictureWith = [&](double nan, double up, double down) {
        RefPtr<LineChartDrawer> chart = charts.lineChart();
        RefPtr<NamedLevels> data = new NamedLevels("rx");
        feedRows(*data, {{0, 10}, {100, 20}, {200, nan}, {300, 30}, {400, up}, {500, 15}, {600, down}, {700, 25},
                         {800, 12}});
        chart->addSeries(data, style);
        return pictureOf(chart, Point(400, 300));
    };
    TestImage asGaps = pictureWith(DBL_MAX, DBL_MAX, DBL_MAX);
    TestImage asOutliers = pictureWith(DBL_MAX, 1e308, -1e308);
    TestImage bad = pictureWith(NAN, INFINITY, -INFINITY);
    CHECK(bad.pixels == asOutliers.pixels);
    CHECK(bad.pixels != asGaps.pixels);

    struct Case {
        const char* name;
        std::vector<double> values;
        // The axis reaches these (or, past what an axis can span, the
        // quarter of the largest double), and goes no further than
        // `within` (outliers are left off it).
        double low;
        double high;
        double within;
    };
    const Case cases[] = {
        {"the largest and the smallest beside ordinary values", {10, 1e308, 5e-324, NAN, INFINITY, -INFINITY, 20}, 0,
         20, 100},
        {"the most negative beside ordinary values", {-1e308, 5, 7}, 3, 7, 100},
        {"the largest doubles filling the range", {1e308, 1.2e308, 1.5e308}, 3, 1.5e308, DBL_MAX},
        {"a span wider than the largest double", {-1.5e308, -1e308, -5e307, 0, 5e307, 1e308, 1.5e308}, -DBL_MAX / 4,
         DBL_MAX / 4, DBL_MAX},
        {"below the smallest normal double", {5e-324, 1e-310, 0}, 0, 1e-310, DBL_MAX},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        RefPtr<LineChartDrawer> chart = charts.lineChart();
        RefPtr<NamedLevels> data = new NamedLevels("extreme");
        std::vector<std::pair<uint32_t, double>> rows;
        for (size_t i = 0; i < c.values.size(); ++i)
            rows.push_back({uint32_t(100 * i), c.values[i]});
        feedRows(*data, rows);
        chart->addSeries(data, style);
        RefPtr<LocalChartData> ordinary = seriesOf("ordinary", "bps", {{0, 3}, {300, 9}, {600, 4}});
        chart->addSeries(ordinary, style);
        pictureOf(chart, Point(400, 300));
        ChartRange values = chart->getDrawnValueRange();
        CHECK(isfinite(values.low));
        CHECK(isfinite(values.high));
        CHECK(isfinite(values.high - values.low));
        CHECK(values.low <= c.low);
        CHECK(values.high >= c.high);
        CHECK(values.low >= -c.within);
        CHECK(values.high <= c.within);
        // Every label on a row of its own, a font height at least apart,
        // and short.
        AxisLabelLayout* axis = chart->getValueAxisLayout();
        REQUIRE(axis);
        REQUIRE(axis->getTickCount() >= 2);
        double scale = axis->getScale();
        CHECK(scale > 0);
        for (uint32_t i = 0; i < axis->getTickCount(); ++i) {
            AxisTick tick = axis->getTick(i);
            CAPTURE(tick.label.c_str());
            CHECK(tick.label.size() <= 16);
            if (i > 0)
                CHECK((tick.value - axis->getTick(i - 1).value) * scale >= 10);
        }
    }
}

TEST_CASE("One huge value is clipped at the plot's edge and marked; the axis fits the ordinary sources") {
    Charts charts;
    // Four sources of ping times and one with 1e308 and an infinity beside
    // NaN.
    RefPtr<LineChartDrawer> chart = charts.lineChart();
    RefPtr<FixedLineStyle> ordinaryStyle = new FixedLineStyle(blue, 1, 100, blue, 0, blue);
    for (int source = 0; source < 4; ++source) {
        std::vector<std::pair<double, double>> times;
        for (int at = 0; at <= 800; at += 50)
            times.push_back({double(at), double(2 + (at / 50 * 7 + source * 11) % 45)});
        chart->addSeries(seriesOf("router", "ms", times), ordinaryStyle);
    }
    RefPtr<LocalChartData> odd = seriesOf("odd", "ms", {{0, 10}, {100, 20}, {300, 30}, {400, 1e308}, {500, 15}});
    odd->add(600, NAN);
    odd->add(650, INFINITY);
    odd->add(700, 25);
    RefPtr<FixedLineStyle> oddStyle = new FixedLineStyle(red, 1, 100, red, 0, red);
    chart->addSeries(odd, oddStyle);
    TestImage picture = pictureOf(chart, Point(480, 320));

    ChartRange values = chart->getDrawnValueRange();
    CHECK(values.low <= 2);
    CHECK(values.high >= 46);
    CHECK(values.high <= 100);
    AxisLabelLayout* axis = chart->getValueAxisLayout();
    REQUIRE(axis);
    for (uint32_t i = 0; i < axis->getTickCount(); ++i) {
        CAPTURE(axis->getTick(i).label.c_str());
        CHECK(axis->getTick(i).label.size() <= 6);
    }

    // The ordinary lines fill most of the plot's height.
    Rect plot = chart->getPlotRect();
    REQUIRE(plot.height() > 100);
    // A pixel of the line's hue (blended with the background at its
    // edges): its channel well above the other two.
    auto isColor = [](uint32_t pixel, uint32_t color) {
        int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
        if (color == blue)
            return b - std::max(r, g) > 40;
        return r - std::max(g, b) > 40;
    };
    int highest = plot.bottom, lowest = plot.top;
    for (int y = plot.top; y <= plot.bottom; ++y)
        for (int x = plot.left; x <= plot.right; ++x)
            if (isColor(picture.at(x, y), blue)) {
                highest = std::min(highest, y);
                lowest = std::max(lowest, y);
            }
    CHECK(lowest - highest > plot.height() * 3 / 4);

    // A mark of the odd source's colour just above the plot, over the huge
    // value's time and the infinity's, and nowhere else.
    ChartRange times = chart->getDrawnTimeRange();
    auto xOf = [&](double time) { return plot.left + (time - times.low) * plot.width() / (times.high - times.low); };
    std::vector<int> marked;
    for (int x = plot.left - 8; x <= plot.right + 8; ++x)
        for (int y = plot.top - 3; y < plot.top; ++y)
            if (isColor(picture.at(x, y), red)) {
                marked.push_back(x);
                break;
            }
    REQUIRE(!marked.empty());
    bool overHuge = false, overInfinity = false;
    for (int x : marked) {
        CAPTURE(x);
        bool huge = fabs(x - xOf(400)) <= 8, infinite = fabs(x - xOf(650)) <= 8;
        CHECK((huge || infinite));
        overHuge = overHuge || huge;
        overInfinity = overInfinity || infinite;
    }
    CHECK(overHuge);
    CHECK(overInfinity);
    // And nothing under the plot: no value lies below it.
    for (int x = plot.left; x <= plot.right; ++x)
        for (int y = plot.bottom + 2; y < plot.bottom + 4; ++y)
            CHECK_FALSE(isColor(picture.at(x, y), red));
}

TEST_CASE("Changes of a series, of its style and of the chart's settings ask for a repaint") {
    Charts charts;
    RefPtr<LineChartDrawer> chart = charts.lineChart();
    RefPtr<LocalChartData> data = seriesOf("v", "", {{1, 1}});
    RefPtr<FixedLineStyle> style = new FixedLineStyle(blue, 50);
    CHECK(changesOf(chart, [&] { chart->addSeries(data, style); }) == 1);
    CHECK(changesOf(chart, [&] { data->add(2, 2); }) == 1);
    // addGap fires nothing of its own.
    CHECK(changesOf(chart, [&] { data->addGap(); }) == 0);
    CHECK(changesOf(chart, [&] { chart->setLegendPosition(LegendPosition::top); }) == 1);
    CHECK(changesOf(chart, [&] { chart->setTimeRange(0, 10); }) == 1);
    CHECK(changesOf(chart, [&] { chart->setValueRange(0, 10); }) == 1);
    CHECK(changesOf(chart, [&] { chart->setCursorPoint(Point(3, 4)); }) == 0);
    CHECK(chart->cursorPoint() == Point(3, 4));
    RefPtr<LocalChartData> other = seriesOf("o", "", {});
    CHECK(changesOf(chart, [&] { chart->removeSeries(other); }) == 1);
    CHECK(chart->seriesCount() == 1);
    CHECK(changesOf(chart, [&] { chart->removeSeries(data); }) == 1);
    CHECK(chart->seriesCount() == 0);
    // A series the chart let go no longer reaches it.
    CHECK(changesOf(chart, [&] { data->add(3, 3); }) == 0);
}

TEST_CASE("The seams between the resolutions of a data source are drawn exactly where each finer level starts") {
    Charts charts;
    RefPtr<LineChartDrawer> chart = charts.lineChart();
    RefPtr<FixedClock> clock = new FixedClock;
    RefPtr<AbsoluteTimeAxisLabelLayout> time = new AbsoluteTimeAxisLabelLayout(clock);
    chart->setTimeAxisLayout(time);
    // Day averages for 20 days, 2-hour averages for the last 8 days, 10-minute
    // ones for the last 2 days, raw values (one a minute) for the last 8 hours.
    const uint32_t end = 1699999200;
    // Each level a little apart, so that the seams show.
    RefPtr<NamedLevels> data = new NamedLevels("ping");
    feedLevel(*data, 0, end - 8 * 3600, end, 60, [](uint32_t t) { return dailyCurve(t) - 1; });
    feedLevel(*data, 1, end - 2 * 86400, end, 600, dailyCurve);
    feedLevel(*data, 2, end - 8 * 86400, end, 7200, [](uint32_t t) { return dailyCurve(t) + 1; });
    feedLevel(*data, 3, end - 20 * 86400, end, 86400, [](uint32_t) { return 12.0; });
    REQUIRE(data->levelsRead() == 4);
    for (uint32_t level = 0; level < 4; ++level)
        CHECK(data->levelStart(level) != LeveledChartData::unused);
    RefPtr<FixedLineStyle> style = new FixedLineStyle(blue, 50);
    chart->addSeries(data, style);
    chart->setTimeRange(end - 10 * 86400, end);
    CHECK_PICTURE(pictureOf(chart, Point(640, 240)), "chart-seams");
}

TEST_CASE("A chart drawn with a few points a pixel column is the picture of every sample drawn") {
    Charts charts;
    std::mt19937 random(46);
    std::uniform_real_distribution<double> noise(0, 4);
    // 40 samples a pixel column on a 300-pixel plot, with gaps, a steep
    // rise, flat stretches and noise.
    std::vector<std::pair<double, double>> samples;
    for (int i = 0; i < 12000; ++i) {
        double t = i;
        if (i == 3000 || i == 7000) {
            samples.push_back({t, DBL_MAX});
            continue;
        }
        if (i > 3000 && i < 3100)
            continue;
        double value = 20 + 10 * sin(i / 900.0) + (i % 2000 < 1000 ? noise(random) : 0) + (i > 9000 ? 25 : 0);
        samples.push_back({t, value});
    }
    RefPtr<LocalChartData> dense = seriesOf("dense", "ms", samples);
    // A line of an odd width has the whole pixels of its spans set at once,
    // one of an even width is stroked whole; opaque or not.
    struct Case {
        const char* what;
        RefPtr<FixedLineStyle> style;
        const char* golden;
    };
    const Case cases[] = {{"one pixel, half opaque", new FixedLineStyle(blue, 50), "chart-dense"},
                          {"two pixels", new FixedLineStyle(red, 2, 60, green, 30, red), nullptr},
                          {"three pixels, opaque", new FixedLineStyle(green, 3, 100, blue, 40, green), nullptr}};
    for (const Case& c : cases) {
        INFO(c.what);
        RefPtr<LineChartDrawer> reduced = charts.lineChart();
        reduced->addSeries(dense, c.style);
        RefPtr<LineChartDrawer> every = charts.lineChart();
        every->addSeries(dense, c.style);
        every->setReduced(false);
        TestImage few = pictureOf(reduced, Point(400, 200));
        TestImage all = pictureOf(every, Point(400, 200));
        if (c.golden)
            CHECK_PICTURE(few, c.golden);
        // The first point, its stub, the span's ends (four points when its
        // ends are stroked apart from its whole pixels), the stub of the
        // last point and the last point.
        Rect plot = reduced->getPlotRect();
        CHECK(reduced->lastPointCount() <= size_t(8 * (plot.width() + 1) + 8));
        CHECK(every->lastPointCount() > 11000);
        ImageComparison same = compareImages(all, few, screenshotTolerance);
        CHECK(same.sameSize);
        CHECK(same.differing == 0);
        CHECK(same.worst <= 2);
    }
}

TEST_CASE("A stack gives each chart an equal share of the height and shares one window") {
    // A chart that records where it was drawn.
    class Recorder : public LineChartDrawer {
    public:
        Recorder() : LineChartDrawer(nullptr, nullptr) {}
        void draw(cairo_t* cr, const Point& size) override {
            double x = 0, y = 0;
            cairo_user_to_device(cr, &x, &y);
            origins.push_back(Point(int(x), int(y)));
            sizes.push_back(size);
        }
        std::vector<Point> origins;
        std::vector<Point> sizes;
    };
    RefPtr<ChartStack> stack = new ChartStack(nullptr);
    CHECK(stack->getTimeSpan() == ChartRange{DBL_MAX, -DBL_MAX});
    CHECK(stack->getValueRange(0, 1).isNone());
    CHECK(stack->getDrawnTimeRange().isNone());
    CHECK(stack->getPlotRect() == Rect());
    CHECK(stack->getLegendPosition() == LegendPosition::hidden);
    RefPtr<Recorder> charts[3] = {new Recorder, new Recorder, new Recorder};
    RefPtr<LocalChartData> a = seriesOf("a", "", {{10, 1}, {20, 2}});
    RefPtr<LocalChartData> b = seriesOf("b", "", {{5, -4}, {15, 3}});
    RefPtr<FixedLineStyle> style = new FixedLineStyle(blue, 50);
    charts[0]->addSeries(a, style);
    charts[1]->addSeries(b, style);
    for (RefPtr<Recorder>& chart : charts)
        CHECK(changesOf(stack, [&] { stack->addChart(chart); }) == 1);
    pictureOf(stack, Point(300, 100));
    for (int i = 0; i < 3; ++i) {
        CAPTURE(i);
        REQUIRE(charts[i]->sizes.size() == 1);
        CHECK(charts[i]->sizes[0] == Point(300, 33));
        CHECK(charts[i]->origins[0] == Point(0, 33 * i));
    }
    CHECK(stack->getTimeSpan() == ChartRange{5, 20});
    CHECK(stack->getValueRange(0, 100) == ChartRange{-4, 3});
    stack->setTimeRange(7, 9);
    stack->setLegendPosition(LegendPosition::left);
    for (RefPtr<Recorder>& chart : charts) {
        CHECK(chart->getRequestedTimeRange() == ChartRange{7, 9});
        CHECK(chart->getLegendPosition() == LegendPosition::left);
    }
    CHECK(stack->getRequestedTimeRange() == ChartRange{7, 9});
    // A chart's change repaints the stack; taking one out does not.
    CHECK(changesOf(stack, [&] { a->add(30, 3); }) == 1);
    CHECK(changesOf(stack, [&] { stack->removeChart(charts[1]); }) == 0);
    CHECK(stack->chartCount() == 2);
}

TEST_CASE("Time bands shade their intervals over the inner chart and label them at the top edge of the plot") {
    Charts charts;
    RefPtr<LineChartDrawer> upper = charts.lineChart();
    RefPtr<LineChartDrawer> lower = charts.lineChart();
    RefPtr<LocalChartData> load = seriesOf("load", "%", {{0, 20}, {100, 35}, {200, 30}, {300, 80}, {400, 60},
                                                         {500, 40}, {600, 45}});
    RefPtr<LocalChartData> rate = seriesOf("rate", "bps", {{0, 2e6}, {150, 5e6}, {300, 4e6}, {450, 9e6}, {600, 7e6}});
    RefPtr<FixedLineStyle> blueStyle = new FixedLineStyle(blue, 50);
    RefPtr<FixedLineStyle> greenStyle = new FixedLineStyle(green, 50);
    upper->addSeries(load, blueStyle);
    lower->addSeries(rate, greenStyle);
    upper->setLegendPosition(LegendPosition::right);
    RefPtr<IntervalList> outages = new IntervalList({{250, 330, "down"}, {520, 800, "test"}, {-50, -10, "gone"}});
    RefPtr<TimeBandDrawer> bands = new TimeBandDrawer(nullptr, charts.fonts, upper);
    RefPtr<FixedLineStyle> bandStyle = new FixedLineStyle(red, 25);
    CHECK(changesOf(bands, [&] { bands->addBands(outages, bandStyle); }) == 1);
    // The inner chart's changes come through.
    CHECK(changesOf(bands, [&] { load->add(650, 50); }) == 1);
    RefPtr<ChartStack> stack = new ChartStack(nullptr);
    stack->addChart(bands);
    stack->addChart(lower);
    stack->setTimeRange(0, 600);
    CHECK_PICTURE(pictureOf(stack, Point(480, 320)), "chart-stack-bands");
    CHECK(bands->getDrawnTimeRange() == ChartRange{0, 600});
    CHECK(bands->getPlotRect() == upper->getPlotRect());
}

TEST_CASE("An empty stack says why it is empty in the charts' text colour, on their background") {
    Charts charts;
    RefPtr<ChartStack> stack = new ChartStack(nullptr);
    auto textPixels = [](const TestImage& picture) {
        int dark = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                dark += picture.at(x, y) != 0xFFFFFF;
        return dark;
    };
    CHECK(textPixels(pictureOf(stack, Point(400, 80))) == 0);
    CHECK(changesOf(stack, [&] { stack->setEmptyNote("Nothing is recorded for this device.", charts.fonts); }) == 1);
    TestImage said = pictureOf(stack, Point(400, 80));
    CHECK(textPixels(said) > 100);
    // Only while it is empty.
    RefPtr<LineChartDrawer> chart = charts.lineChart();
    stack->addChart(chart);
    CHECK(stack->getEmptyNote() == "Nothing is recorded for this device.");
    CHECK(textPixels(pictureOf(stack, Point(400, 80))) == 0);
}

TEST_CASE("Values pushed at the newest end draw the lines again from the column before them only, into the same "
          "picture as a whole drawing") {
    Charts charts;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(0, 3);
    struct Case {
        const char* what;
        bool following;
        bool database;
    };
    for (Case c :
         {Case{"a fixed window, a local series", false, false}, Case{"following the data, a local series", true, false},
          Case{"following the data, a data source", true, true}}) {
        CAPTURE(c.what);
        RefPtr<LocalChartData> local = new LocalChartData("v", "ms", -DBL_MAX, -DBL_MAX);
        RefPtr<NamedLevels> levels = new NamedLevels("v");
        std::vector<std::pair<uint32_t, double>> rows;
        for (uint32_t t = 10000; t < 30000; t += 5) {
            double value = 20 + 10 * sin(t / 700.0) + noise(random) + (t > 20000 && t < 20400 ? DBL_MAX - 1e300 : 0);
            if (t > 20000 && t < 20400)
                value = DBL_MAX;
            rows.push_back({t, value});
            if (value == DBL_MAX)
                local->addGap();
            else
                local->add(t, value);
        }
        if (c.database)
            feedRows(*levels, rows);
        ChartData* data = c.database ? static_cast<ChartData*>(levels.get()) : local.get();
        RefPtr<FixedLineStyle> style = new FixedLineStyle(blue, 50);
        RefPtr<LineChartDrawer> chart = charts.lineChart();
        chart->addSeries(data, style);
        chart->setValueRange(0, 60);
        if (!c.following)
            chart->setTimeRange(10000, 31000);
        pictureOf(chart, Point(500, 240));
        size_t whole = chart->lastPointCount();
        // Three pushes, then a picture: only the newest columns are drawn.
        for (uint32_t t = 30000; t < 30015; t += 5) {
            double value = 30 + noise(random);
            if (c.database) {
                std::string row = rowBytes(t, value);
                levels->levelQuery(0)->onAdd(reinterpret_cast<const unsigned char*>(row.data()), row.size());
            } else {
                local->add(t, value);
            }
        }
        TestImage pushed = pictureOf(chart, Point(500, 240));
        CHECK(chart->lastPointCount() < whole / 10);
        RefPtr<LineChartDrawer> fresh = charts.lineChart();
        fresh->addSeries(data, style);
        fresh->setValueRange(0, 60);
        if (!c.following)
            fresh->setTimeRange(10000, 31000);
        TestImage again = pictureOf(fresh, Point(500, 240));
        CHECK(fresh->getDrawnTimeRange() == chart->getDrawnTimeRange());
        // The same pixels, but for the rounding where the partial drawing
        // meets the old one: a level or two, in no more pixels than one
        // column of the plot holds.
        ImageComparison same = compareImages(pushed, again, 0);
        CHECK(same.sameSize);
        CHECK(same.worst <= 2);
        CHECK(same.differing <= size_t(chart->getPlotRect().height()));
        // A style's change draws every line again.
        chart->setReduced(true);
        RefPtr<LocalChartData> other = seriesOf("o", "", {{12000, 10}, {14000, 20}});
        chart->addSeries(other, style);
        pictureOf(chart, Point(500, 240));
        CHECK(chart->lastPointCount() > whole);
    }
}
