#pragma once
// Points and rectangles of drawing and layout, in signed 32-bit units.
// Rectangles exclude their right and bottom edges.

#include <stdint.h>

struct Point {
    int32_t x;
    int32_t y;

    Point() : x(0), y(0) {}
    Point(int32_t x, int32_t y) : x(x), y(y) {}
    // From a window message parameter: x in the low 16 bits, y in the next
    // 16, each signed (screen positions left of or above the origin are
    // negative).
    explicit Point(intptr_t messageParameter);

    Point& operator+=(const Point& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    // Component-wise maximum.
    Point max(const Point& other) const { return Point(x > other.x ? x : other.x, y > other.y ? y : other.y); }
};

inline Point operator+(const Point& a, const Point& b) {
    return Point(a.x + b.x, a.y + b.y);
}
inline bool operator==(const Point& a, const Point& b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const Point& a, const Point& b) {
    return a.x != b.x || a.y != b.y;
}
// Row order: y first, then x.
inline bool operator<(const Point& a, const Point& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    Rect() : left(0), top(0), right(0), bottom(0) {}
    Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : left(left), top(top), right(right), bottom(bottom) {}
    // From an origin and a size.
    Rect(const Point& origin, const Point& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}
    // Of the size at (0, 0).
    explicit Rect(const Point& size) : left(0), top(0), right(size.x), bottom(size.y) {}

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    Point origin() const { return Point(left, top); }
    Point size() const { return Point(width(), height()); }
    // Without area: a width or height of 0 (or less, which only a
    // hand-made rectangle has).
    bool isEmpty() const { return width() <= 0 || height() <= 0; }

    // The same size at (0, 0).
    Rect atOrigin() const { return Rect(0, 0, width(), height()); }
    // Grows each edge outward by the amount in the same field.
    Rect& inflate(const Rect& amounts);
    // Moves each edge inward by the amount in the same field.
    Rect& deflate(const Rect& amounts);
    Rect& offset(int32_t dx, int32_t dy);
    // Left and right times factors.x, top and bottom times factors.y.
    Rect scaled(const Point& factors) const;
    // The common part; all four edges 0 when there is none.
    Rect intersection(const Rect& other) const;
    // Becomes the smallest rectangle holding both; an empty operand is
    // ignored (an empty one is replaced by the other).
    Rect& unite(const Rect& other);
    bool contains(const Point& point) const {
        return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
    }
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}
