// The colour scale, the row picture and the waterfall and density drawers
// fed by sources made in the test: the colour arithmetic, which spectrum
// each waterfall row shows, the rows computed for a new spectrum and for a
// scroll, sizes too small for a picture, and pictures compared with golden
// ones.

#include "client/charts/colorscale.h"
#include "client/charts/densitydrawer.h"
#include "client/charts/rowimage.h"
#include "client/charts/spectrumsources.h"
#include "client/charts/waterfalldrawer.h"
#include "client/charts/waterfallscroll.h"
#include "client/framework/fontmanager.h"

#include "../gui/goldenimage.h"
#include "chartfixture.h"

#include <doctest/doctest.h>

#include <float.h>
#include <math.h>

#include <vector>

using charttest::pictureOf;

namespace {

// Spectra kept in time order, each made of (frequency, level) points.
class SpectrumList : public SpectrumSeries {
public:
    SpectrumList() : event(new Dependee), cursor(0) {}
    Dependee* getDependee() override { return event; }
    ChartRange getTimeSpan() override {
        if (spectra.empty())
            return ChartRange{0, 0};
        return ChartRange{spectra.front().time, spectra.back().time};
    }
    void find(double time, double) override {
        cursor = 0;
        while (cursor < spectra.size() && spectra[cursor].time < time)
            ++cursor;
        if (cursor == spectra.size() && cursor > 0)
            --cursor;
    }
    TimedSpectrum getNext() override {
        if (cursor >= spectra.size())
            return TimedSpectrum{0, nullptr};
        return spectra[cursor++];
    }
    // A spectrum of levels at the frequencies 0, 10, 20, ...
    void add(double time, const std::vector<double>& levels) {
        RefPtr<SpectrumData> spectrum = new SpectrumData("Hz", "dBm");
        for (size_t i = 0; i < levels.size(); ++i)
            spectrum->add(double(i) * 10, levels[i]);
        spectra.push_back(TimedSpectrum{time, spectrum.get()});
        event->fire(nullptr);
    }

    RefPtr<Dependee> event;
    std::vector<TimedSpectrum> spectra;
    size_t cursor;
};

// Counts of a fixed grid.
class DensityGrid : public DensitySource {
public:
    DensityGrid(int columns, int rows) : event(new Dependee), size{columns, rows}, counts(size_t(columns * rows)) {}
    Dependee* getDependee() override { return event; }
    string getXUnit() override { return "Hz"; }
    string getYUnit() override { return "dBm"; }
    ChartRange getXRange() override { return ChartRange{2400, 2480}; }
    ChartRange getYRange() override { return ChartRange{-100, -20}; }
    ChartRange getTimeSpan() override { return ChartRange{1000, 2000}; }
    void setTimeRange(double from, double to) override { asked = ChartRange{from, to}; }
    uint32_t getSampleCount() override { return samples; }
    DensitySize getSize() override { return size; }
    const uint32_t* getCounts() override { return counts.data(); }

    RefPtr<Dependee> event;
    DensitySize size;
    std::vector<uint32_t> counts;
    uint32_t samples = 0;
    ChartRange asked = {0, 0};
};

ColorScale levels() {
    ColorScale scale;
    scale.addStop(-90, 0xFF000080);
    scale.addStop(-70, 0xFF00C0FF);
    scale.addStop(-50, 0xFFFFFF00);
    scale.addStop(-30, 0xFFFF0000);
    return scale;
}

// A waterfall 1 second a pixel row, starting at the time, with a picture
// drawn at the size.
RefPtr<WaterfallDrawer> waterfallOf(SpectrumList* list, double start, const Point& size) {
    RefPtr<WaterfallDrawer> drawer = new WaterfallDrawer(nullptr, nullptr);
    drawer->setColorScale(levels());
    drawer->setSource(list);
    drawer->setTimeRepresentation(TimeRepresentation::relativeToStart);
    drawer->scrollTo(start);
    pictureOf(drawer, size);
    return drawer;
}

// The colour the picture shows for a level.
uint32_t shown(WaterfallDrawer* drawer, double level) { return drawer->getColorScale().paletteColor(level); }

}  // namespace

TEST_CASE("A colour scale interpolates each byte between its stops, alpha too, truncating toward zero") {
    ColorScale scale;
    CHECK(scale.getRange() == ChartRange{0, 0});
    CHECK(scale.colorAt(5) == noLevelColor);
    CHECK(scale.paletteColor(5) == noLevelColor);
    scale.addStop(0, 0x00FF0010);
    scale.addStop(10, 0xFF00FF00);
    CHECK(scale.getRange() == ChartRange{0, 10});
    struct Case {
        double value;
        uint32_t color;
    } cases[] = {
        {-5, 0x00FF0010},  // below the first stop
        {0, 0x00FF0010},   // on the first stop
        {5, 0x7F807F08},   // 0 + 127.5, 255 - 127.5, 0 + 127.5, 16 - 8
        {2.5, 0x3FC03F0C},
        {10, 0xFF00FF00},
        {11, 0xFF00FF00},
    };
    for (const Case& one : cases) {
        CAPTURE(one.value);
        CHECK(scale.colorAt(one.value) == one.color);
    }
    // The palette: 256 steps over the range; ends and NaN stay inside it.
    CHECK(scale.getInverseStep() == doctest::Approx(25.6));
    CHECK(scale.paletteEntry(0) == 0x00FF0010);
    CHECK(scale.paletteEntry(128) == scale.colorAt(5));
    CHECK(scale.paletteColor(9.9999) == scale.paletteEntry(255));
    CHECK(scale.paletteColor(NAN) == noLevelColor);
    CHECK(scale.paletteColor(-DBL_MAX) == 0x00FF0010);

    ColorScale six;
    for (double value : {-90, -80, -70, -60, -50, -40})
        six.addStop(value, 0xFF000000);
    CHECK(six.getInverseStep() == doctest::Approx(256.0 / 50));
    // One stop: every value is its colour.
    ColorScale one;
    one.addStop(3, 0xFF123456);
    CHECK(one.paletteColor(-1) == 0xFF123456);
    CHECK(one.paletteColor(7) == 0xFF123456);
}

TEST_CASE("A row picture moves its rows up or down and leaves them for a count of its height or more") {
    RowImage image(3, 4);
    REQUIRE(!image.isEmpty());
    CHECK(image.getStride() >= 12);
    CHECK(image.row(3)[2] == 0xFFFFFFFF);
    auto number = [&]() {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 3; ++x)
                image.row(y)[x] = uint32_t(y * 10 + x);
    };
    number();
    image.scroll(1);
    CHECK(image.row(0)[0] == 10);
    CHECK(image.row(2)[2] == 32);
    CHECK(image.row(3)[1] == 31);  // left behind
    number();
    image.scroll(-2);
    CHECK(image.row(2)[0] == 0);
    CHECK(image.row(3)[2] == 12);
    CHECK(image.row(0)[1] == 1);
    number();
    image.scroll(4);
    image.scroll(-4);
    image.scroll(1000000000000);
    CHECK(image.row(0)[0] == 0);
    CHECK(image.row(3)[2] == 32);
    cairo_surface_t* surface = image.createSurface();
    REQUIRE(surface);
    CHECK(cairo_image_surface_get_width(surface) == 3);
    cairo_surface_destroy(surface);
    // No picture of no size, nor of one beyond the limit.
    for (Point size : {Point(0, 5), Point(5, -1), Point(RowImage::maximumSide + 1, 1)}) {
        RowImage none(size.x, size.y);
        CHECK(none.isEmpty());
        CHECK(none.createSurface() == nullptr);
        none.scroll(1);
    }
}

TEST_CASE("Each waterfall row shows the strongest level of the spectra inside it, the last earlier one while a "
          "later one exists, and white outside the spectra") {
    RefPtr<SpectrumList> list = new SpectrumList;
    list->add(100, {-80, -60, -40});
    list->add(102.5, {-50, -85, -45});
    list->add(102.7, {-70, -55, -88});
    list->add(106, {-35, -35, -35});
    RefPtr<WaterfallDrawer> drawer = waterfallOf(list, 99, Point(400, 300));
    RowImage* picture = drawer->getPicture();
    REQUIRE(picture);
    CHECK(drawer->getFrequencyRange() == ChartRange{0, 20});
    int width = picture->getWidth();
    REQUIRE(width > 30);
    REQUIRE(picture->getHeight() > 10);
    CHECK(drawer->getStart() == 99);
    // Columns of the first, middle and last frequency.
    int first = 0, middle = width / 2, last = width - 1;
    struct Row {
        int row;
        double levels[3];
    } rows[] = {
        {0, {-DBL_MAX, -DBL_MAX, -DBL_MAX}},  // before the first spectrum
        {1, {-80, -60, -40}},
        {2, {-80, -60, -40}},                 // held
        {3, {-50, -55, -45}},                 // two inside: the strongest of each
        {4, {-70, -55, -88}},                 // the last one before it
        {6, {-70, -55, -88}},
        {7, {-35, -35, -35}},
        {8, {-DBL_MAX, -DBL_MAX, -DBL_MAX}},  // after the newest
    };
    for (const Row& row : rows) {
        CAPTURE(row.row);
        const uint32_t* pixels = picture->row(row.row);
        int columns[] = {first, middle, last};
        for (int i = 0; i < 3; ++i)
            CHECK(pixels[columns[i]] ==
                  (row.levels[i] == -DBL_MAX ? noLevelColor : shown(drawer, row.levels[i])));
    }

    // The point under the mouse, inside the spectra only.
    Point origin = drawer->getPictureOrigin();
    SpectrumPoint hit = drawer->hitTest(Point(origin.x + middle, origin.y + 4));
    CHECK(hit.ok);
    CHECK(hit.time == 103);
    CHECK(hit.frequency == doctest::Approx(10).epsilon(0.02));
    CHECK_FALSE(drawer->hitTest(Point(origin.x + middle, origin.y + 20)).ok);
    CHECK_FALSE(drawer->hitTest(Point(origin.x - 1, origin.y + 4)).ok);
}

TEST_CASE("A new spectrum computes the rows from the last filled one to its own; a scroll the rows that come into "
          "view, a scroll of the whole height every row once") {
    RefPtr<SpectrumList> list = new SpectrumList;
    list->add(100, {-80, -60, -40});
    RefPtr<WaterfallDrawer> drawer = waterfallOf(list, 100, Point(400, 300));
    RowImage* picture = drawer->getPicture();
    REQUIRE(picture);
    int height = picture->getHeight();
    uint64_t before = drawer->rowsFilled();
    CHECK(before == uint64_t(height));
    list->add(104, {-40, -40, -40});
    // Rows 1..4: the held spectrum and the new one.
    CHECK(drawer->rowsFilled() - before == 4);
    CHECK(picture->row(3)[0] == shown(drawer, -80));
    CHECK(picture->row(4)[0] == shown(drawer, -40));
    CHECK(picture->row(5)[0] == noLevelColor);
    CHECK(drawer->getPicture() == picture);

    before = drawer->rowsFilled();
    drawer->scrollRows(2);
    CHECK(drawer->rowsFilled() - before == 2);
    CHECK(drawer->getStart() == 102);
    CHECK(picture->row(2)[0] == shown(drawer, -40));
    before = drawer->rowsFilled();
    drawer->scrollRows(-height - 5);
    CHECK(drawer->rowsFilled() - before == uint64_t(height));
    before = drawer->rowsFilled();
    drawer->scrollRows(height);
    CHECK(drawer->rowsFilled() - before == uint64_t(height));
    drawer->scrollTo(102);
    CHECK(drawer->getStart() == 102);
    CHECK(picture->row(2)[0] == shown(drawer, -40));

    // Half a row away scrolls by one, less than half does nothing.
    drawer->scrollTo(102.4);
    CHECK(drawer->getStart() == 102);
    drawer->scrollTo(102.5);
    CHECK(drawer->getStart() == 103);
    drawer->scrollTo(102.5);
    CHECK(drawer->getStart() == 102);

    // Settings that keep the picture, and those that drop it.
    drawer->setScale(drawer->getScale());
    drawer->setTimeRepresentation(TimeRepresentation::relativeToEnd);
    CHECK(drawer->getPicture() == picture);
    drawer->setScale(2);
    CHECK(drawer->getPicture() == nullptr);
}

TEST_CASE("A waterfall too small for a picture, or set to a detail below one pixel, draws its background and stops") {
    RefPtr<SpectrumList> list = new SpectrumList;
    list->add(100, {-80, -60, -40});
    for (Point size : {Point(400, 20), Point(60, 300), Point(0, 0), Point(1, 1)}) {
        CAPTURE(size.x);
        CAPTURE(size.y);
        RefPtr<WaterfallDrawer> drawer = waterfallOf(list, 100, size);
        CHECK(drawer->getPicture() == nullptr);
        CHECK_FALSE(drawer->hitTest(Point(10, 10)).ok);
    }
    RefPtr<WaterfallDrawer> drawer = waterfallOf(list, 100, Point(400, 300));
    for (int detail : {0, -3}) {
        drawer->setDetail(detail);
        CHECK(drawer->getDetail() == 1);
        pictureOf(drawer, Point(400, 300));
        REQUIRE(drawer->getPicture());
        CHECK(drawer->getPicture()->getHeight() > 0);
    }
    drawer->setDetail(4);
    pictureOf(drawer, Point(400, 300));
    REQUIRE(drawer->getPicture());
    int rows = drawer->getPicture()->getHeight();
    drawer->setDetail(1);
    pictureOf(drawer, Point(400, 300));
    CHECK(drawer->getPicture()->getHeight() / 4 == rows);
}

TEST_CASE("The waterfall picture: legend, time and frequency labels, rows stretched by the detail, grid") {
    RefPtr<SpectrumList> list = new SpectrumList;
    for (int step = 0; step < 60; ++step) {
        std::vector<double> spectrum;
        for (int bin = 0; bin < 81; ++bin) {
            double carrier = 25 + 30 * sin(step / 9.0);
            double level =
                -90 + 50 * exp(-(bin - carrier) * (bin - carrier) / 20.0) + ((bin * 7 + step * 3) % 11) / 2.0;
            spectrum.push_back(level);
        }
        list->add(1000 + step * 2, spectrum);
    }
    RefPtr<WaterfallDrawer> drawer = new WaterfallDrawer(nullptr, nullptr);
    drawer->setColorScale(levels());
    drawer->setSource(list);
    drawer->setTimeRepresentation(TimeRepresentation::relativeToEnd);
    drawer->setDetail(2);
    drawer->scrollTo(1000);
    CHECK_PICTURE(pictureOf(drawer, Point(420, 260)), "waterfall");
}

TEST_CASE("A waterfall's time labels name no time after the newest spectrum, however much room is below it") {
    // The first seconds of a scan: four spectra a second apart, a picture
    // of minutes at a second a pixel row.
    RefPtr<SpectrumList> list = new SpectrumList;
    for (int step = 0; step < 4; ++step)
        list->add(1000 + step, std::vector<double>(20, -60 + step));
    struct Case {
        TimeRepresentation mode;
        // The newest spectrum as the axis reads it.
        double newest;
        bool labelled;
    };
    const Case cases[] = {{TimeRepresentation::absolute, 1003, false},
                          {TimeRepresentation::relativeToStart, 3, true},
                          {TimeRepresentation::relativeToEnd, 0, true}};
    for (const Case& c : cases) {
        CAPTURE(int(c.mode));
        RefPtr<WaterfallDrawer> drawer = new WaterfallDrawer(nullptr, nullptr);
        drawer->setColorScale(levels());
        drawer->setSource(list);
        drawer->setTimeRepresentation(c.mode);
        drawer->scrollTo(1000);
        pictureOf(drawer, Point(420, 300));
        REQUIRE(drawer->getVisibleTimeRange(300).high > 1100);
        const TickLabels& labels = drawer->getTimeLabels();
        for (const TickLabels::Tick& tick : labels.getTicks()) {
            CAPTURE(tick.label.c_str());
            CHECK(tick.value <= c.newest);
        }
        if (c.labelled)
            CHECK_FALSE(labels.getTicks().empty());
    }
}

TEST_CASE("A waterfall drawn before a change draws what a fresh one draws after it: no stale labels") {
    auto spectraOf = [](const char* unit, double binWidth) {
        RefPtr<SpectrumList> list = new SpectrumList;
        for (int step = 0; step < 60; ++step) {
            RefPtr<SpectrumData> spectrum = new SpectrumData(unit, "dBm");
            for (int bin = 0; bin < 81; ++bin)
                spectrum->add(bin * binWidth, -90 + 50 * exp(-(bin - 40) * (bin - 40) / 30.0) + (bin + step) % 7);
            list->spectra.push_back(TimedSpectrum{1000.0 + step * 2, spectrum.get()});
        }
        return list;
    };
    RefPtr<SpectrumList> hertz = spectraOf("Hz", 10);
    RefPtr<SpectrumList> kilohertz = spectraOf("kHz", 2500);
    ColorScale wider;
    wider.addStop(-120, 0xFF000080);
    wider.addStop(-10, 0xFFFF0000);
    struct Case {
        const char* name;
        void (*change)(WaterfallDrawer* drawer, SpectrumList* other, const ColorScale& wider);
        Point size;
    };
    const Point base(420, 260);
    const Case cases[] = {
        {"a larger window", [](WaterfallDrawer*, SpectrumList*, const ColorScale&) {}, Point(520, 300)},
        {"a wider colour scale",
         [](WaterfallDrawer* drawer, SpectrumList*, const ColorScale& colors) { drawer->setColorScale(colors); }, base},
        {"scrolled later", [](WaterfallDrawer* drawer, SpectrumList*, const ColorScale&) { drawer->scrollTo(1050); },
         base},
        {"time relative to the newest",
         [](WaterfallDrawer* drawer, SpectrumList*, const ColorScale&) {
             drawer->setTimeRepresentation(TimeRepresentation::relativeToEnd);
         },
         base},
        {"another scale", [](WaterfallDrawer* drawer, SpectrumList*, const ColorScale&) { drawer->setScale(0.5); },
         base},
        {"a source in other units",
         [](WaterfallDrawer* drawer, SpectrumList* other, const ColorScale&) {
             drawer->setSource(other);
             drawer->setTimeRepresentation(TimeRepresentation::relativeToStart);
             drawer->scrollTo(1000);
         },
         base},
    };
    for (const Case& each : cases) {
        CAPTURE(each.name);
        RefPtr<WaterfallDrawer> kept = waterfallOf(hertz, 1000, base);
        each.change(kept, kilohertz, wider);
        TestImage after = pictureOf(kept, each.size);

        RefPtr<WaterfallDrawer> fresh = new WaterfallDrawer(nullptr, nullptr);
        fresh->setColorScale(levels());
        fresh->setSource(hertz);
        fresh->setTimeRepresentation(TimeRepresentation::relativeToStart);
        fresh->scrollTo(1000);
        each.change(fresh, kilohertz, wider);
        TestImage expected = pictureOf(fresh, each.size);
        REQUIRE(after.pixels.size() == expected.pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < after.pixels.size(); ++i)
            differing += after.pixels[i] != expected.pixels[i];
        CHECK(differing == 0);
    }
}

TEST_CASE("A density cell shows the percentage of the counted spectra that hit it; no spectra, a blank picture") {
    RefPtr<DensityGrid> grid = new DensityGrid(4, 2);
    RefPtr<DensityDrawer> drawer = new DensityDrawer(nullptr, nullptr);
    ColorScale percent;
    percent.addStop(0, 0xFF0000FF);
    percent.addStop(100, 0xFFFF0000);
    drawer->setColorScale(percent);
    drawer->setSource(grid);
    drawer->setTimeRange(1200, 1800);
    CHECK(drawer->getTimeRange() == ChartRange{1200, 1800});
    grid->counts = {0, 1, 2, 4, 4, 3, 2, 0};
    grid->samples = 4;
    pictureOf(drawer, Point(400, 300));
    RowImage* picture = drawer->getPicture();
    REQUIRE(picture);
    CHECK(grid->asked == ChartRange{1200, 1800});
    REQUIRE(picture->getWidth() == 4);
    REQUIRE(picture->getHeight() == 2);
    for (int cell = 0; cell < 8; ++cell) {
        CAPTURE(cell);
        CHECK(picture->row(cell / 4)[cell % 4] == percent.paletteColor(100.0 * grid->counts[size_t(cell)] / 4));
    }
    // No spectrum in the window: no percentage, nothing coloured.
    grid->samples = 0;
    grid->event->fire(nullptr);
    for (int cell = 0; cell < 8; ++cell)
        CHECK(picture->row(cell / 4)[cell % 4] == 0u);

    // Too small: the background only.
    for (Point size : {Point(400, 30), Point(50, 300), Point(0, 0)}) {
        RefPtr<DensityDrawer> small = new DensityDrawer(nullptr, nullptr);
        small->setColorScale(percent);
        small->setSource(grid);
        pictureOf(small, size);
        CHECK(small->getPicture() == nullptr);
    }
    // A source of no cells.
    RefPtr<DensityGrid> empty = new DensityGrid(0, 0);
    RefPtr<DensityDrawer> none = new DensityDrawer(nullptr, nullptr);
    none->setSource(empty);
    pictureOf(none, Point(400, 300));
    CHECK(none->getPicture() == nullptr);
}

TEST_CASE("The density picture: legend in percent, level and frequency labels, cells stretched, grid") {
    RefPtr<DensityGrid> grid = new DensityGrid(80, 40);
    grid->samples = 50;
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 40; ++y) {
            double centre = 25 + 8 * sin(x / 7.0);
            double d = (y - centre) / 4;
            grid->counts[size_t(y * 80 + x)] = uint32_t(50 * exp(-d * d));
        }
    RefPtr<DensityDrawer> drawer = new DensityDrawer(nullptr, nullptr);
    ColorScale percent;
    percent.addStop(0, 0xFFFFFFFF);
    percent.addStop(10, 0xFF00C0FF);
    percent.addStop(50, 0xFFFFFF00);
    percent.addStop(100, 0xFFFF0000);
    drawer->setColorScale(percent);
    drawer->setSource(grid);
    CHECK_PICTURE(pictureOf(drawer, Point(420, 260)), "density");
}

TEST_CASE("The waterfall's panel settings: the zoom and detail sliders, and stored keys brought into range") {
    WaterfallSettings settings;
    struct Zoom {
        uint32_t position;
        double scale;
    } zooms[] = {{0, 0.01}, {500, 1}, {1000, 100}, {250, 0.1}};
    for (const Zoom& zoom : zooms) {
        settings.zoom = zoom.position;
        CHECK(settings.scale() == doctest::Approx(zoom.scale));
    }
    settings.detail = 10;
    CHECK(settings.pixelsPerRow() == 1);
    settings.detail = 1;
    CHECK(settings.pixelsPerRow() == 10);
    settings.setScale(0.001);
    CHECK(settings.zoom == 0);
    settings.setScale(1e9);
    CHECK(settings.zoom == 1000);
    settings.setScale(NAN);
    CHECK(settings.zoom == 0);
    settings.setScale(1);
    CHECK(settings.zoom == 500);

    // Stored values the program never writes load as the nearest valid one:
    // no detail reaches the drawer as a row of no pixels.
    struct Stored {
        uint32_t scale, detail, timeRep;
        uint32_t zoom, loadedDetail, loadedTimeRep;
    } stored[] = {{500, 5, 1, 500, 5, 1}, {5000, 11, 7, 1000, 10, 2}, {0, 0, 0, 0, 1, 0},
                  {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 1000, 10, 2}};
    for (const Stored& one : stored) {
        Message state;
        state.setU32("scale", one.scale);
        state.setU32("detail", one.detail);
        state.setU32("timeRep", one.timeRep);
        WaterfallSettings loaded;
        loaded.load(state);
        CHECK(loaded.zoom == one.zoom);
        CHECK(loaded.detail == one.loadedDetail);
        CHECK(loaded.timeRepresentation == one.loadedTimeRep);
        CHECK(loaded.pixelsPerRow() >= 1);
        CHECK(loadTimeRepresentation(state) == one.loadedTimeRep);
        Message saved;
        loaded.save(saved);
        CHECK(saved.getU32("detail") == loaded.detail);
    }
    // Absent keys: 0, brought into range.
    WaterfallSettings empty;
    empty.load(Message());
    CHECK(empty.detail == 1);
}

TEST_CASE("The waterfall's scroll state follows the newest spectrum until scrolled back, in whole rows") {
    RefPtr<SpectrumList> list = new SpectrumList;
    for (int i = 0; i <= 1000; ++i)
        list->add(10000 + i, {-80, -60, -40});
    RefPtr<WaterfallDrawer> drawer = new WaterfallDrawer(nullptr, nullptr);
    drawer->setColorScale(levels());
    drawer->setSource(list);
    WaterfallScroll scroll;
    ChartScrollBar bar = scroll.update(*drawer, 300);
    // The newest spectrum at the bottom: the view ends there.
    ChartRange visible = drawer->getVisibleTimeRange(300);
    CHECK(visible.high >= 11000);
    CHECK(visible.high < 11002);
    REQUIRE(bar.shown);
    CHECK(bar.position == bar.maximum + 1 - bar.page);
    CHECK(scroll.isFollowing());

    // One notch away from the user: 20 pixels toward earlier times.
    double start = drawer->getStart();
    CHECK(scroll.scrollBy(*drawer, 120 / -6));
    CHECK_FALSE(scroll.isFollowing());
    CHECK(drawer->getStart() == start - 20);
    // New spectra do not move a view scrolled back.
    list->add(11001, {-50, -50, -50});
    scroll.update(*drawer, 300);
    CHECK(drawer->getStart() == start - 20);
    CHECK_FALSE(scroll.isFollowing());
    // To the end: following again.
    CHECK(scroll.scrollBy(*drawer, 100000));
    CHECK(scroll.isFollowing());
    CHECK_FALSE(scroll.scrollBy(*drawer, 1));

    // Three pixels a row: 20 pixels back move six whole rows.
    drawer->setDetail(3);
    scroll.update(*drawer, 300);
    start = drawer->getStart();
    int position = scroll.getPosition();
    CHECK(scroll.scrollBy(*drawer, -20));
    CHECK(scroll.getPosition() == position - 18);
    CHECK(drawer->getStart() == start - 18);
    CHECK(scroll.scrollBy(*drawer, -1));
    CHECK(scroll.getPosition() == position - 21);

    // No data: nothing to scroll, following.
    RefPtr<SpectrumList> none = new SpectrumList;
    RefPtr<WaterfallDrawer> empty = new WaterfallDrawer(nullptr, nullptr);
    empty->setSource(none);
    WaterfallScroll idle;
    CHECK_FALSE(idle.update(*empty, 300).shown);
    CHECK(idle.isFollowing());
    CHECK_FALSE(idle.scrollBy(*empty, -20));
}

TEST_CASE("The density time window that ends at the newest spectrum follows new spectra; one that ends earlier "
          "stays") {
    vector<double> window = {0, 0, 0, 0, 1};
    // The first spectra: the whole span.
    CHECK(followTimeWindow(window, 1000, 2000));
    CHECK(window == vector<double>({1000, 2000, 1000, 2000, 1}));
    CHECK_FALSE(followTimeWindow(window, 1000, 2000));
    // From the oldest to the newest: it grows.
    CHECK(followTimeWindow(window, 1000, 2100));
    CHECK(window == vector<double>({1000, 2100, 1000, 2100, 1}));
    // A later start: it keeps its width.
    window[2] = 1500;
    CHECK(followTimeWindow(window, 1000, 2200));
    CHECK(window == vector<double>({1000, 2200, 1600, 2200, 1}));
    // Ending earlier: it stays.
    window[3] = 1800;
    CHECK(followTimeWindow(window, 1000, 2300));
    CHECK(window == vector<double>({1000, 2300, 1600, 1800, 1}));
    // The oldest spectra dropped past its start.
    CHECK(followTimeWindow(window, 1700, 2400));
    CHECK(window == vector<double>({1700, 2400, 1700, 1800, 1}));
    // No spectra.
    CHECK(followTimeWindow(window, 0, 0));
    CHECK(window == vector<double>({0, 0, 0, 0, 1}));
}
