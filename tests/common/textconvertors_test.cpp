// Text convertors: length ranges, escapes, regular expressions, e-mail
// addresses and DNS names, the display-only text kinds, and the UTF-8
// clean-up of texts for drawing.

#include "base/escapedtext.h"
#include "base/textconvertors.h"
#include "common/sanitizeutf8.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <doctest/doctest.h>

TEST_CASE("texts with a length range") {
    RefPtr<Convertor> convertor = createTextConvertor(1, 4);
    CHECK_FALSE(convertor->isValid(""));
    CHECK_FALSE(convertor->isValid("abcde"));
    CHECK(convertor->isValid("abcd"));
    CHECK(convertor->isValid("\xc3\xa9\xc3\xa9"));       // two letters of two bytes
    CHECK_FALSE(convertor->isValid("\xc3\xa9\xc3\xa9x"));  // five bytes
    CHECK(convertor->describe() == "text with number of symbols in range [1;4]");
    RefPtr<Convertor> unlimited = createTextConvertor();
    CHECK(unlimited->describe() == "text with number of symbols in range [0;-1]");
    string value = "x";
    unlimited->fromString(&value, "line\r\nnext");
    CHECK(value == "line\r\nnext");
    CHECK(unlimited->toString(&value) == "line\r\nnext");
    unlimited->reset(&value);
    CHECK(value.empty());
    CHECK_FALSE(unlimited->isSet(&value));
}

TEST_CASE("escaping raw bytes") {
    string raw("a\tb\\\xff", 5);
    CHECK(escapeText(raw) == "a\\tb\\\\\\xff");
    CHECK(escapeText(string("\0\a\b\n\v\f\r\x7f ~", 10)) == "\\0\\a\\b\\n\\v\\f\\r\\x7f ~");

    struct Case {
        const char* text;
        bool valid;
        const char* bytes;
        size_t length;
    } cases[] = {
        {"\\101", true, "A", 1},
        {"\\x41", true, "A", 1},
        {"\\x414", true, "A4", 2},
        {"\\0" "12", true, "\0" "12", 3},
        {"\\277", true, "\xbf", 1},
        {"a\\\\b", true, "a\\b", 3},
        {"\\t\\n", true, "\t\n", 2},
        {"\\9", false, "", 0},
        {"\\x4", false, "", 0},
        {"\\xg1", false, "", 0},
        {"\\", false, "", 0},
        {"ab\\", false, "", 0},
        {"\\1", false, "", 0},
        {"\\18", false, "", 0},
        {"\\301", false, "", 0},
        {"\\q", false, "", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        string result = "untouched";
        CHECK(unescapeText(c.text, result) == c.valid);
        CHECK(result == (c.valid ? string(c.bytes, c.length) : string("untouched")));
    }

    RefPtr<Convertor> convertor = createEscapedTextConvertor();
    string value;
    convertor->fromString(&value, "\\x41\\n");
    CHECK(value == "A\n");
    convertor->fromString(&value, "\\z");
    CHECK(value == "A\n");
    CHECK(convertor->describe() == "escape sequence string");
}

TEST_CASE("regular expressions") {
    RefPtr<Convertor> convertor = createRegexConvertor();
    CHECK(convertor->isValid("^a.*b$"));
    CHECK(convertor->isValid("\\\\d+"));  // the pattern \d+
    CHECK_FALSE(convertor->isValid("(a"));
    CHECK_FALSE(convertor->isValid("\\q"));   // no escape of the text
    CHECK_FALSE(convertor->isValid("a\\0b"));  // the engine would stop at the NUL
    string pattern;
    convertor->fromString(&pattern, "\\\\d+\\t");
    CHECK(pattern == "\\d+\t");
    CHECK(convertor->toString(&pattern) == "\\\\d+\\t");
    CHECK(convertor->describe() == "regular expression");
}

TEST_CASE("e-mail addresses and DNS names") {
    RefPtr<Convertor> email = createEmailConvertor();
    CHECK(email->isValid("ops@example.com"));
    CHECK(email->isValid(""));  // clears the field
    CHECK_FALSE(email->isValid("@example.com"));
    CHECK_FALSE(email->isValid("ops"));
    CHECK_FALSE(email->isValid("ops@"));
    CHECK_FALSE(email->isValid("ops@a..b"));
    CHECK(email->describe() == "email address");
    RefPtr<Convertor> required = createEmailConvertor(NameArgs().required());
    CHECK_FALSE(required->isValid(""));
    CHECK(required->isValid("ops@example.com"));
    CHECK_FALSE(required->isValid("ops@"));
    string value = "old@example.com";
    email->fromString(&value, "ops@");
    CHECK(value == "old@example.com");

    RefPtr<Convertor> dns = createDnsNameConvertor();
    CHECK(dns->isValid("example.com"));
    CHECK(dns->isValid("example.com."));
    CHECK_FALSE(dns->isValid("example..com"));
    CHECK_FALSE(dns->isValid(string(64, 'a')));
    CHECK_FALSE(dns->isValid("a." + string(64, 'b')));  // the last label counts too
    CHECK(dns->describe() == "dns name");
}

TEST_CASE("display-only texts") {
    RefPtr<Convertor> oneLine = createOneLineConvertor();
    string text = "a\r\nb\nc";
    CHECK(oneLine->toString(&text) == "a  b c");
    CHECK_FALSE(oneLine->isValid("x"));
    oneLine->fromString(&text, "x");
    CHECK(text == "a\r\nb\nc");
    CHECK(oneLine->describe() == "convertor");

    RefPtr<Convertor> list = createTextListConvertor();
    vector<string> texts{"a", "b"};
    CHECK(list->toString(&texts) == "a, b");
    CHECK(list->describe() == "text");
    vector<string> after{"a", "c"};
    CHECK(list->less(&texts, &after));
}

TEST_CASE("texts made safe for drawing") {
    CHECK(sanitizeUtf8("plain") == "plain");
    CHECK(sanitizeUtf8("\xc3\xa9") == "\xc3\xa9");
    CHECK(sanitizeUtf8("a\xff" "b") == "a\xef\xbf\xbd" "b");
    CHECK(sanitizeUtf8("") == "");
}
