// Packed versions: parsing, the texts, their order, and the rejection of
// numbers that do not fit their byte and of signs.

#include "base/version.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>

namespace {

uint32_t packed(unsigned major, unsigned minor, char kind, unsigned number) {
    return major << 24 | minor << 16 | unsigned(uint8_t(kind)) << 8 | number;
}

}  // namespace

TEST_CASE("versions parse into their packed form and back") {
    struct Case {
        const char* text;
        uint32_t version;
        const char* formatted;  // null: the same text
    } cases[] = {
        {"2.7", packed(2, 7, 'f', 0), nullptr},
        {"2.7.3", packed(2, 7, 'f', 3), nullptr},
        {"2.7beta2", packed(2, 7, 'b', 2), nullptr},
        {"2.7rc", packed(2, 7, 'c', 0), nullptr},
        {"2.7alpha1", packed(2, 7, 'a', 1), nullptr},
        {"2.7test", packed(2, 7, 'f', 0x80), "2.7.128"},
        {"2.7.3test", packed(2, 7, 'f', 0x83), "2.7.131"},
        {"2.7final", packed(2, 7, 'f', 0), "2.7"},
        {"2.7final4", packed(2, 7, 'f', 4), "2.7.4"},
        {"2.7.3beta", packed(2, 7, 'b', 3), "2.7beta3"},
        {"0.0", packed(0, 0, 'f', 0), nullptr},
        {"255.255.255", packed(255, 255, 'f', 255), nullptr},
        {"10.02", packed(10, 2, 'f', 0), "10.2"},
        {" 3. 4", packed(3, 4, 'f', 0), "3.4"},  // white space before a number, as strtol reads
        {".7", packed(0, 7, 'f', 0), "0.7"},     // the major number may be empty
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(parseVersion(c.text) == c.version);
        CHECK(text(formatVersion(c.version)) == (c.formatted ? c.formatted : c.text));
    }
    CHECK(parseVersion("2.7") == 2u * 0x1000000 + 7u * 0x10000 + 0x66u * 0x100);
}

TEST_CASE("texts that are no version give 0") {
    const char* bad[] = {
        "2", "2.", "2.x", "2.7beta2x", "2.7.3beta2", "2.7testx", "2.7gamma", "2.7.", "2.7.x", "", "x.7",
        "2.7beta 2x", "2.7 ", "2.7rc-1",
        // Numbers above 255 would run into the next byte.
        "256.0", "1.256", "1.2.256", "1.2beta256", "4294967297.1", "1.99999999999999999999",
        // Signs are no part of a version.
        "-1.2", "+1.2", "1.-2", "1.+2", "1.2.-3", "1.2beta-1", "1.2beta+1",
    };
    for (const char* b : bad) {
        CAPTURE(b);
        CHECK(parseVersion(b) == 0);
    }
    CHECK(parseVersion(nullptr) == 0);
}

TEST_CASE("packed versions order the stages of one release") {
    const char* ascending[] = {"1.9.9",  "2.7alpha1", "2.7alpha2", "2.7beta1", "2.7rc1",
                               "2.7rc2", "2.7",       "2.7.1",     "2.8",      "10.0"};
    for (size_t i = 1; i < sizeof ascending / sizeof ascending[0]; ++i) {
        CAPTURE(ascending[i]);
        CHECK(parseVersion(ascending[i - 1]) < parseVersion(ascending[i]));
    }
}

TEST_CASE("kinds outside the four stages show without a suffix") {
    CHECK(text(formatVersion(packed(1, 2, 'x', 3))) == "1.23");
    CHECK(text(formatVersion(packed(1, 2, 'x', 0))) == "1.2");
}
