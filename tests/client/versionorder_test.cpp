// The order of version texts, by which an update to an older version or
// older plug-ins are told apart from newer ones.

#include "client/shell/versionorder.h"

#include <doctest/doctest.h>

TEST_CASE("version order: numbers as numbers, the rest byte by byte, a start older than the whole") {
    struct Case {
        const char* older;
        const char* newer;
    };
    const Case cases[] = {
        {"7.9", "7.12"},
        {"7.12", "7.12.1"},
        {"6.49", "7.0"},
        {"1.2", "1.25"},
        {"0.1", "9.1.0-next"},
        {"7.012", "7.13"},
        {"6.49beta2", "6.49beta10"},
        {"6.49a", "6.49b"},
        {"", "0"},
        {"99999999999999999999", "100000000000000000000"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.older);
        CAPTURE(c.newer);
        CHECK(compareVersions(c.older, c.newer) < 0);
        CHECK(compareVersions(c.newer, c.older) > 0);
        CHECK(compareVersions(c.older, c.older) == 0);
    }
    // Leading zeros do not make a number larger.
    CHECK(compareVersions("7.012", "7.12") == 0);
}
