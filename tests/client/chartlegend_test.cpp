// The layout pieces of chart pictures: the scale labels, the bar charts'
// value scale and the two kinds of legend, measured with a font of fixed
// measures so that every pixel of the arithmetic is known.

#include "client/charts/legend.h"
#include "client/charts/valuescale.h"

#include "chartfixture.h"

#include <doctest/doctest.h>

#include <float.h>
#include <math.h>

#include <string>

using charttest::FixedFont;

TEST_CASE("Scale labels carry three significant digits and a prefix, or an exponent without one") {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},         {0.5, "500 m"},       {1234, "1.23 K"},  {-2000000, "-2 M"}, {42, "42"},
        {999, "999"},     {0.001, "1 m"},       {2.5e9, "2.5 G"},  {7.5e12, "7.5 T"},  {1e15, "1E+15"},
        {-0.25, "-250 m"}, {1500, "1.5 K"},   {1e300, "1E+300"}, {-8e287, "-8E+287"}, {2e-9, "2E-09"},
        {999.96, "1 K"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CHECK(std::string(formatScaleValue(c.value).c_str()) == c.text);
    }
}

TEST_CASE("The value scale takes the first step of 1, 1.5, 2, 2.5, 4, 5 and 7.5 times a power of ten that fits") {
    RefPtr<FixedFont> font = new FixedFont(12, 6);
    struct Case {
        const char* what;
        int height;
        double maximum;
        double minimum;
        double step;
        double bottom;
        double span;
    };
    const Case cases[] = {
        // 194 pixels of room: n = 2 + sqrt(206 / 12 - 2) = 5.89, so fewer
        // than 5 steps; 200 needs 5, 250 needs 4.
        {"0 to 850 in 200 pixels", 200, 850, 0, 250, 0, 1000},
        {"a small range", 200, 0.7, 0, 1, 0, 1},
        {"below zero", 200, 30, -30, 15, -30, 60},
        {"a tall scale allows up to ten steps", 2000, 100, 0, 10, 0, 100},
        {"huge values", 200, 1e300, 0, 2.5e299, 0, 1e300},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        ValueScale scale(font, 0);
        Rect area(10, 20, 310, 20 + c.height);
        REQUIRE(scale.layout(area, c.maximum, c.minimum));
        CHECK(scale.getStep() == doctest::Approx(c.step));
        CHECK(scale.getBottom() == doctest::Approx(c.bottom));
        CHECK(scale.getSpan() == doctest::Approx(c.span));
        // The label column: the widest label and a font height.
        CHECK(area.left == 10 + scale.getLabelWidth());
    }
    ValueScale scale(font, 0);
    Rect area(0, 0, 300, 200);
    REQUIRE(scale.layout(area, 850, 0));
    // "1 K" is the widest of 0, 250, 500, 750 and 1 K: 3 characters.
    CHECK(scale.getLabelWidth() == 3 * 6 + 12);
    ValueScale wide(font, 80);
    area = Rect(0, 0, 300, 200);
    REQUIRE(wide.layout(area, 850, 0));
    CHECK(area.left == 80);

    struct Refusal {
        const char* what;
        Rect area;
        double maximum;
    };
    const Refusal refusals[] = {
        {"no height", Rect(0, 0, 300, 6), 10},
        {"shorter than a label", Rect(0, 0, 300, 12), 10},
        {"labels wider than the area", Rect(0, 0, 20, 200), 10},
        {"not a number", Rect(0, 0, 300, 200), NAN},
        {"infinite", Rect(0, 0, 300, 200), INFINITY},
        // Three steps of 7.5e307 would fit, but their top is no double.
        {"a top tick beyond the largest double", Rect(0, 0, 300, 200), DBL_MAX},
    };
    for (const Refusal& r : refusals) {
        CAPTURE(r.what);
        ValueScale refused(font, 0);
        Rect left = r.area;
        CHECK_FALSE(refused.layout(left, r.maximum, 0));
        CHECK(left.left == r.area.left);
    }
}

TEST_CASE("A legend at the top or bottom takes as many columns as fit, at a side one column") {
    // Font height 12: padding 4, swatch 30; "item n" is 6 characters of 10
    // pixels, so a cell is 30 + 60 + 8 = 98 pixels.
    RefPtr<FixedFont> font = new FixedFont(12, 10);
    struct Case {
        const char* what;
        LegendPosition position;
        int items;
        Rect expectedRest;
        int columns;
        int rows;
    };
    const Case cases[] = {
        // 400 / 98: 4 columns, 7 items in 2 rows: 8 + 2 x 12 + 4 = 36 high.
        {"seven at the bottom", LegendPosition::bottom, 7, Rect(0, 0, 400, 264), 4, 2},
        {"two at the top", LegendPosition::top, 2, Rect(0, 20, 400, 300), 2, 1},
        // One column: each item a row of its own.
        {"three at the right", LegendPosition::right, 3, Rect(0, 0, 302, 300), 1, 3},
        {"three at the left", LegendPosition::left, 3, Rect(98, 0, 400, 300), 1, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Legend legend(font, 0);
        legend.setPosition(c.position);
        for (int i = 0; i < c.items; ++i)
            legend.addItem(("item " + std::to_string(i)).c_str(), 0x0000FF);
        Rect rest(0, 0, 400, 300);
        REQUIRE(legend.layout(rest));
        CHECK(rest == c.expectedRest);
        CHECK(legend.getColumns() == c.columns);
        CHECK(legend.getRows() == c.rows);
    }

    // 120-pixel cells across 400 pixels: 3 columns, and 7 items make 3 rows.
    RefPtr<FixedFont> wider = new FixedFont(12, 10);
    Legend seven(wider, 0);
    seven.setPosition(LegendPosition::bottom);
    for (int i = 0; i < 7; ++i)
        seven.addItem(("text of it" + std::to_string(i)).substr(0, 8).c_str(), 0);
    Rect rest(0, 0, 400, 300);
    REQUIRE(seven.layout(rest));
    CHECK(seven.getColumns() == 3);
    CHECK(seven.getRows() == 3);
}

TEST_CASE("A legend at a side is at least its minimum width and centred in the height") {
    RefPtr<FixedFont> font = new FixedFont(12, 10);
    Legend legend(font, 150);
    legend.setPosition(LegendPosition::left);
    legend.addItem("one", 0);
    legend.addItem("two", 0);
    Rect rest(0, 0, 400, 300);
    REQUIRE(legend.layout(rest));
    CHECK(rest.left == 150);
    // Two rows of 12 with a gap of 4 and padding 4 at each end: 36 high,
    // centred in 300; the items sit inside the padding.
    CHECK(legend.getBox().top == (300 - 36) / 2 + 4);
    CHECK(legend.getBox().left == 4);
    CHECK(legend.getBox().width() == 150);

    // A line chart's legend: padding 6, swatch 30, and no minimum.
    LineLegend lines;
    lines.addItem("one", 0);
    Rect left = lines.layout(font, LegendPosition::right, Rect(0, 0, 400, 300), Point(), 0);
    CHECK(left == Rect(0, 0, 400 - (30 + 30 + 12), 300));
    CHECK(lines.getBox().top == (300 - 24) / 2);
}

TEST_CASE("A legend that does not fit gives up: the pie and bar legend with false, the line legend with no room") {
    RefPtr<FixedFont> font = new FixedFont(12, 10);
    // 50 characters of 10 pixels: a 500-pixel item.
    const char* wide = "an item of fifty characters, wider than the chart";
    struct Case {
        const char* what;
        LegendPosition position;
        const char* text;
        Rect area;
        Point minimum;
    };
    const Case cases[] = {
        {"a text too long for one column", LegendPosition::right, "a very long legend text that wraps into many lines",
         Rect(0, 0, 100, 40)},
        {"narrower than a swatch", LegendPosition::bottom, "x", Rect(0, 0, 20, 300)},
        {"lower than the padding", LegendPosition::bottom, "x", Rect(0, 0, 400, 6)},
        // It would wrap into the height, but not into the width at a side.
        {"a 500-pixel item at the right of 400 x 300", LegendPosition::right, wide, Rect(0, 0, 400, 300)},
        {"a 500-pixel item at the left of 400 x 300", LegendPosition::left, wide, Rect(0, 0, 400, 300)},
        {"a least width wider than the chart", LegendPosition::right, "x", Rect(0, 0, 400, 300), Point(401, 0)},
        {"a least height higher than the chart", LegendPosition::bottom, "x", Rect(0, 0, 400, 300), Point(0, 301)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        if (c.minimum.y == 0) {
            Legend legend(font, c.minimum.x);
            legend.setPosition(c.position);
            legend.addItem(c.text, 0);
            Rect rest = c.area;
            CHECK_FALSE(legend.layout(rest));
            CHECK(rest == c.area);
        }
        LineLegend lines;
        lines.addItem(c.text, 0);
        CHECK(lines.layout(font, c.position, c.area, c.minimum, 0) == Rect());
    }

    // Whatever the size, a legend that takes its strip takes it from the
    // rectangle: the rest stays inside it and never turns negative.
    for (LegendPosition position :
         {LegendPosition::top, LegendPosition::bottom, LegendPosition::left, LegendPosition::right}) {
        for (int width = 10; width <= 610; width += 50) {
            for (size_t length : {size_t(1), size_t(12), size_t(30), size_t(50)}) {
                CAPTURE(position);
                CAPTURE(width);
                CAPTURE(length);
                std::string text = std::string(wide).substr(0, length);
                Rect area(5, 7, 5 + width, 7 + 300);
                Legend legend(font, 120);
                legend.setPosition(position);
                legend.addItem(text.c_str(), 0);
                legend.addItem("second", 0);
                Rect rest = area;
                if (legend.layout(rest)) {
                    CHECK(rest.width() >= 0);
                    CHECK(rest.height() >= 0);
                    CHECK(rest.left >= area.left);
                    CHECK(rest.right <= area.right);
                    CHECK(rest.top >= area.top);
                    CHECK(rest.bottom <= area.bottom);
                }
                LineLegend lines;
                lines.addItem(text.c_str(), 0);
                Rect left = lines.layout(font, position, area, Point(100, 20), 0);
                if (left != Rect()) {
                    CHECK(left.width() >= 0);
                    CHECK(left.height() >= 0);
                    Rect box = lines.getBox();
                    CHECK(box.left >= area.left);
                    CHECK(box.right <= area.right);
                    CHECK(box.top >= area.top);
                    CHECK(box.bottom <= area.bottom);
                }
            }
        }
    }
    Legend hidden(font, 0);
    hidden.setPosition(LegendPosition::hidden);
    hidden.addItem("x", 0);
    Rect rest(0, 0, 400, 300);
    CHECK_FALSE(hidden.layout(rest));
    LineLegend lines;
    lines.addItem("x", 0);
    CHECK(lines.layout(font, LegendPosition::hidden, Rect(0, 0, 400, 300), Point(), 0) == Rect(0, 0, 400, 300));

    // Items go by text, the first of equal ones.
    Legend items(font, 0);
    items.addItem("a", 1);
    items.addItem("b", 2);
    items.addItem("a", 3);
    items.removeItem("a");
    items.removeItem("missing");
    CHECK(items.size() == 2);
    items.clear();
    CHECK(items.size() == 0);
}
