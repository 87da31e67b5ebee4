// Line feeds made into the pairs a multi-line edit breaks lines at.

#include "gui/linefeeds.h"

#include <doctest/doctest.h>

TEST_CASE("withCarriageReturns: a bare line feed gets a carriage return, a pair is left alone") {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"first\nsecond", "first\r\nsecond"},
        {"first\r\nsecond", "first\r\nsecond"},
        {"\n", "\r\n"},
        {"a\n\nb\r\n", "a\r\n\r\nb\r\n"},
        {"lone\rreturn", "lone\rreturn"},
    };
    for (const Case& item : cases) {
        CAPTURE(item.text);
        CHECK(withCarriageReturns(item.text) == string(item.shown));
    }
}
