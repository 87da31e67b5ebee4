// Points and rectangles: message parameters with negative coordinates, the
// edge rules of intersection, union and containment, and the arithmetic.

#include "base/geometry.h"

#include <doctest/doctest.h>

#include <stdint.h>

namespace doctest {
template <>
struct StringMaker<Rect> {
    static String convert(const Rect& r) {
        return String("(") + toString(r.left) + ", " + toString(r.top) + ", " + toString(r.right) + ", " +
               toString(r.bottom) + ")";
    }
};
template <>
struct StringMaker<Point> {
    static String convert(const Point& p) { return String("(") + toString(p.x) + ", " + toString(p.y) + ")"; }
};
}  // namespace doctest

TEST_CASE("A point from a message parameter takes both halves as signed 16-bit numbers") {
    struct Case {
        intptr_t parameter;
        Point point;
    };
    const Case cases[] = {
        {0xFFFF0001, Point(1, -1)},
        {0x00050003, Point(3, 5)},
        {0x7FFF8000, Point(-32768, 32767)},
        {0, Point(0, 0)},
        // Bits above the low 32 (a sign-extended parameter) are ignored.
        {intptr_t(-1), Point(-1, -1)},
    };
    for (const Case& c : cases)
        CHECK(Point(c.parameter) == c.point);
}

TEST_CASE("Point arithmetic and row order") {
    Point a(1, 5);
    a += Point(2, -7);
    CHECK(a == Point(3, -2));
    CHECK(Point(1, 2) + Point(10, 20) == Point(11, 22));
    CHECK(Point(1, 9).max(Point(4, 2)) == Point(4, 9));
    // y decides first.
    CHECK(Point(9, 1) < Point(0, 2));
    CHECK(Point(1, 2) < Point(3, 2));
    CHECK_FALSE(Point(3, 2) < Point(3, 2));
    CHECK(Point(1, 2) != Point(1, 3));
    CHECK_FALSE(Point(1, 2) != Point(1, 2));
}

TEST_CASE("Rectangles from origin and size, and their size") {
    Rect r(Point(2, 3), Point(10, 20));
    CHECK(r == Rect(2, 3, 12, 23));
    CHECK(r.width() == 10);
    CHECK(r.height() == 20);
    CHECK(Rect(Point(4, 5)) == Rect(0, 0, 4, 5));
    CHECK(r.atOrigin() == Rect(0, 0, 10, 20));
    CHECK(Rect(3, 3, 3, 9).isEmpty());
    CHECK(Rect(3, 3, 4, 3).isEmpty());
    CHECK_FALSE(Rect(3, 3, 4, 4).isEmpty());
}

TEST_CASE("Inflate, deflate, offset and scale") {
    Rect r(10, 20, 30, 40);
    CHECK(Rect(r).inflate(Rect(1, 2, 3, 4)) == Rect(9, 18, 33, 44));
    CHECK(Rect(r).deflate(Rect(1, 2, 3, 4)) == Rect(11, 22, 27, 36));
    CHECK(Rect(r).offset(-5, 7) == Rect(5, 27, 25, 47));
    CHECK(r.scaled(Point(2, 3)) == Rect(20, 60, 60, 120));
}

TEST_CASE("The intersection is the common part, or all zero without one") {
    struct Case {
        Rect a;
        Rect b;
        Rect expected;
    };
    const Case cases[] = {
        // Touching edges share nothing: right and bottom are exclusive.
        {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), Rect(0, 0, 0, 0)},
        {Rect(0, 0, 10, 10), Rect(5, 5, 20, 20), Rect(5, 5, 10, 10)},
        {Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), Rect(2, 3, 4, 5)},
        {Rect(0, 0, 10, 10), Rect(0, 10, 10, 20), Rect(0, 0, 0, 0)},
        {Rect(5, 5, 6, 6), Rect(-10, -10, 100, 100), Rect(5, 5, 6, 6)},
    };
    for (const Case& c : cases) {
        CHECK(c.a.intersection(c.b) == c.expected);
        CHECK(c.b.intersection(c.a) == c.expected);
    }
}

TEST_CASE("The union holds both; an empty operand is ignored") {
    struct Case {
        Rect a;
        Rect b;
        Rect expected;
    };
    const Case cases[] = {
        {Rect(3, 3, 3, 9), Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)},
        {Rect(0, 0, 1, 1), Rect(3, 3, 3, 9), Rect(0, 0, 1, 1)},
        {Rect(0, 0, 2, 2), Rect(5, -1, 6, 1), Rect(0, -1, 6, 2)},
        {Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
        CHECK(Rect(c.a).unite(c.b) == c.expected);
}

TEST_CASE("Containment includes the left and top edges only") {
    Rect r(0, 0, 10, 10);
    CHECK(r.contains(Point(0, 0)));
    CHECK(r.contains(Point(9, 9)));
    CHECK_FALSE(r.contains(Point(10, 5)));
    CHECK_FALSE(r.contains(Point(5, 10)));
    CHECK_FALSE(r.contains(Point(-1, 5)));
}
