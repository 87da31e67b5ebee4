// OID text forms and the decoding of table indexes: exact sizes, byte
// components, length prefixes, and nothing taken when a condition fails.

#include "net/oid.h"

#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <stdint.h>
#include <string.h>

#include <string>

namespace {

vector<uint32_t> oid(std::initializer_list<uint32_t> components) {
    return vector<uint32_t>(components);
}

}  // namespace

TEST_CASE("oid text forms") {
    CHECK(oidToString(oid({1, 3, 6, 1})) == ".1.3.6.1");
    CHECK(oidToString(vector<uint32_t>()) == "");
    CHECK(oidToDotted(oid({1, 3, 6, 1, 4294967295u})) == "1.3.6.1.4294967295");
    CHECK(oidToDotted(oid({0})) == "0");
    // From an arc on; none left is empty.
    CHECK(oidToDotted(oid({1, 3, 6, 1, 2, 1, 1, 5, 0}), 7) == "5.0");
    CHECK(oidToDotted(oid({1, 3}), 2) == "");
    CHECK(oidToDotted(oid({1, 3}), 9) == "");
    // Longer than any buffer a piece: 128 arcs of ten digits.
    vector<uint32_t> longest(128, 4294967295u);
    std::string expected = "4294967295";
    for (int i = 1; i < 128; ++i)
        expected += ".4294967295";
    CHECK(text(oidToDotted(longest)) == expected);
    CHECK(text(oidToString(longest)) == "." + expected);
}

TEST_CASE("oid whole-suffix indexes") {
    uint32_t number = 7;
    CHECK(oidIndexInt(oid({42}), number));
    CHECK(number == 42);
    CHECK_FALSE(oidIndexInt(oid({1, 2}), number));
    CHECK_FALSE(oidIndexInt(vector<uint32_t>(), number));
    CHECK(number == 42);

    uint32_t address = 0;
    REQUIRE(oidIndexIp(oid({192, 168, 1, 255}), address));
    uint8_t bytes[4];
    memcpy(bytes, &address, 4);
    CHECK(bytes[0] == 192);
    CHECK(bytes[3] == 255);
    CHECK_FALSE(oidIndexIp(oid({192, 168, 1, 256}), address));
    CHECK_FALSE(oidIndexIp(oid({192, 168, 1}), address));

    string text = "keep";
    CHECK(oidIndexFixedString(oid({'a', 'b'}), 2, text));
    CHECK(text == "ab");
    CHECK_FALSE(oidIndexFixedString(oid({'a', 'b', 'c'}), 2, text));
    CHECK_FALSE(oidIndexFixedString(oid({'a', 300}), 2, text));
    CHECK(text == "ab");

    CHECK(oidIndexString(oid({2, 'h', 'i', 9, 9}), text));
    CHECK(text == "hi");
    CHECK(oidIndexString(oid({0}), text));
    CHECK(text == "");
    text = "keep";
    CHECK_FALSE(oidIndexString(oid({3, 'h', 'i'}), text));  // length not below the count
    CHECK_FALSE(oidIndexString(oid({2, 'h', 256}), text));
    CHECK_FALSE(oidIndexString(vector<uint32_t>(), text));
    CHECK(text == "keep");

    vector<uint32_t> out;
    CHECK(oidIndexAll(oid({5, 6}), 2, out));
    CHECK(out == oid({5, 6}));
    CHECK_FALSE(oidIndexAll(oid({5, 6}), 3, out));

    out = oid({9});
    CHECK(oidIndexRest(oid({2, 7, 8}), out));
    CHECK(out == oid({7, 8}));
    out = oid({9});
    CHECK(oidIndexRest(oid({3, 7, 8}), out));
    CHECK(out == oid({9}));
    CHECK(oidIndexRest(vector<uint32_t>(), out));
    CHECK(out == oid({9}));
}

TEST_CASE("oid consuming indexes read a composite index in turn") {
    // ifIndex-like integer, an IP address, a length-prefixed string, the rest.
    vector<uint32_t> suffix = oid({17, 10, 0, 0, 1, 3, 'a', 'b', 'c', 99});
    vector<uint32_t> part;
    REQUIRE(oidTakeOne(suffix, part));
    CHECK(part == oid({17}));
    REQUIRE(oidTakeIp(suffix, part));
    CHECK(part == oid({10, 0, 0, 1}));
    REQUIRE(oidTakeLengthPrefixedBytes(suffix, part));
    CHECK(part == oid({3, 'a', 'b', 'c'}));
    CHECK(suffix == oid({99}));
    CHECK_FALSE(oidTake(suffix, 2, part));
    CHECK(part == oid({3, 'a', 'b', 'c'}));
    REQUIRE(oidTake(suffix, 1, part));
    CHECK(suffix.empty());
    CHECK_FALSE(oidTakeOne(suffix, part));
}

TEST_CASE("oid consuming indexes take nothing when they fail") {
    struct Case {
        const char* name;
        bool (*take)(vector<uint32_t>&, vector<uint32_t>&);
        vector<uint32_t> suffix;
    };
    Case cases[] = {
        {"ip with a component above 255", oidTakeIp, oid({10, 256, 0, 1, 5})},
        {"ip too short", oidTakeIp, oid({10, 0, 1})},
        {"length prefix not below the count", oidTakeLengthPrefixed, oid({3, 1, 2})},
        {"bytes above 255", oidTakeLengthPrefixedBytes, oid({2, 1, 999, 4})},
        {"empty", oidTakeLengthPrefixed, vector<uint32_t>()},
    };
    for (Case& test : cases) {
        CAPTURE(test.name);
        vector<uint32_t> before = test.suffix;
        vector<uint32_t> out = oid({42});
        CHECK_FALSE(test.take(test.suffix, out));
        CHECK(test.suffix == before);
        CHECK(out == oid({42}));
    }
    vector<uint32_t> suffix = oid({1, 2, 300});
    vector<uint32_t> out;
    CHECK_FALSE(oidTakeBytes(suffix, 3, out));
    CHECK(oidTakeBytes(suffix, 2, out));
    CHECK(out == oid({1, 2}));
    CHECK(suffix == oid({300}));
    suffix = oid({2, 1000, 2000, 3});
    CHECK(oidTakeLengthPrefixed(suffix, out));
    CHECK(out == oid({2, 1000, 2000}));
    CHECK(suffix == oid({3}));
}
