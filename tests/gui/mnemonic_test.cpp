// Captions with mnemonics: the marked key, the caption as shown and where
// the underline goes.

#include "gui/mnemonic.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("Mnemonics: the first & before a letter or digit marks the key; && is a plain &") {
    struct Case {
        const char* caption;
        const char* shown;
        size_t marked;
        char key;
    };
    const size_t none = string::npos;
    const Case cases[] = {
        {"&Connect", "Connect", 0, 'C'},
        {"Pass&word", "Password", 4, 'W'},
        {"Port &2", "Port 2", 5, '2'},
        {"R&&D", "R&D", none, 0},
        {"R&&D &net", "R&D net", 4, 'N'},
        {"&a &b", "a b", 0, 'A'},
        {"Trailing &", "Trailing &", none, 0},
        {"a & b", "a & b", none, 0},
        {"&\xc3\xa9t\xc3\xa9", "&\xc3\xa9t\xc3\xa9", none, 0},
        {"", "", none, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.caption);
        Mnemonic parsed = parseMnemonic(c.caption);
        CHECK(std::string(parsed.shown.c_str(), parsed.shown.size()) == c.shown);
        CHECK(parsed.marked == c.marked);
        CHECK(parsed.key == uint32_t(c.key));
    }
}
