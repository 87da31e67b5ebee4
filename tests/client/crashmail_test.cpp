// The crash report's mail link as a pure function.

#include "client/shell/crashmail.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("percent encoding keeps letters, digits, - and . and escapes every other byte") {
    CHECK(percentEncode("aZ09-.") == "aZ09-.");
    CHECK(percentEncode(" _/%\r\n") == "%20%5F%2F%25%0D%0A");
    CHECK(percentEncode("\xc3\xa9") == "%C3%A9");
    CHECK(percentEncode(string("\0\xff", 2)) == "%00%FF");
}

TEST_CASE("the mail link: subject, comment, report") {
    string link = crashMailLink("crash@example.net", "3.1", "clicked", "fault at 1");
    CHECK(link == "mailto:crash@example.net?Subject=Vesk%203.1%20crash%20report&Body=clicked%0D%0Afault%20at%201");
    // A comment left at its prompt is sent empty.
    string prompt = crashMailLink("r", "1", crashCommentPrompt, "x");
    CHECK(prompt == "mailto:r?Subject=Vesk%201%20crash%20report&Body=%0D%0Ax");
}

TEST_CASE("a long link is cut to 2000 bytes, never inside an escape, as a prefix of the whole") {
    string report(5000, ' ');
    string whole = crashMailLink("r", "1", "", report, 100000);
    // Every offset of the cut against the escapes.
    for (size_t limit = 1990; limit <= 2000; ++limit) {
        CAPTURE(limit);
        string link = crashMailLink("r", "1", "", report, limit);
        CHECK(link.size() <= limit);
        CHECK(link.size() >= limit - 2);
        CHECK(whole.substr(0, link.size()) == link);
        size_t percent = link.rfind('%');
        REQUIRE(percent != string::npos);
        CHECK(percent + 3 <= link.size());
    }
    CHECK(crashMailLink("r", "1", "", report).size() <= crashMailLinkLimit);
    string plain(3000, 'a');
    CHECK(crashMailLink("r", "1", "", plain).size() == crashMailLinkLimit);
}

TEST_CASE("the head of the report stops at its stack") {
    CHECK(crashReportHead("fault\r\nstack:\r\n1\r\n") == "fault\r\n");
    CHECK(crashReportHead("no stack here") == "no stack here");
    CHECK(crashReportHead("") == "");
}

TEST_CASE("the crash text: each line read ends with CR LF, the last one too; at most 10,001 lines") {
    struct Case {
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {
        {"a\nb\r\nc", "a\r\nb\r\nc\r\n"},
        {"one\n", "one\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.bytes);
        CHECK(crashTextFromBytes(c.bytes) == c.text);
    }
    std::string many;
    for (int i = 0; i < 10005; ++i)
        many += "x\n";
    string joined = crashTextFromBytes(many.c_str());
    size_t lines = 0;
    for (size_t i = 0; i < joined.size(); ++i)
        lines += joined[i] == '\n';
    CHECK(lines == 10001);
    CHECK(joined.size() == 10001 * 3);
}
