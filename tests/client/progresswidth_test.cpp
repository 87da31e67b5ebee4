// The highlighted part of a progress bar.

#include "client/framework/progresswidth.h"

#include <doctest/doctest.h>

TEST_CASE("Progress bar: none at 0, the whole width from the maximum on, no overflow") {
    struct Case {
        uint32_t value, maximum;
        int width, bar;
    };
    const Case cases[] = {
        {0, 100, 200, 0},          {50, 100, 200, 100},         {100, 100, 200, 200},
        {150, 100, 200, 200},      {1, 0, 200, 0},              {1, 3, 200, 66},
        {0xFFFFFFFEu, 0xFFFFFFFFu, 1000, 999}, {2000000000u, 4000000000u, 30000, 15000}, {5, 10, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CAPTURE(c.maximum);
        CHECK(progressBarWidth(c.value, c.maximum, c.width) == c.bar);
    }
}
