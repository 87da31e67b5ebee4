#pragma once
// A colour in the platform's layout 0x00BBGGRR (red in the low byte), the
// value type of all drawing.

#include <stdint.h>

class Color {
public:
    // The system colour indexes that pure code names.
    enum SystemIndex { windowText = 8, grayText = 17 };

    Color() : value(0) {}
    // The user's current system colour of that index.
    explicit Color(int systemIndex);

    static Color fromValue(uint32_t value) {
        Color color;
        color.value = value;
        return color;
    }
    static Color fromRgb(unsigned red, unsigned green, unsigned blue) {
        return fromValue((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
    }

    uint32_t rgbValue() const { return value; }
    unsigned red() const { return value & 0xFF; }
    unsigned green() const { return value >> 8 & 0xFF; }
    unsigned blue() const { return value >> 16 & 0xFF; }

    // Each of red, green and blue times percent / 100, rounded half up and
    // kept within 0 to 255.
    Color scaled(int percent) const;

    friend bool operator==(const Color& a, const Color& b) { return a.value == b.value; }
    friend bool operator!=(const Color& a, const Color& b) { return a.value != b.value; }

private:
    uint32_t value;
};
