#include <doctest/doctest.h>

#include "base/widestring.h"

#include <string.h>

namespace {

size_t unitCount(const char16_t* text) {
    size_t count = 0;
    while (text[count])
        ++count;
    return count;
}

bool sameUnits(const char16_t* left, const char16_t* right) {
    size_t count = unitCount(left);
    return count == unitCount(right) && memcmp(left, right, count * sizeof(char16_t)) == 0;
}

}  // namespace

TEST_CASE("wideToUtf8") {
    struct Case {
        const char16_t* text;
        int length;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, -1, ""},
        {u"", -1, ""},
        {u"", 5, ""},  // the first unit is zero: empty whatever the length
        {u"abc", -1, "abc"},
        {u"abc", 2, "ab"},
        {u"abc", 0, ""},
        {u"\u00e9t\u00e9", -1, "\xc3\xa9t\xc3\xa9"},
        {u"\u20ac", -1, "\xe2\x82\xac"},
        {u"\U0001F600", -1, "\xf0\x9f\x98\x80"},  // a surrogate pair
    };
    for (const Case& c : cases) {
        CAPTURE(c.expected);
        string text = wideToUtf8(c.text, c.length);
        CHECK(text == c.expected);
        CHECK(text.size() == strlen(c.expected));
    }
}

TEST_CASE("utf8ToWide counts, converts and refuses a buffer that is too small") {
    string text("h\xc3\xa9\xf0\x9f\x98\x80");  // h, e acute, a surrogate pair
    CHECK(utf8ToWide(text, nullptr, 0) == 5);
    char16_t buffer[8];
    CHECK(utf8ToWide(text, buffer, 8) == 5);
    CHECK(sameUnits(buffer, u"h\u00e9\U0001F600"));

    // Exactly enough room.
    char16_t exact[5];
    CHECK(utf8ToWide(text, exact, 5) == 5);
    CHECK(exact[4] == 0);

    // Too small: nothing written past the given size, an empty text left.
    char16_t small[6] = {u'x', u'x', u'x', u'x', u'x', u'#'};
    CHECK(utf8ToWide(text, small, 4) == -1);
    CHECK(small[0] == 0);
    CHECK(small[4] == u'x');
    CHECK(small[5] == u'#');
    char16_t none[1] = {u'#'};
    CHECK(utf8ToWide(text, none, 0) == -1);
    CHECK(none[0] == u'#');

    CHECK(utf8ToWide(string(), buffer, 8) == -1);
    CHECK(utf8ToWide(string(""), nullptr, 0) == -1);
}

TEST_CASE("WideString holds a zero-terminated UTF-16 copy") {
    struct Case {
        string text;
        const char16_t* expected;
        int length;
    };
    const Case cases[] = {
        {string(), u"", 0},
        {string(""), u"", 0},
        {string("plain"), u"plain", 5},
        {string("h\xc3\xa9llo"), u"h\u00e9llo", 5},
        {string("\xf0\x9f\x98\x80!"), u"\U0001F600!", 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text.c_str());
        WideString wide(c.text);
        REQUIRE(wide.text != nullptr);
        CHECK(wide.length == c.length);
        CHECK(wide.text[wide.length] == 0);
        CHECK(sameUnits(wide.text, c.expected));
    }
}

TEST_CASE("a text survives the way to UTF-16 and back") {
    const char* texts[] = {"", "a", ("Gr\xc3\xbc\xc3\x9f" "e"), "\xe4\xb8\xad\xe6\x96\x87", "\xf0\x9f\x98\x80 x"};
    for (const char* text : texts) {
        CAPTURE(text);
        WideString wide{string(text)};
        CHECK(wideToUtf8(wide.text, wide.length) == text);
        CHECK(wideToUtf8(wide.text) == text);
    }
}
