// Colours: the layout, scaling with rounding and limits, system colours.

#include "base/color.h"

#include <doctest/doctest.h>

TEST_CASE("A colour keeps red in the low byte") {
    Color c = Color::fromRgb(0x12, 0x34, 0x56);
    CHECK(c.rgbValue() == 0x563412u);
    CHECK(c.red() == 0x12);
    CHECK(c.green() == 0x34);
    CHECK(c.blue() == 0x56);
    CHECK(Color::fromValue(0x563412u) == c);
}

TEST_CASE("Scaling rounds half up and stays within 0 to 255") {
    struct Case {
        unsigned red, green, blue;
        int percent;
        unsigned scaledRed, scaledGreen, scaledBlue;
    };
    const Case cases[] = {
        {200, 100, 1, 150, 255, 150, 2},
        {200, 100, 1, 100, 200, 100, 1},
        {255, 3, 0, 50, 128, 2, 0},
        {10, 20, 30, 0, 0, 0, 0},
        {10, 20, 255, -50, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Color scaled = Color::fromRgb(c.red, c.green, c.blue).scaled(c.percent);
        CHECK(scaled.red() == c.scaledRed);
        CHECK(scaled.green() == c.scaledGreen);
        CHECK(scaled.blue() == c.scaledBlue);
        CHECK((scaled.rgbValue() >> 24) == 0);
    }
}

TEST_CASE("A system colour comes from the platform by index") {
    // Natively the classic scheme; under Wine the prefix's own, which keeps
    // text darker than grey text.
    Color text(Color::windowText);
    Color grey(Color::grayText);
    CHECK((text.rgbValue() >> 24) == 0);
    CHECK(text != grey);
}
