// The spin button's cells: equal stacked parts of a fixed-size picture.

#include "gui/spincells.h"

#include <doctest/doctest.h>

namespace {

vector<bool> cells(std::initializer_list<bool> values) {
    vector<bool> result;
    for (bool value : values)
        result.push_back(value);
    return result;
}

}  // namespace

TEST_CASE("A point selects the cell stacked at its height; outside, past the cells or on a disabled cell none") {
    struct Case {
        const char* name;
        Point size;
        vector<bool> enabled;
        Point point;
        int expected;
    };
    const Case cases[] = {
        {"top of two", Point(15, 20), cells({true, true}), Point(5, 0), 0},
        {"last row of the first", Point(15, 20), cells({true, true}), Point(5, 9), 0},
        {"first row of the second", Point(15, 20), cells({true, true}), Point(5, 10), 1},
        {"bottom row", Point(15, 20), cells({true, true}), Point(14, 19), 1},
        {"right of the button", Point(15, 20), cells({true, true}), Point(15, 5), -1},
        {"below the button", Point(15, 20), cells({true, true}), Point(5, 20), -1},
        {"left of the button", Point(15, 20), cells({true, true}), Point(-1, 5), -1},
        {"disabled cell", Point(15, 20), cells({true, false}), Point(5, 15), -1},
        {"single cell", Point(15, 20), cells({true}), Point(7, 19), 0},
        {"rest of an uneven division", Point(15, 20), cells({true, true, true}), Point(5, 19), -1},
        {"no cells", Point(15, 20), cells({}), Point(5, 5), -1},
    };
    for (const Case& item : cases) {
        INFO(item.name);
        CHECK(spinCellAt(item.size, item.enabled, item.point) == item.expected);
    }
}

TEST_CASE("Cell rectangles of two cells share the line between them; one cell is the whole button") {
    CHECK(spinCellRect(Point(15, 20), 2, 0) == Rect(0, 0, 15, 11));
    CHECK(spinCellRect(Point(15, 20), 2, 1) == Rect(0, 9, 15, 20));
    CHECK(spinCellRect(Point(15, 30), 3, 2) == Rect(0, 19, 15, 30));
    CHECK(spinCellRect(Point(15, 20), 1, 0) == Rect(0, 0, 15, 20));
}
