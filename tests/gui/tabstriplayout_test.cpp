// The tab strip: rectangles, folding into "...", hit tests, stepping and
// the tabbed pane's preferred size.

#include "gui/tabstriplayout.h"

#include <doctest/doctest.h>

namespace {

// Every name 40 x 13: every tab 52 x 21; "..." 12 x 13: 24 x 21.
TabStripInput sameTabs(size_t count, int active, int clientWidth) {
    TabStripInput input;
    for (size_t i = 0; i < count; ++i) {
        input.nameExtents.push_back(Point(40, 13));
        input.shown.push_back(true);
    }
    input.active = active;
    input.ellipsisExtent = Point(12, 13);
    input.clientWidth = clientWidth;
    return input;
}

vector<bool> flags(std::initializer_list<bool> values) {
    vector<bool> result;
    for (bool value : values)
        result.push_back(value);
    return result;
}

}  // namespace

TEST_CASE("Tabs sit side by side from (2, 2), the active one 2 pixels larger, hidden ones take no room") {
    TabStripInput input = sameTabs(3, 1, 400);
    input.nameExtents[2] = Point(60, 13);
    TabStripLayout layout = layoutTabStrip(input);
    REQUIRE(layout.rects.size() == 3);
    CHECK_FALSE(layout.overflow);
    CHECK(layout.rects[0] == Rect(2, 2, 54, 23));
    CHECK(layout.rects[1] == Rect(52, 0, 108, 23));
    CHECK(layout.rects[2] == Rect(106, 2, 178, 23));
    CHECK(layout.firstShown == 0);
    CHECK(layout.lastShown == 2);

    input.shown[1] = false;
    input.active = 0;
    layout = layoutTabStrip(input);
    CHECK(layout.rects[0] == Rect(0, 0, 56, 23));
    CHECK(layout.rects[1].isEmpty());
    CHECK(layout.rects[1].origin() == Point(54, 2));
    CHECK(layout.rects[2] == Rect(54, 2, 126, 23));
}

TEST_CASE("A vertical strip stacks tabs at the widest width and never folds") {
    TabStripInput input = sameTabs(2, 0, 10);
    input.vertical = true;
    input.nameExtents[1] = Point(60, 13);
    TabStripLayout layout = layoutTabStrip(input);
    REQUIRE(layout.rects.size() == 2);
    CHECK_FALSE(layout.overflow);
    CHECK(layout.rects[0] == Rect(0, 0, 74, 25));
    CHECK(layout.rects[1] == Rect(2, 23, 74, 44));
    CHECK(tabStripExtent(layout, true) == Point(74, 46));
}

TEST_CASE("A narrow strip shows the tab before the active one first, as many as fit, then the \"...\" tab") {
    // Six tabs end at 54, 106, 158, 210, 262, 314; 150 wide leaves 126 for
    // tabs in front of the 24-pixel "..." tab.
    struct Case {
        int active;
        int first;
        int last;
        Rect firstRect;
        Rect ellipsis;
    };
    const Case cases[] = {
        {-1, 0, 1, Rect(2, 2, 54, 23), Rect(106, 2, 130, 23)},
        {0, 0, 1, Rect(0, 0, 56, 23), Rect(106, 2, 130, 23)},
        {3, 2, 3, Rect(2, 2, 54, 23), Rect(106, 2, 130, 23)},
        // At the end: the earlier tab would not fit as well.
        {5, 4, 5, Rect(2, 2, 54, 23), Rect(106, 2, 130, 23)},
    };
    for (const Case& item : cases) {
        INFO("active " << item.active);
        TabStripLayout layout = layoutTabStrip(sameTabs(6, item.active, 150));
        REQUIRE(layout.overflow);
        REQUIRE(layout.rects.size() == 7);
        CHECK(layout.firstShown == item.first);
        CHECK(layout.lastShown == item.last);
        CHECK(layout.rects[item.first] == item.firstRect);
        CHECK(layout.rects.back() == item.ellipsis);
    }
    // Wide enough at the end: earlier tabs are taken back in.
    TabStripLayout wide = layoutTabStrip(sameTabs(6, 5, 250));
    REQUIRE(wide.overflow);
    CHECK(wide.firstShown == 2);
    CHECK(wide.lastShown == 5);
    CHECK(wide.rects[2] == Rect(2, 2, 54, 23));
    // Exactly as wide as the strip: no fold.
    CHECK_FALSE(layoutTabStrip(sameTabs(6, 5, 314)).overflow);
}

TEST_CASE("The hit test prefers the active tab, sees only shown tabs and answers the tab count for \"...\"") {
    TabStripLayout layout = layoutTabStrip(sameTabs(6, 3, 150));
    struct Case {
        Point point;
        int expected;
    };
    const Case cases[] = {
        {Point(20, 10), 2},
        // The active tab's widened edge lies over its neighbour.
        {Point(53, 10), 3},
        {Point(60, 1), 3},
        {Point(110, 10), 6},
        {Point(140, 10), -1},
        // A tab folded away left of the strip.
        {Point(-50, 10), -1},
        {Point(20, 30), -1},
    };
    for (const Case& item : cases) {
        INFO("x " << item.point.x << " y " << item.point.y);
        CHECK(tabAtPoint(layout, 6, 3, item.point) == item.expected);
    }
    TabStripLayout plain = layoutTabStrip(sameTabs(3, 0, 400));
    CHECK(tabAtPoint(plain, 3, 0, Point(60, 10)) == 1);
    CHECK(tabAtPoint(plain, 3, 0, Point(300, 10)) == -1);
}

TEST_CASE("Stepping reaches the next selectable tab cyclically, the active one last") {
    struct Case {
        const char* name;
        vector<bool> selectable;
        int active;
        bool forward;
        int expected;
    };
    const Case cases[] = {
        {"skips a disabled tab", flags({true, false, true, true}), 0, true, 2},
        {"backward wraps", flags({true, false, true, true}), 0, false, 3},
        {"forward wraps", flags({true, false, true, true}), 3, true, 0},
        {"from none forward", flags({false, true, true}), -1, true, 1},
        {"from none backward", flags({true, true, false}), -1, false, 1},
        {"only the active one", flags({false, true, false}), 1, true, 1},
        {"none selectable", flags({false, false}), 0, true, -1},
        {"no tabs", flags({}), -1, true, -1},
    };
    for (const Case& item : cases) {
        INFO(item.name);
        CHECK(nextSelectableTab(item.selectable, item.active, item.forward) == item.expected);
    }
}

TEST_CASE("The preferred size stacks strip and pages; a narrow offer asks for three tabs and \"...\"") {
    TabStripLayout unfolded = layoutTabStrip(sameTabs(6, 0, 16384));
    const Point ellipsis(12, 13);
    struct Case {
        const char* name;
        Point offered;
        Point expected;
    };
    // Pages 100 x 50, framed: 104 x 54. Strip 314 x 23; three tabs from the
    // enlarged active one: 158, + 4 + 24 = 186.
    const Case cases[] = {
        {"no offer", Point(-1, -1), Point(186, 77)},
        {"narrower than the second-to-last tab", Point(200, 300), Point(186, 77)},
        {"wide offer", Point(400, 300), Point(314, 77)},
        {"between the second-to-last tab and the strip", Point(300, 300), Point(314, 77)},
    };
    for (const Case& item : cases) {
        INFO(item.name);
        CHECK(tabbedPanePreferredSize(unfolded, ellipsis, false, item.offered, Point(100, 50)) == item.expected);
    }
    // Three tabs never fold in the answer.
    TabStripLayout three = layoutTabStrip(sameTabs(3, 0, 16384));
    CHECK(tabbedPanePreferredSize(three, ellipsis, false, Point(-1, -1), Point(10, 10)) == Point(158, 37));
    // What the pages are offered.
    CHECK(tabPagesOffer(Point(300, 200), Point(314, 23)) == Point(296, 173));
    CHECK(tabPagesOffer(Point(16384, 10), Point(314, 23)) == Point(16384, 0));
}
