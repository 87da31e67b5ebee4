// Where tooltips go: next to the cursor, inside the work area less 5 pixels.

#include "gui/tooltipplacement.h"

#include <doctest/doctest.h>

namespace {

struct PlacementCase {
    const char* name;
    Point cursor;
    Point size;
    bool textCursor;
    Rect expected;
};

}  // namespace

TEST_CASE("A tooltip sits below right of the arrow, below the I-beam, and stays 5 pixels inside") {
    const Rect work(0, 0, 1280, 1000);
    const PlacementCase cases[] = {
        {"below right of the arrow", Point(100, 100), Point(80, 20), false, Rect(103, 116, 183, 136)},
        {"just below the I-beam", Point(100, 100), Point(80, 20), true, Rect(99, 104, 179, 124)},
        {"near the right edge it moves left", Point(1250, 100), Point(80, 20), false, Rect(1195, 116, 1275, 136)},
        {"near the bottom it moves up", Point(100, 990), Point(80, 20), false, Rect(103, 975, 183, 995)},
        {"wider than the area it starts at the margin", Point(100, 100), Point(1400, 20), false,
         Rect(5, 116, 1405, 136)},
        {"on a second monitor", Point(1900, 100), Point(80, 20), false, Rect(1903, 116, 1983, 136)},
    };
    for (const PlacementCase& item : cases) {
        INFO(item.name);
        Rect area = item.cursor.x >= 1280 ? Rect(1280, 0, 2560, 1000) : work;
        CHECK(tooltipRect(item.cursor, item.size, item.textCursor, area) == item.expected);
    }
}
