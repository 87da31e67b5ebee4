// The status bar's fields: frames side by side, the last to the right edge,
// hit tests for double clicks and tooltips, and progress widths.

#include "gui/statusbarlayout.h"

#include <doctest/doctest.h>

#include <stdint.h>

namespace {

vector<uint32_t> widths(std::initializer_list<uint32_t> values) {
    vector<uint32_t> result;
    for (uint32_t value : values)
        result.push_back(value);
    return result;
}

}  // namespace

TEST_CASE("Fields are framed side by side with 2 pixels between them and the last reaches the right edge") {
    // Unit 10: a field of 6 characters spans 66 pixels, its frame 64.
    vector<Rect> frames = statusFieldFrames(widths({6, 3, 4}), 10, Point(300, 20));
    REQUIRE(frames.size() == 3);
    CHECK(frames[0] == Rect(1, 1, 65, 19));
    CHECK(frames[1] == Rect(67, 1, 101, 19));
    CHECK(frames[2] == Rect(103, 1, 299, 19));
    // A single field fills the bar less its one-pixel border.
    vector<Rect> single = statusFieldFrames(widths({6}), 10, Point(200, 20));
    REQUIRE(single.size() == 1);
    CHECK(single[0] == Rect(1, 1, 199, 19));
    CHECK(statusFieldFrames(vector<uint32_t>(), 10, Point(200, 20)).empty());
}

TEST_CASE("A double click hits a field inside its span, never on its first two pixels, its last, or the border rows") {
    const vector<uint32_t> fields = widths({6, 3});  // spans 0-66 and 66-102
    const Point bar(300, 20);
    struct Case {
        Point point;
        int expected;
    };
    const Case cases[] = {
        {Point(1, 10), -1},   {Point(2, 10), 0},   {Point(64, 10), 0},  {Point(65, 10), -1},
        {Point(66, 10), -1},  {Point(67, 10), -1}, {Point(68, 10), 1},  {Point(100, 10), 1},
        {Point(101, 10), -1}, {Point(150, 10), -1}, {Point(30, 1), -1},  {Point(30, 2), 0},
        {Point(30, 18), 0},   {Point(30, 19), -1},
    };
    for (const Case& item : cases) {
        INFO("x " << item.point.x << " y " << item.point.y);
        CHECK(statusFieldAtPoint(fields, 10, bar, item.point) == item.expected);
    }
}

TEST_CASE("A tooltip is asked of the last field up to the bar's width, at any height") {
    const vector<uint32_t> fields = widths({6, 3});
    struct Case {
        Point point;
        int expected;
    };
    const Case cases[] = {
        {Point(1, 10), -1}, {Point(2, 0), 0},     {Point(63, 10), 0},   {Point(64, 10), -1},
        {Point(68, 30), 1}, {Point(297, 10), 1}, {Point(298, 10), -1},
    };
    for (const Case& item : cases) {
        INFO("x " << item.point.x << " y " << item.point.y);
        CHECK(statusTooltipFieldAt(fields, 10, 300, item.point) == item.expected);
    }
}

TEST_CASE("Progress widths are proportional, clamped to the frame, and a maximum of 0 draws no bar") {
    struct Case {
        int frame;
        uint32_t value;
        uint32_t maximum;
        int expected;
    };
    const Case cases[] = {
        {100, 0, 10, 0},
        {100, 5, 10, 50},
        {100, 10, 10, 100},
        // Beyond the maximum: the full frame, not more.
        {100, 25, 10, 100},
        // Nothing to divide by.
        {100, 5, 0, 0},
        // Large values do not overflow 32 bits.
        {1000, 0xFFFFFFFFu, 0xFFFFFFFFu, 1000},
        {1000, 0x80000000u, 0xFFFFFFFFu, 500},
        {-5, 5, 10, 0},
    };
    for (const Case& item : cases) {
        INFO(item.frame << " " << item.value << "/" << item.maximum);
        CHECK(statusProgressWidth(item.frame, item.value, item.maximum) == item.expected);
    }
}
