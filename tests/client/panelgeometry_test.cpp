// The arithmetic of panel cells and the split pane: split rectangles for
// ordinary, extreme and hostile shares, splitter drags at the edges, the
// buttons a leaf offers, the title bar's layout as buttons are pushed out,
// and the split pane's bar.

#include "client/framework/panelgeometry.h"

#include <doctest/doctest.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>

namespace {

doctest::String show(const Rect& r) {
    char text[80];
    snprintf(text, sizeof text, "[%d,%d,%d,%d]", r.left, r.top, r.right, r.bottom);
    return text;
}

bool same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool noNegativeSize(const Rect& r) {
    return r.width() >= 0 && r.height() >= 0;
}

}  // namespace

TEST_CASE("a split cell gives its children their share around a 3-pixel splitter") {
    struct Case {
        Rect cell;
        uint32_t type;
        uint32_t share;
        Rect first, splitter, second;
    };
    const Case cases[] = {
        // 100 wide, half: b = 50, first 49 pixels, splitter 49..52, second 48.
        {Rect(0, 0, 100, 40), 0, 50000, Rect(0, 0, 49, 40), Rect(49, 0, 52, 40), Rect(52, 0, 100, 40)},
        // Stacked, offset cell, 30 %.
        {Rect(10, 20, 60, 220), 1, 30000, Rect(10, 20, 60, 79), Rect(10, 79, 60, 82), Rect(10, 82, 60, 220)},
        // b = L - 1 leaves the second under one pixel: the first takes all.
        {Rect(0, 0, 100, 10), 0, 99000, Rect(0, 0, 100, 10), Rect(100, 0, 100, 10), Rect(100, 0, 100, 10)},
        {Rect(0, 0, 100, 10), 0, 100000, Rect(0, 0, 100, 10), Rect(100, 0, 100, 10), Rect(100, 0, 100, 10)},
        // A share beyond the whole from the server is the whole.
        {Rect(0, 0, 100, 10), 0, 0xFFFFFFFFu, Rect(0, 0, 100, 10), Rect(100, 0, 100, 10), Rect(100, 0, 100, 10)},
        // Share 0: the first is empty, never negative.
        {Rect(0, 0, 100, 10), 0, 0, Rect(0, 0, 0, 10), Rect(0, 0, 2, 10), Rect(2, 0, 100, 10)},
        // A share of 1 % of 100 pixels: b = 1.
        {Rect(0, 0, 100, 10), 0, 1000, Rect(0, 0, 0, 10), Rect(0, 0, 3, 10), Rect(3, 0, 100, 10)},
        // Tiny and empty cells.
        {Rect(0, 0, 2, 10), 0, 50000, Rect(0, 0, 2, 10), Rect(2, 0, 2, 10), Rect(2, 0, 2, 10)},
        {Rect(5, 5, 5, 5), 1, 50000, Rect(5, 5, 5, 5), Rect(5, 5, 5, 5), Rect(5, 5, 5, 5)},
        // A reversed rectangle is treated as empty along the axis.
        {Rect(50, 0, 10, 10), 0, 50000, Rect(50, 0, 50, 10), Rect(50, 0, 50, 10), Rect(50, 0, 50, 10)},
        // Reversed across the axis: empty, never negative.
        {Rect(50, 0, 10, 10), 1, 50000, Rect(50, 0, 50, 4), Rect(50, 4, 50, 7), Rect(50, 7, 50, 10)},
        // Large extents do not overflow in the product.
        {Rect(0, 0, 2000000000, 10), 0, 99999, Rect(0, 0, 1999979999, 10), Rect(1999979999, 0, 1999980002, 10),
         Rect(1999980002, 0, 2000000000, 10)},
    };
    for (const Case& c : cases) {
        CAPTURE(show(c.cell));
        CAPTURE(c.share);
        SplitCellGeometry g = splitCellRects(c.cell, c.type, c.share);
        CHECK_MESSAGE(same(g.first, c.first), show(g.first));
        CHECK_MESSAGE(same(g.splitter, c.splitter), show(g.splitter));
        CHECK_MESSAGE(same(g.second, c.second), show(g.second));
    }
}

TEST_CASE("no share and no cell size gives a child a negative size") {
    const uint32_t shares[] = {0, 1, 2, 49999, 50000, 99998, 99999, 100000, 100001, 0x80000000u, 0xFFFFFFFFu};
    for (int length = -3; length <= 12; ++length) {
        for (uint32_t share : shares) {
            for (uint32_t type = 0; type < 2; ++type) {
                Rect cell = type ? Rect(0, 0, length - 4, length) : Rect(0, 0, length, length - 4);
                SplitCellGeometry g = splitCellRects(cell, type, share);
                CAPTURE(length);
                CAPTURE(share);
                CHECK(noNegativeSize(g.first));
                CHECK(noNegativeSize(g.splitter));
                CHECK(noNegativeSize(g.second));
            }
        }
    }
}

TEST_CASE("a splitter drag keeps 5 pixels on each side") {
    struct Case {
        int offset, length;
        uint32_t share;
    };
    const Case cases[] = {
        {50, 100, 50000}, {0, 100, 5000},   {-40, 100, 5000},   {4, 100, 5000},     {96, 100, 95000},
        {100, 100, 95000}, {5000, 200, 97500}, {33, 99, 33333}, {5, 8, 37500}, {7, 0, panelDefaultShare},
        {3, 4, 0},  // shorter than both margins: never a negative share
        {2000000000, 2100000000, 95238},
    };
    for (const Case& c : cases) {
        CAPTURE(c.offset);
        CAPTURE(c.length);
        CHECK(splitterDragShare(c.offset, c.length) == c.share);
    }
}

TEST_CASE("a child's length limit leaves room for the other child and the splitter") {
    CHECK(splitChildLimit(400, 100) == 297);
    CHECK(splitChildLimit(50, 100) == 0);
    CHECK(splitChildLimit(0, 100) == 0);
    CHECK(splitChildLimit(-1, 100) == -1);
    CHECK(splitChildLimit(16384, 100) == 16384);
    CHECK(splitChildLimit(16383, -5) == 16380);
}

TEST_CASE("a leaf offers the buttons its size, its content and its place allow") {
    const uint32_t all = 0xFF;
    const uint32_t inserts = 0x0F;
    const uint32_t splits = 0x30;
    const uint32_t close = 0xC0;  // the spacer and Close
    struct Case {
        int width, height;
        bool readOnly;
        uint32_t options;
        bool root;
        uint32_t mask;
    };
    const Case cases[] = {
        {200, 200, false, 0, false, all},
        {200, 200, false, panelDefaultOptions, false, inserts | close},
        {200, 200, false, panelEmptyOptions, false, splits | close},
        {200, 200, false, panelEmptyOptions, true, splits},
        {200, 200, false, 0, true, inserts | splits},
        {200, 200, true, 0, false, 0},
        // 30 wide: no left, right or horizontal split.
        {30, 200, false, 0, false, 0x04 | 0x08 | 0x20 | close},
        {33, 32, false, 0, false, 0x01 | 0x02 | 0x10 | close},
        {32, 32, false, 0, false, close},
        {32, 32, false, 0, true, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.width);
        CAPTURE(c.height);
        CAPTURE(c.options);
        CHECK(leafButtonMask(c.width, c.height, c.readOnly, c.options, c.root) == c.mask);
    }
}

TEST_CASE("the title bar places the title left and the buttons right") {
    Rect cell(0, 0, 300, 200);
    TitleBarGeometry bar = layoutTitleBar(cell, Point(40, 13), false, 0xFF);
    CHECK(same(bar.title, Rect(4, 0, 70, 17)));
    CHECK(bar.mask == 0xFF);
    // Seven pictures of 14 and the 4-pixel spacer: 102 pixels, the area 2 more.
    CHECK(same(bar.buttonArea, Rect(196, 0, 300, 17)));
    CHECK(same(bar.buttons[panelInsertLeft], Rect(198, 2, 211, 15)));
    CHECK(same(bar.buttons[panelSplitVertically], Rect(268, 2, 281, 15)));
    CHECK(bar.buttons[panelButtonSpacer].isEmpty());
    CHECK(same(bar.buttons[panelClose], Rect(286, 2, 299, 15)));
    CHECK(titleBarButtonAt(bar, Point(287, 5)) == panelClose);
    CHECK(titleBarButtonAt(bar, Point(284, 5)) == -1);  // the spacer
    CHECK(titleBarButtonAt(bar, Point(211, 5)) == -1);  // between two buttons
    CHECK(titleBarButtonAt(bar, Point(200, 15)) == -1);  // below the squares

    TitleBarGeometry readOnly = layoutTitleBar(cell, Point(40, 13), true, 0);
    CHECK(same(readOnly.title, Rect(4, 0, 54, 17)));
    CHECK(same(readOnly.buttonArea, Rect(298, 0, 300, 17)));

    // A button without picture is a gap of 4.
    TitleBarGeometry gaps = layoutTitleBar(cell, Point(40, 13), false, 0x81, 0x01);
    CHECK(same(gaps.buttonArea, Rect(280, 0, 300, 17)));
    CHECK(gaps.buttons[panelClose].isEmpty());
}

TEST_CASE("a long title pushes the buttons out in order, then disappears") {
    // All buttons take 104 pixels from the right edge of a 300-pixel cell;
    // the title ends at 4 + text + 26.
    struct Case {
        int textWidth;
        uint32_t mask;
        int titleRight;
    };
    const Case cases[] = {
        {166, 0xFF, 196},                     // just fits
        {167, 0xFE, 197},                     // Insert On Left goes
        {181, 0xFC, 211},                     // then Insert On Right
        {195, 0xF8, 225},                     // then Insert Above
        {209, 0xB0, 239},                     // then Insert Below with the spacer
        {227, 0xA0, 257},                     // then Split Horizontaly
        {241, 0x80, 271},                     // then Split Vertically
        {254, 0x80, 284},                     // Close alone still fits
        {255, 0x80, 4},                       // the title collapses
    };
    for (const Case& c : cases) {
        CAPTURE(c.textWidth);
        TitleBarGeometry bar = layoutTitleBar(Rect(0, 0, 300, 100), Point(c.textWidth, 13), false, 0xFF);
        CHECK(bar.mask == c.mask);
        CHECK(bar.title.right == c.titleRight);
        CHECK(bar.title.left == 4);
        CHECK(bar.title.width() >= 0);
    }
}

TEST_CASE("the split pane's bar lies around the share, clamped to 5 and 95 percent") {
    struct Case {
        Point size;
        bool sideBySide;
        double share;
        Rect first, bar, second;
    };
    const Case cases[] = {
        {Point(200, 50), true, 0.5, Rect(0, 0, 98, 50), Rect(98, 0, 101, 50), Rect(101, 0, 200, 50)},
        {Point(50, 200), false, 0.3, Rect(0, 0, 50, 58), Rect(0, 58, 50, 61), Rect(0, 61, 50, 200)},
        {Point(200, 50), true, 0.0, Rect(0, 0, 8, 50), Rect(8, 0, 11, 50), Rect(11, 0, 200, 50)},
        {Point(200, 50), true, 7.0, Rect(0, 0, 188, 50), Rect(188, 0, 191, 50), Rect(191, 0, 200, 50)},
        {Point(200, 50), true, -INFINITY, Rect(0, 0, 8, 50), Rect(8, 0, 11, 50), Rect(11, 0, 200, 50)},
        {Point(20, 50), true, 0.05, Rect(0, 0, 0, 50), Rect(0, 0, 2, 50), Rect(2, 0, 20, 50)},
        {Point(0, 0), true, 0.5, Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), Rect(0, 0, 0, 0)},
        {Point(-5, -9), false, 0.5, Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.share);
        SplitPaneGeometry g = splitPaneRects(c.size, c.sideBySide, c.share);
        CHECK_MESSAGE(same(g.first, c.first), show(g.first));
        CHECK_MESSAGE(same(g.bar, c.bar), show(g.bar));
        CHECK_MESSAGE(same(g.second, c.second), show(g.second));
    }
}

TEST_CASE("dragging and loading the split pane's share stay within 5 and 95 percent") {
    CHECK(splitPaneDragShare(100, 200, 0.5) == doctest::Approx(0.5));
    CHECK(splitPaneDragShare(-50, 200, 0.5) == doctest::Approx(0.05));
    CHECK(splitPaneDragShare(500, 200, 0.5) == doctest::Approx(0.95));
    CHECK(splitPaneDragShare(10, 0, 0.4) == doctest::Approx(0.4));
    CHECK(splitPaneSavedShare(30000) == doctest::Approx(0.3));
    CHECK(splitPaneSavedShare(0) == doctest::Approx(0.05));
    CHECK(splitPaneSavedShare(-70000) == doctest::Approx(0.05));
    CHECK(splitPaneSavedShare(99000) == doctest::Approx(0.95));
    CHECK(splitPaneSavedShare(INT64_MAX) == doctest::Approx(0.95));
    CHECK(splitPanePreferredSize(true, -1, -1) == Point(103, 50));
    CHECK(splitPanePreferredSize(false, 0, 0) == Point(50, 103));
    CHECK(splitPanePreferredSize(true, 400, 20) == Point(400, 50));
}

TEST_CASE("a split pane opens long enough that each part holds its child's own size at the share") {
    struct Case {
        bool sideBySide;
        double share;
        Point first;
        Point second;
        Point opening;
    };
    const Case cases[] = {
        // The children's sizes with the bar between them, where the share
        // gives each its own, else longer.
        {false, 0.55, Point(480, 240), Point(300, 200), Point(480, 445)},
        {true, 0.6, Point(480, 240), Point(300, 200), Point(804, 240)},
        // A wide row of controls beside a narrow picture at 50 %: twice the
        // controls, not the two summed (which gave the controls 411).
        {true, 0.5, Point(620, 300), Point(200, 120), Point(1244, 300)},
        {false, 0.6, Point(480, 240), Point(300, 200), Point(480, 501)},
        // A share beyond the bounds counts as the bound.
        {true, 0.0, Point(10, 10), Point(300, 10), Point(316, 50)},
        {true, 0.5, Point(10, 10), Point(0, 0), Point(103, 50)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.share);
        Point opening = splitPaneOpeningSize(c.sideBySide, c.share, c.first, c.second);
        CHECK(opening == c.opening);
        // Each part holds its child, and one pixel less does not.
        auto holds = [&](int length) {
            Point size = c.sideBySide ? Point(length, opening.y) : Point(opening.x, length);
            SplitPaneGeometry parts = splitPaneRects(size, c.sideBySide, c.share);
            return parts.first.size().max(c.first) == parts.first.size() &&
                   parts.second.size().max(c.second) == parts.second.size();
        };
        int length = c.sideBySide ? opening.x : opening.y;
        CHECK(holds(length));
        if (length > 103)
            CHECK_FALSE(holds(length - 1));
    }
}
