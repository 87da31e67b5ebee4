// The group box and titled pane arithmetic: title, content place, size
// negotiation and title buttons.

#include "gui/groupboxlayout.h"

#include <doctest/doctest.h>

TEST_CASE("The title is padded by 8 and 14 per visible button, at least 12 high; a title widget widens it") {
    CHECK(groupTitleSize(50, 11, 0) == Point(58, 12));
    CHECK(groupTitleSize(50, 13, 2) == Point(86, 13));
    Point withWidget = groupTitleWithWidget(Point(58, 12), Point(80, 16));
    CHECK(withWidget == Point(141, 16));
    CHECK(groupTitleWidgetRect(withWidget, Point(80, 16)) == Rect(8, 0, 88, 16));
    CHECK(groupTitleWidgetRect(Point(100, 20), Point(13, 13)) == Rect(8, 3, 21, 16));
}

TEST_CASE("The content sits below the title and top margin over the whole width, never negative in height") {
    CHECK(groupContentRect(Point(200, 100), 13, 6, 5) == Rect(0, 19, 200, 95));
    CHECK(groupContentRect(Point(200, 10), 13, 6, 5) == Rect(0, 19, 200, 19));
    CHECK(groupContentRect(Point(200, 100), 13, 0, 0) == Rect(0, 13, 200, 100));
}

TEST_CASE("Offers and answers of the size negotiation") {
    struct OfferCase {
        int offered;
        int expected;
    };
    const OfferCase offers[] = {{100, 76}, {10, 0}, {16384, 16384}, {0, 0}, {-1, -1}};
    for (const OfferCase& item : offers) {
        INFO("offered " << item.offered);
        CHECK(groupContentOffer(item.offered, 13, 6, 5) == item.expected);
    }

    struct Case {
        const char* name;
        Point offered;
        bool visible;
        Point content;
        Point expected;
    };
    const Point title(58, 13);
    const Case cases[] = {
        {"content below the title", Point(-1, -1), true, Point(120, 40), Point(120, 64)},
        {"never narrower than offered", Point(300, 200), true, Point(120, 40), Point(300, 64)},
        {"at least the title's width", Point(-1, -1), true, Point(30, 40), Point(58, 64)},
        {"hidden content: the title alone", Point(-1, -1), false, Point(120, 40), Point(66, 13)},
        {"hidden content within an offer", Point(100, 50), false, Point(120, 40), Point(100, 26)},
        {"content of no height counts as none", Point(-1, -1), true, Point(120, 0), Point(66, 13)},
        {"capped at 16384", Point(-1, -1), true, Point(20000, 20000), Point(16384, 16384)},
    };
    for (const Case& item : cases) {
        INFO(item.name);
        CHECK(groupPreferredSize(title, 11, item.offered, item.visible, item.content) == item.expected);
    }
}

TEST_CASE("Title buttons sit 14 pixels apart from 21 pixels inside the right edge, 6 above the line") {
    CHECK(groupTitleButtonRect(200, 6, 0) == Rect(179, 0, 191, 12));
    CHECK(groupTitleButtonRect(200, 6, 1) == Rect(165, 0, 177, 12));
}
