#include "base/geometry.h"

namespace {

int32_t signed16(uint32_t bits) {
    bits &= 0xFFFF;
    return bits > 0x7FFF ? int32_t(bits) - 0x10000 : int32_t(bits);
}

}  // namespace

Point::Point(intptr_t messageParameter)
    : x(signed16(uint32_t(messageParameter))), y(signed16(uint32_t(messageParameter) >> 16)) {}

Rect& Rect::inflate(const Rect& amounts) {
    left -= amounts.left;
    top -= amounts.top;
    right += amounts.right;
    bottom += amounts.bottom;
    return *this;
}

Rect& Rect::deflate(const Rect& amounts) {
    left += amounts.left;
    top += amounts.top;
    right -= amounts.right;
    bottom -= amounts.bottom;
    return *this;
}

Rect& Rect::offset(int32_t dx, int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
}

Rect Rect::scaled(const Point& factors) const {
    return Rect(left * factors.x, top * factors.y, right * factors.x, bottom * factors.y);
}

Rect Rect::intersection(const Rect& other) const {
    Rect result(left > other.left ? left : other.left, top > other.top ? top : other.top,
                right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom);
    if (result.left >= result.right || result.top >= result.bottom)
        return Rect();
    return result;
}

Rect& Rect::unite(const Rect& other) {
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return *this = other;
    if (other.left < left)
        left = other.left;
    if (other.top < top)
        top = other.top;
    if (other.right > right)
        right = other.right;
    if (other.bottom > bottom)
        bottom = other.bottom;
    return *this;
}
