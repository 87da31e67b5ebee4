// Number texts: strict reading (no sign, no trailing garbage, no
// wrapping), the texts that used to come from the C runtime ("%.3G",
// strtoul), fixed-point decimals and ranges. These run in both builds, so
// they pin the same text everywhere.

#include "base/numbertext.h"

#include <doctest/doctest.h>

#include <float.h>
#include <math.h>
#include <stdint.h>

TEST_CASE("whole-text unsigned reading") {
    struct Case {
        const char* text;
        unsigned base;
        bool valid;
        uint32_t value;
    } cases[] = {
        {"0", 10, true, 0},
        {"4294967295", 10, true, 0xFFFFFFFFu},
        {"4294967296", 10, false, 0},  // strtoul would give a 64-bit value to be cut to 0
        {"99999999999999999999999", 10, false, 0},
        {"-5", 10, false, 0},  // strtoul wraps it to 4294967291
        {"+5", 10, false, 0},
        {" 5", 10, false, 0},
        {"5 ", 10, false, 0},
        {"12abc", 10, false, 0},
        {"", 10, false, 0},
        {"ff", 16, true, 255},
        {"FF", 16, true, 255},
        {"0xff", 16, true, 255},
        {"0XfF", 16, true, 255},
        {"0x", 16, false, 0},  // strtoul reads the 0 and stops at the x
        {"0x1g", 16, false, 0},
        {"17", 8, true, 15},
        {"8", 8, false, 0},
        {"101", 2, true, 5},
        {"102", 2, false, 0},
        {"0x1f", 0, true, 31},
        {"017", 0, true, 15},
        {"08", 0, false, 0},
        {"10", 0, true, 10},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.base);
        uint32_t value = 77;
        CHECK(parseUnsigned32(c.text, c.base, value) == c.valid);
        CHECK(value == (c.valid ? c.value : 77u));
    }
}

TEST_CASE("scanning stops at the first non-digit and saturates") {
    string text("123abc");
    uint64_t value;
    bool overflow;
    CHECK(scanUnsigned(text.begin(), text.end(), 10, value, overflow) == text.begin() + 3);
    CHECK(value == 123);
    CHECK_FALSE(overflow);

    string huge("184467440737095516160");
    CHECK(scanUnsigned(huge.begin(), huge.end(), 10, value, overflow) == huge.end());
    CHECK(overflow);
    CHECK(value == UINT64_MAX);

    string none("x");
    CHECK(scanUnsigned(none.begin(), none.end(), 10, value, overflow) == none.begin());

    uint64_t big;
    CHECK(parseUnsigned64(string("18446744073709551615"), 10, big));
    CHECK(big == UINT64_MAX);
    CHECK_FALSE(parseUnsigned64(string("18446744073709551616"), 10, big));
}

TEST_CASE("signed reading") {
    int32_t value = 0;
    CHECK(parseSigned32(string("-2147483648"), value));
    CHECK(value == INT32_MIN);
    CHECK(parseSigned32(string("+2147483647"), value));
    CHECK(value == INT32_MAX);
    CHECK_FALSE(parseSigned32(string("2147483648"), value));
    CHECK_FALSE(parseSigned32(string("-2147483649"), value));
    CHECK_FALSE(parseSigned32(string("-"), value));
    CHECK_FALSE(parseSigned32(string("--1"), value));
    CHECK_FALSE(parseSigned32(string("1.0"), value));
}

TEST_CASE("numbers in a base") {
    CHECK(formatNumber(5, 2) == "101");
    CHECK(formatNumber(0, 2) == "");
    CHECK(formatNumber(0xFFFFFFFFu, 2) == string(32, '1'));
    CHECK(formatNumber(255, 16) == "ff");
    CHECK(formatNumber(8, 8) == "10");
    CHECK(formatNumber(4294967295u, 10) == "4294967295");
    CHECK(formatNumber(12, 7) == "12");
    for (uint32_t value : {0u, 7u, 10u, 99u, 100u, 1000000000u, 4294967295u}) {
        string text("x.");
        appendDecimal(text, value);
        CHECK(text == "x." + u64ToString(value));
    }
    CHECK(intToString(INT32_MIN) == "-2147483648");
    CHECK(u64ToString(UINT64_MAX) == "18446744073709551615");
}

TEST_CASE("general format like %G, the same in every build") {
    struct Case {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {1.5, 3, "1.5"},
        {1234.5, 3, "1.23E+03"},
        {999.5, 3, "1E+03"},
        {0.0001, 3, "0.0001"},
        {0.00001234, 3, "1.23E-05"},
        {100, 3, "100"},
        {123456, 6, "123456"},
        {1234567, 6, "1.23457E+06"},
        {-2.5, 3, "-2.5"},
        {1e100, 3, "1E+100"},
        {0.1, 1, "0.1"},
        {7, 0, "7"},  // precision 0 counts as 1
        {0, 3, "0"},
        {2.0 / 3.0, 3, "0.667"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CHECK(formatGeneral(c.value, c.precision) == c.text);
    }
    CHECK(formatGeneral(INFINITY, 3) == "INF");
    CHECK(formatGeneral(-INFINITY, 3) == "-INF");
    CHECK(formatGeneral(NAN, 3) == "NAN");
}

TEST_CASE("values with metric prefixes") {
    struct Case {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {1500, 3, "1.5 K"},
        {0.002, 3, "2 m"},
        {0, 3, "0"},
        {999, 3, "999"},
        {1, 3, "1"},
        {-1500, 3, "-1.5 K"},
        {3e6, 3, "3 M"},
        {4.25e9, 3, "4.25 G"},
        {5e12, 3, "5 T"},
        // Beyond the prefixes: the exponent alone, never a prefix on it.
        {2e15, 3, "2E+15"},
        {1e300, 3, "1E+300"},
        {-8e287, 3, "-8E+287"},
        {5e-8, 3, "5E-08"},
        {1e-7, 3, "0.0001 m"},
        // Rounded up to 1000 of a prefix: the next prefix.
        {999.96, 3, "1 K"},
        {0.99996, 3, "1"},
        {999999, 3, "1 M"},
        {999.96e9, 3, "1 T"},
        {1234.5678, 6, "1.23457 K"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CHECK(formatSiValue(c.value, c.digits) == c.text);
    }
    CHECK(formatSiValue(DBL_MAX, 3) == "");
    CHECK(formatSiValue(INFINITY, 3) == "INF");
    CHECK(formatSiValue(-INFINITY, 3) == "-INF");
}

TEST_CASE("fixed-point decimals") {
    struct Case {
        int64_t value;
        uint32_t divisor;
        const char* text;
    } cases[] = {
        {12345, 100, "123.45"}, {-5, 100, "-0.05"},     {7, 100, "0.07"},      {-100, 100, "-1.00"},
        {5, 10, "0.5"},         {1, 1000, "0.001"},     {42, 1, "42"},         {42, 0, "42"},
        {1, 60, "0.02"},        {59, 60, "0.99"},       {61, 60, "1.02"},      {-30, 60, "-0.50"},
        {INT32_MIN, 100, "-21474836.48"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CAPTURE(c.divisor);
        CHECK(formatFixedPoint(c.value, c.divisor) == c.text);
    }
}

TEST_CASE("reading fixed-point decimals") {
    struct Case {
        const char* text;
        uint32_t divisor;
        bool valid;
        int32_t value;
    } cases[] = {
        {"1.5", 100, true, 150},
        {"1.234", 100, true, 123},  // further digits are ignored
        {"-0.5", 100, true, -50},
        {"-1.05", 100, true, -105},
        {".5", 100, true, 50},
        {"5.", 100, true, 500},
        {"1,5", 100, false, 0},
        {"1.5x", 100, false, 0},
        {"", 100, false, 0},
        {"-", 100, false, 0},
        {".", 100, false, 0},
        {"1.5", 1, false, 0},  // no fraction without a divisor
        {"21474836.47", 100, true, INT32_MAX},
        {"21474836.48", 100, false, 0},
        {"-21474836.48", 100, true, INT32_MIN},
        {"99999999999", 10, false, 0},
        {"0.02", 60, true, 1},
        {"0.5", 60, true, 30},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        int32_t value = 77;
        CHECK(parseFixedPoint(c.text, c.divisor, value) == c.valid);
        CHECK(value == (c.valid ? c.value : 77));
    }
}

TEST_CASE("decimal places past what 32 bits can divide by") {
    CHECK(formatDecimalPlaces(5, 12) == "0.000000000005");
    CHECK(formatDecimalPlaces(-1234, 2) == "-12.34");
    CHECK(formatDecimalPlaces(4294967295, 10) == "0.4294967295");
    CHECK(formatDecimalPlaces(1, 1000000).size() == 42);  // capped at 40 places
}

TEST_CASE("number ranges and ids") {
    CHECK(formatNumberRange(5, 5, 10) == "5");
    CHECK(formatNumberRange(10, 255, 16) == "a-ff");
    CHECK(formatNumberRange(3, 7, 10) == "3-7");
    uint32_t low = 0, high = 0;
    CHECK(parseNumberRange("3-7", 10, low, high));
    CHECK((low == 3 && high == 7));
    CHECK(parseNumberRange("9", 10, low, high));
    CHECK((low == 9 && high == 9));
    CHECK_FALSE(parseNumberRange("3-", 10, low, high));
    CHECK_FALSE(parseNumberRange("-3", 10, low, high));
    CHECK_FALSE(parseNumberRange("3-4-5", 10, low, high));
    CHECK_FALSE(parseNumberRange("3 -4", 10, low, high));

    CHECK(idToString(0xFFFFFFFFu) == "badid");
    CHECK(idToString(12) == "12");
    uint32_t id = 0;
    CHECK(parseId("badid", id));
    CHECK(id == 0xFFFFFFFFu);
    CHECK_FALSE(parseId("x", id));
    CHECK_FALSE(parseId("12abc", id));
    CHECK_FALSE(parseId("-1", id));
}
