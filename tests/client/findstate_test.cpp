// The find bar's matching of search texts, with and without case.

#include "client/framework/findstate.h"

#include "base/enum.h"

#include <doctest/doctest.h>

TEST_CASE("Find: search texts match inside longer texts, with and without case") {
    struct Case {
        const char* what;
        const char* text;
        bool caseSensitive;
        bool expected;
    } cases[] = {
        {"ROUTER", "core router 7", false, true},
        {"ROUTER", "core router 7", true, false},
        {"router", "core router 7", true, true},
        {"r 7", "core router 7", false, true},
        {"longer than text", "short", false, false},
        {"longer than text", "short", true, false},
        {"short", "short", false, true},
        {"", "anything", false, true},
        {"", "", true, true},
        {"x", "", false, false},
        // Only ASCII letters fold: the bytes of other letters must be equal.
        {"\xc3\x84", "\xc3\xa4rger", false, false},
        {"\xc3\xa4R", "\xc3\xa4rger", false, true},
        {"10.0.0.1", "gw 10.0.0.12", false, true},
        {"[", "a[b", false, true},
    };
    for (const Case& entry : cases) {
        CAPTURE(entry.what);
        CAPTURE(entry.text);
        FindState state;
        state.what = entry.what;
        state.caseSensitive = entry.caseSensitive;
        CHECK(matches(state, entry.text) == entry.expected);
    }
}

TEST_CASE("Find: the status names keep their width while empty") {
    IEnum* names = findStatusNames();
    CHECK(names->nameOf(uint32_t(FindStatus::none)) == "               ");
    CHECK(names->nameOf(uint32_t(FindStatus::searching)) == "searching...");
    CHECK(names->nameOf(uint32_t(FindStatus::notFound)) == "not found");
    FindState state;
    CHECK(state.findInLabels);
    CHECK_FALSE(state.findInTooltips);
    CHECK_FALSE(state.closed);
}
