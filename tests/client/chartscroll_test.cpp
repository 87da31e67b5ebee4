// The chart pane's arithmetic: the zoom slider and its intervals, the
// interval presets and texts, stored intervals brought into range, and the
// scroll state that follows the newest data until scrolled back.

#include "client/charts/chartscroll.h"

#include <doctest/doctest.h>

#include <float.h>
#include <math.h>

TEST_CASE("The zoom slider runs logarithmically from 10 seconds to 1000 days, its end is all") {
    CHECK(intervalOfZoom(0) == doctest::Approx(10));
    CHECK(intervalOfZoom(100) == doctest::Approx(29393.9).epsilon(1e-5));
    CHECK(intervalOfZoom(199) == doctest::Approx(86400000 / pow(10, 6.936513742478893 / 200)));
    CHECK(intervalOfZoom(200) == 0);
    CHECK(intervalOfZoom(-5) == doctest::Approx(10));
    CHECK(chartIntervalText(intervalOfZoom(100)) == "08:09:53");
    struct Case {
        double seconds;
        int position;
    } cases[] = {{0, 200}, {DBL_MAX, 200}, {10, 0}, {3, 0}, {29393, 99}, {29394, 100}, {86400000, 199}, {1e12, 199}};
    for (const Case& one : cases) {
        CAPTURE(one.seconds);
        CHECK(zoomOfInterval(one.seconds) == one.position);
    }
    // Every preset lies on the slider and reads back as its text.
    REQUIRE(chartIntervalPresetCount == 28);
    for (size_t i = 0; i < chartIntervalPresetCount; ++i) {
        CAPTURE(chartIntervalPresets[i].text);
        CHECK(chartIntervalText(chartIntervalPresets[i].seconds) == chartIntervalPresets[i].text);
        int position = zoomOfInterval(chartIntervalPresets[i].seconds);
        CHECK(position >= 0);
        CHECK(position < 200);
    }
    CHECK(chartIntervalText(0) == "all");
}

TEST_CASE("A stored interval is brought to the nearest one the pane offers") {
    struct Case {
        double stored;
        double loaded;
    } cases[] = {{3600, 3600}, {3600.7, 3600}, {0, 0}, {-5, 0}, {NAN, 0}, {1e300, 86400000}, {INFINITY, 86400000},
                 {0.25, 1}};
    for (const Case& one : cases) {
        CAPTURE(one.stored);
        CHECK(clampChartInterval(one.stored) == one.loaded);
    }
}

TEST_CASE("Three days of data at 24 hours: the last day shown, a page back stops following, the end resumes it") {
    ChartScroll scroll;
    const double first = 1700000000, last = first + 3 * 86400;
    ChartRange window = scroll.recompute(ChartRange{first, last}, 86400, true);
    CHECK(window == ChartRange{last - 86400, last});
    CHECK(scroll.bar().shown);
    CHECK(scroll.bar().maximum == 259199);
    CHECK(scroll.bar().page == 86400);
    CHECK(scroll.isFollowing());

    CHECK(scroll.scrollBy(-86400) == -86400);
    CHECK_FALSE(scroll.isFollowing());
    window = scroll.recompute(ChartRange{first, last + 600}, 86400, true);
    CHECK(window == ChartRange{last - 2 * 86400, last - 86400});
    CHECK_FALSE(scroll.isFollowing());
    // Past the start: clamped.
    CHECK(scroll.scrollBy(-1e9) == -86400);
    CHECK(scroll.getPosition() == 0);
    CHECK(scroll.scrollBy(-1) == 0);
    CHECK(scroll.scrollBy(1e9) == 3 * 86400 + 600 - 86400);
    CHECK(scroll.isFollowing());
    window = scroll.recompute(ChartRange{first, last + 1200}, 86400, true);
    CHECK(window.high == last + 1200);
}

TEST_CASE("Nothing to scroll: less data than the interval, all, no data, or the scroll bar switched off") {
    ChartScroll scroll;
    const double first = 1700000000;
    ChartRange window = scroll.recompute(ChartRange{first, first + 600}, 3600, true);
    CHECK_FALSE(scroll.bar().shown);
    CHECK(window == ChartRange{first + 600 - 3600, first + 600});
    CHECK(scroll.scrollBy(-60) == 0);
    CHECK(scroll.recompute(ChartRange{first, first + 86400}, 0, true).isNone());
    CHECK_FALSE(scroll.bar().shown);
    CHECK(scroll.recompute(ChartRange{DBL_MAX, -DBL_MAX}, 3600, true).isNone());
    CHECK(scroll.recompute(noChartRange, 3600, true).isNone());
    CHECK_FALSE(scroll.bar().shown);
    scroll.recompute(ChartRange{first, first + 86400}, 3600, false);
    CHECK_FALSE(scroll.bar().shown);
    CHECK(scroll.getRange() == 86400);
}
