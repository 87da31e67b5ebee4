// The window tracker's arithmetic: placement bytes, centring, cascading.

#include "gui/windowplacement.h"

#include <doctest/doctest.h>

TEST_CASE("A placement goes through 44 little-endian bytes and back; other lengths are refused") {
    WindowPlacementRecord record;
    record.flags = 2;
    record.showCommand = 1;
    record.minimizedPosition = Point(-1, -1);
    record.maximizedPosition = Point(-8, -30);
    record.normal = Rect(100, 120, 740, 600);
    string bytes = writeWindowPlacement(record);
    REQUIRE(bytes.size() == 44);
    CHECK(static_cast<unsigned char>(bytes[0]) == 44);
    CHECK(static_cast<unsigned char>(bytes[28]) == 100);
    WindowPlacementRecord back;
    REQUIRE(readWindowPlacement(bytes, back));
    CHECK(back.length == 44);
    CHECK(back.flags == 2);
    CHECK(back.showCommand == 1);
    CHECK(back.minimizedPosition == Point(-1, -1));
    CHECK(back.maximizedPosition == Point(-8, -30));
    CHECK(back.normal == Rect(100, 120, 740, 600));

    WindowPlacementRecord untouched;
    untouched.normal = Rect(1, 2, 3, 4);
    CHECK_FALSE(readWindowPlacement(string(bytes.data(), 43), untouched));
    CHECK_FALSE(readWindowPlacement(bytes + "x", untouched));
    CHECK_FALSE(readWindowPlacement(string(), untouched));
    CHECK(untouched.normal == Rect(1, 2, 3, 4));
}

TEST_CASE("A window without a stored place is centred, never left of or above the area") {
    CHECK(centredWindowRect(Point(400, 300), Rect(0, 0, 1280, 1024)) == Rect(440, 362, 840, 662));
    CHECK(centredWindowRect(Point(1500, 1100), Rect(0, 0, 1280, 1024)) == Rect(0, 0, 1500, 1100));
}

TEST_CASE("A window of a kind already at that place moves a caption lower and right, wrapping at the edges") {
    const Rect work(0, 0, 1280, 1024);
    struct Case {
        const char* name;
        Rect start;
        vector<Point> origins;
        Rect expected;
    };
    vector<Point> one;
    one.push_back(Point(100, 100));
    vector<Point> two = one;
    two.push_back(Point(119, 119));
    vector<Point> elsewhere;
    elsewhere.push_back(Point(300, 300));
    vector<Point> right;
    right.push_back(Point(900, 100));
    vector<Point> bottom;
    bottom.push_back(Point(100, 700));
    const Case cases[] = {
        {"free place", Rect(100, 100, 500, 400), vector<Point>(), Rect(100, 100, 500, 400)},
        {"another place taken", Rect(100, 100, 500, 400), elsewhere, Rect(100, 100, 500, 400)},
        {"one below", Rect(100, 100, 500, 400), one, Rect(119, 119, 519, 419)},
        {"two below", Rect(100, 100, 500, 400), two, Rect(138, 138, 538, 438)},
        {"past the right edge to x 0", Rect(900, 100, 1270, 400), right, Rect(0, 119, 370, 419)},
        {"past the bottom edge to y 0", Rect(100, 700, 500, 1020), bottom, Rect(119, 0, 519, 320)},
    };
    for (const Case& item : cases) {
        INFO(item.name);
        Rect rect = item.start;
        cascadeWindowRect(rect, item.origins, 19, work);
        CHECK(rect == item.expected);
    }
}
