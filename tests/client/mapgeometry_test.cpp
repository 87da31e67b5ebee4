// The map's geometry read back from the paths it builds (cairo_copy_path):
// the zoom conversions, the eight outlines, link outlines, zigzags, arrow
// heads, shortening and the colour blends.

#include "client/maps/mapgeometry.h"

#include <cairo.h>
#include <doctest/doctest.h>
#include <math.h>

#include <string>
#include <vector>

namespace {

struct PathPoint {
    char kind;  // 'M' move, 'L' line, 'C' the end of a curve, 'Z' close
    double x;
    double y;
};

std::vector<PathPoint> pointsOf(const MapPath& path) {
    std::vector<PathPoint> points;
    cairo_path_t* data = path.get();
    if (!data)
        return points;
    for (int at = 0; at < data->num_data; at += data->data[at].header.length) {
        const cairo_path_data_t* item = &data->data[at];
        switch (item->header.type) {
        case CAIRO_PATH_MOVE_TO:
            // cairo repeats the start after a close.
            if (points.empty() || points.back().kind != 'Z')
                points.push_back({'M', item[1].point.x, item[1].point.y});
            break;
        case CAIRO_PATH_LINE_TO:
            points.push_back({'L', item[1].point.x, item[1].point.y});
            break;
        case CAIRO_PATH_CURVE_TO:
            points.push_back({'C', item[3].point.x, item[3].point.y});
            break;
        case CAIRO_PATH_CLOSE_PATH:
            points.push_back({'Z', 0, 0});
            break;
        }
    }
    return points;
}

// The move and line points of a polygon, in order, as "x,y x,y ...".
std::string polygonOf(const MapPath& path) {
    std::string text;
    char buffer[64];
    for (const PathPoint& point : pointsOf(path)) {
        if (point.kind == 'Z' || point.kind == 'C')
            continue;
        snprintf(buffer, sizeof buffer, "%s%g,%g", text.empty() ? "" : " ", point.x, point.y);
        text += buffer;
    }
    return text;
}

bool closeTo(double a, double b) {
    return fabs(a - b) <= 1.0 / 256;
}

}  // namespace

TEST_CASE("zoomed and unzoomed truncate, and a non-zero length never vanishes") {
    struct Case {
        int64_t value;
        int zoom;
        int zoomedValue;
        int unzoomedValue;
    } cases[] = {
        {3, 10, 1, 30}, {0, 10, 0, 0}, {150, 50, 75, 300}, {7, 100, 7, 7}, {9, 33, 2, 27}, {-3, 10, -1, -30},
        // Far outside the map: kept within 32 bits.
        {int64_t(1) << 40, 3200, 1 << 30, 1 << 30},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CAPTURE(c.zoom);
        CHECK(zoomed(c.value, c.zoom) == c.zoomedValue);
        CHECK(unzoomed(c.value, c.zoom) == c.unzoomedValue);
    }
    CHECK(zoomedDouble(3, 10) == doctest::Approx(0.3));
    CHECK(zoomed(Point(40, 1), 50) == Point(20, 1));
}

TEST_CASE("the eight outlines around a content, point by point") {
    struct Case {
        uint32_t shape;
        Point content;
        int zoom;
        const char* polygon;
    } cases[] = {
        // Diamond: full sizes plus 8.
        {uint32_t(NodeShape::diamond), Point(20, 10), 100, "-28,0 0,-18 28,0 0,18"},
        {uint32_t(NodeShape::diamond), Point(20, 10), 200, "-36,0 0,-26 36,0 0,26"},
        // Hexagon with side points: a = w/2 + 4, b = h/2 + 8, the points a/2 further out.
        {uint32_t(NodeShape::hexagonSides), Point(40, 20), 100, "-36,0 -24,-18 24,-18 36,0 24,18 -24,18"},
        // Hexagon with top and bottom points.
        {uint32_t(NodeShape::hexagonPoints), Point(40, 20), 100, "-28,-14 0,-21 28,-14 28,14 0,21 -28,14"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.shape);
        CHECK(polygonOf(makeShapePath(c.shape, c.content, c.zoom)) == c.polygon);
    }

    // Triangles: H = h + 10, s = H / 1.4, apex w above (below) the base line.
    std::vector<PathPoint> up = pointsOf(makeShapePath(uint32_t(NodeShape::triangleUp), Point(40, 20), 100));
    REQUIRE(up.size() == 4);
    double s = 30 / 1.4;
    CHECK(closeTo(up[0].x, -20 - s));
    CHECK(closeTo(up[0].y, 5 + 15));
    CHECK(closeTo(up[1].x, 0));
    CHECK(closeTo(up[1].y, 5 - 15 - 40));
    CHECK(closeTo(up[2].x, 20 + s));
    std::vector<PathPoint> down = pointsOf(makeShapePath(uint32_t(NodeShape::triangleDown), Point(40, 20), 100));
    REQUIRE(down.size() == 4);
    CHECK(closeTo(down[0].y, -5 - 15));
    CHECK(closeTo(down[1].y, 15 - 5 + 40));

    // The rounded rectangle starts its first quarter arc at (-a, r - b).
    std::vector<PathPoint> box = pointsOf(makeShapePath(uint32_t(NodeShape::rectangle), Point(40, 20), 100));
    REQUIRE(!box.empty());
    CHECK(box.front().kind == 'M');
    CHECK(closeTo(box.front().x, -27));
    CHECK(closeTo(box.front().y, -10));
    CHECK(pathBounds(makeShapePath(uint32_t(NodeShape::rectangle), Point(40, 20), 100)) == Rect(-28, -16, 28, 16));

    // The oval of a 40 x 20 content is a circle of radius 25.
    CHECK(pathBounds(makeShapePath(uint32_t(NodeShape::oval), Point(40, 20), 100)) == Rect(-26, -26, 26, 26));

    // Any other shape value: no path, so nothing drawn or hit.
    CHECK(!makeShapePath(8, Point(40, 20), 100));
    CHECK(pathBounds(makeShapePath(8, Point(40, 20), 100)) == Rect());
}

TEST_CASE("the cloud keeps its width to height at 2.5") {
    struct Case {
        Point content;
        double a;
        double r;
    } cases[] = {
        {Point(100, 10), 50, 20},   // ratio 10 above 2.5: r grows
        {Point(10, 100), 125, 50},  // ratio 0.1 below 2.5: a grows
        {Point(100, 0), 50, 20},    // no height: r starts at 0.1
    };
    for (const Case& c : cases) {
        CAPTURE(c.content.x);
        CAPTURE(c.content.y);
        std::vector<PathPoint> points = pointsOf(makeShapePath(uint32_t(NodeShape::cloud), c.content, 100));
        REQUIRE(!points.empty());
        // The first arc: centre (-a - r/2, 0), radius r, from pi/3.
        CHECK(closeTo(points[0].x, -c.a - c.r / 2 + c.r * 0.5));
        CHECK(closeTo(points[0].y, c.r * sin(M_PI / 3)));
        // Its leftmost point is the cloud's left edge.
        Rect bounds = pathBounds(makeShapePath(uint32_t(NodeShape::cloud), c.content, 100));
        CHECK(bounds.left == int(lround(-c.a - c.r / 2 - c.r)) - 1);
    }
}

TEST_CASE("link outlines, zigzags and arrow heads") {
    // The quadrilateral of a vertical link, 4 wide.
    CHECK(polygonOf(makeLineOutline(Point(10, 0), Point(10, 100), 4)) == "12,0 8,0 8,100 12,100");
    // A zero-length link still has finite points and bounds: the guarded
    // direction (0, 1) puts its outline across the point.
    MapPath still = makeLineOutline(Point(5, 5), Point(5, 5), 4);
    CHECK(polygonOf(still).rfind("3,5 7,5", 0) == 0);
    CHECK(polygonOf(still).find("nan") == std::string::npos);
    std::vector<PathPoint> zigzagAtRest = pointsOf(makeZigzagPath(Point(5, 5), Point(5, 5), 2));
    REQUIRE(zigzagAtRest.size() == 7);  // move, five lines, close
    // (-12, -4) lands truncated toward zero after its turn by atan's pi.
    CHECK(polygonOf(makeZigzagPath(Point(5, 5), Point(5, 5), 2)) == "5,5 -7,2 1,1 5,5 17,9 9,9");

    // A horizontal zigzag of 100, width 2 (s = 4): the local points
    // (0.65 L - 3s, 0.1 L - s), (0.35 L - s, -0.1 L - s), (L, 0),
    // (0.35 L + 3s, -0.1 L + s), (0.65 L + s, 0.1 L + s).
    CHECK(polygonOf(makeZigzagPath(Point(0, 0), Point(100, 0), 2)) == "0,0 53,6 31,-14 100,0 47,-6 69,14");
    // Turned by 90 degrees the same points come out rotated; each is
    // truncated toward zero after the rotation, so it may lie a pixel short.
    std::vector<PathPoint> turned = pointsOf(makeZigzagPath(Point(10, 20), Point(10, 120), 2));
    const double rotated[][2] = {{10, 20}, {4, 73}, {24, 51}, {10, 120}, {16, 67}, {-4, 89}};
    REQUIRE(turned.size() == 7);
    for (int at = 0; at < 6; ++at) {
        CAPTURE(at);
        CHECK(fabs(turned[size_t(at)].x - rotated[at][0]) <= 1);
        CHECK(fabs(turned[size_t(at)].y - rotated[at][1]) <= 1);
    }

    // The head at (10, 0) from (0, 0), size 8: the base centre 8 behind the
    // tip along the guarded direction (10, 1), the point 8 beyond.
    std::vector<PathPoint> head = pointsOf(makeArrowHead(Point(0, 0), Point(10, 0), 8));
    REQUIRE(head.size() == 4);
    CHECK(closeTo(head[0].x, 1.5));
    CHECK(closeTo(head[0].y, 3));
    CHECK(closeTo(head[1].x, 2.5));
    CHECK(closeTo(head[1].y, -5));
    CHECK(closeTo(head[2].x, 18));
    CHECK(closeTo(head[2].y, 1));
    // Size 0 counts as 1; the same points give a finite head through the
    // tip along the guarded direction (0, 1).
    CHECK(polygonOf(makeArrowHead(Point(3, 3), Point(3, 3), 0)) == "3,2 3,4");
}

TEST_CASE("shortening a segment and the colour blends") {
    struct Shorten {
        Point p;
        Point q;
        int d;
        Point expected;
    } cases[] = {
        {Point(0, 0), Point(100, 0), 60, Point(40, 0)},
        {Point(10, 10), Point(10, 110), 25, Point(10, 85)},
        {Point(0, 0), Point(30, 40), 60, Point(0, 0)},  // not longer than d
        {Point(0, 0), Point(0, 0), 5, Point(0, 0)},
        {Point(0, 0), Point(-30, -40), 10, Point(-24, -32)},
    };
    for (const Shorten& c : cases)
        CHECK(shortenTowards(c.p, c.q, c.d) == c.expected);

    struct Blend {
        uint32_t a;
        uint32_t b;
        int percent;
        uint32_t expected;
    } blends[] = {
        {0x000000, 0x0000FF, 50, 0x00007F},    // halfway to red, truncated
        {0x0000FF, 0x000000, 50, 0x000080},    // from red: 255 - 127
        {0x112233, 0x445566, 0, 0x112233},
        {0x112233, 0x445566, 100, 0x445566},
        {0x000000, 0xFFFFFF, 200, 0xFFFFFF},   // beyond 100: capped at 255
        {0xFF0000FF, 0x00FFFFFF, 50, 0x7F7FFF},  // the top byte is ignored
    };
    for (const Blend& c : blends) {
        CAPTURE(c.a);
        CHECK(blendColor(c.a, c.b, c.percent) == c.expected);
    }
    CHECK(lightenColor(0x000000) == 0x808080);
    CHECK(lightenColor(0x0000FF) == 0x8080FF);
}

TEST_CASE("a tiled background starts left of the scroll position") {
    // 100 x 50 tiles in a 250 x 120 window scrolled by (30, 0): columns at
    // -30, 70 and 170, rows at 0, 50 and 100.
    TileGrid grid = tileGrid(Point(250, 120), Point(100, 50), Point(30, 0));
    CHECK(grid.first == Point(-30, 0));
    CHECK(grid.columns == 3);
    CHECK(grid.rows == 3);
    CHECK(tileGrid(Point(250, 120), Point(0, 50), Point(30, 0)).columns == 0);
    TileGrid exact = tileGrid(Point(200, 100), Point(100, 50), Point(200, 100));
    CHECK(exact.first == Point(0, 0));
    CHECK(exact.columns == 2);
}
