// Where a preview draws a picture: centred, scaled down by the smaller
// ratio when too large in either direction, never scaled up.
#include "client/views/picturefit.h"

#include <doctest/doctest.h>

TEST_CASE("picture fit: centred, scaled down by the smaller ratio, never up") {
    struct Case {
        Point picture;
        Rect area;
        Rect placed;
    };
    const Case cases[] = {
        {Point(1000, 500), Rect(0, 0, 200, 200), Rect(0, 50, 200, 150)},
        {Point(500, 1000), Rect(0, 0, 200, 200), Rect(50, 0, 150, 200)},
        {Point(100, 40), Rect(0, 0, 200, 200), Rect(50, 80, 150, 120)},
        {Point(200, 200), Rect(10, 20, 210, 220), Rect(10, 20, 210, 220)},
        // Too wide only: the width ratio decides.
        {Point(400, 100), Rect(0, 0, 200, 200), Rect(0, 75, 200, 125)},
        // Too high only.
        {Point(50, 400), Rect(0, 0, 200, 200), Rect(87, 0, 112, 200)},
        // A sliver keeps a pixel.
        {Point(30000, 1), Rect(0, 0, 200, 200), Rect(0, 99, 200, 100)},
        // Nothing to draw.
        {Point(0, 0), Rect(5, 5, 200, 200), Rect(5, 5, 5, 5)},
        {Point(100, 100), Rect(0, 0, 0, 0), Rect(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.picture.x);
        CAPTURE(c.picture.y);
        Rect placed = fitPicture(c.picture, c.area);
        CHECK(placed.left == c.placed.left);
        CHECK(placed.top == c.placed.top);
        CHECK(placed.right == c.placed.right);
        CHECK(placed.bottom == c.placed.bottom);
    }
}
