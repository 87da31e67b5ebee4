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

TEST_CASE("Mnemonics: a caption without a mark gets the first free key, word starts first") {
    struct Case {
        const char* caption;
        const char* taken;
        const char* marked;
    };
    const Case cases[] = {
        {"Port", "", "&Port"},
        {"Poll Interval", "P", "Poll &Interval"},
        {"Poll Interval", "PI", "P&oll Interval"},
        {"Ok", "O", "O&k"},
        {"Ok", "OK", "Ok"},
        {"R&&D", "R", "R&&&D"},
        {"Port 2", "PORT", "Port &2"},
        // A mark of its own stays, taken even when it clashes.
        {"Pass&word", "W", "Pass&word"},
        {"(none)", "", "(&none)"},
        {"\xc3\xa9t\xc3\xa9 x", "", "\xc3\xa9t\xc3\xa9 &x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.caption);
        MnemonicKeys taken;
        for (const char* key = c.taken; *key; ++key)
            taken.add(uint32_t(*key));
        string marked = withFreeMnemonic(c.caption, taken);
        CHECK(std::string(marked.c_str(), marked.size()) == c.marked);
        uint32_t key = parseMnemonic(marked).key;
        if (key)
            CHECK(taken.has(key));
    }
    // One after the other, each caption of a window its own key.
    MnemonicKeys window;
    std::string shown;
    for (const char* caption : {"&Ok", "Cancel", "Apply", "Name", "Address", "Notes"}) {
        string marked = withFreeMnemonic(caption, window);
        shown += std::string(marked.c_str(), marked.size()) + " ";
    }
    CHECK(shown == "&Ok &Cancel &Apply &Name A&ddress No&tes ");
}
