// The order of a sorted combo box.

#include "gui/comboorder.h"

#include <doctest/doctest.h>

TEST_CASE("Combo box order: signed bytes, capitals first, non-ASCII before ASCII, shorter first") {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"Gamma", "alpha", true},       {"alpha", "beta", true},   {"beta", "alpha", false},
        {"al", "alpha", true},          {"alpha", "al", false},    {"same", "same", false},
        {"\xc3\xa9t\xc3\xa9", "a", true}, {"z", "\xc3\xa9", false}, {"", "a", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.a);
        CAPTURE(c.b);
        CHECK(comboNameLess(c.a, c.b) == c.less);
    }
}

TEST_CASE("Combo box order: a new name goes before the first name not less than it") {
    vector<string> names;
    for (const char* name : {"Gamma", "alpha", "beta"})
        names.insert(names.begin() + comboInsertPosition(names, name), name);
    REQUIRE(names.size() == 3);
    CHECK(names[0] == "Gamma");
    CHECK(names[1] == "alpha");
    CHECK(names[2] == "beta");
    // Equal names: the new one goes first.
    CHECK(comboInsertPosition(names, "alpha") == 1);
    CHECK(comboInsertPosition(names, "zeta") == 3);
}
