// Line feeds made into the pairs a multi-line edit breaks lines at, and the
// lines of a text that breaks at either, and a text put on one line.

#include "gui/linefeeds.h"

#include "gui/displaytext.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

TEST_CASE("withCarriageReturns: a bare line feed gets a carriage return, a pair is left alone") {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"first\nsecond", "first\r\nsecond"},
        {"first\r\nsecond", "first\r\nsecond"},
        {"\n", "\r\n"},
        {"a\n\nb\r\n", "a\r\n\r\nb\r\n"},
        {"lone\rreturn", "lone\rreturn"},
    };
    for (const Case& item : cases) {
        CAPTURE(item.text);
        CHECK(withCarriageReturns(item.text) == string(item.shown));
    }
}

TEST_CASE("splitLines: a line feed ends a line with or without a carriage return before it") {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"one line", {"one line"}},
        {"first\nsecond", {"first", "second"}},
        {"first\r\nsecond", {"first", "second"}},
        {"a\n\r\n\nb", {"a", "", "", "b"}},
        {"last\n", {"last", ""}},
        {"\r\n", {"", ""}},
        {"lone\rreturn", {"lone\rreturn"}},
        {"\r\rx\n", {"\r\rx", ""}},
    };
    for (const Case& item : cases) {
        CAPTURE(item.text);
        std::vector<std::string> lines;
        for (const string& line : splitLines(item.text))
            lines.push_back(std::string(line.c_str(), line.size()));
        CHECK(lines == item.lines);
    }
}

TEST_CASE("onOneLine: a popup's lines in a one-line row, each line end a return mark") {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"link down", "link down"},
        {"link down\r\non ether1", "link down\xE2\x86\xB5on ether1"},
        {"link down\non ether1", "link down\xE2\x86\xB5on ether1"},
        {"lone\rreturn", "lone\xE2\x86\xB5return"},
        {"two\r\n\r\nbreaks\n", "two\xE2\x86\xB5\xE2\x86\xB5" "breaks\xE2\x86\xB5"},
    };
    for (const Case& item : cases) {
        CAPTURE(item.text);
        CHECK(std::string(onOneLine(item.text).c_str()) == item.shown);
        // Nothing of it is shown as an unknown character.
        CHECK(displayText(onOneLine(item.text)).compare(onOneLine(item.text)) == 0);
    }
}
