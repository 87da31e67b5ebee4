#include "gui/displaytext.h"

#include <doctest/doctest.h>

namespace {

struct DisplayCase {
    const char* name;
    const char* text;
    const char* shown;
};

}  // namespace

TEST_CASE("displayText keeps every script and shows, not obeys, what could disguise a name") {
    const DisplayCase cases[] = {
        {"Latin", "router-1.example.net", "router-1.example.net"},
        {"Hebrew", "\xD7\xA9\xD7\xA8\xD7\xAA", "\xD7\xA9\xD7\xA8\xD7\xAA"},
        {"Arabic", "\xD8\xAE\xD8\xA7\xD8\xAF\xD9\x85", "\xD8\xAE\xD8\xA7\xD8\xAF\xD9\x85"},
        {"CJK", "\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8", "\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8"},
        {"emoji with a joiner", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB",
         "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"},
        {"right-to-left override", "evil\xE2\x80\xAEtxt.exe", "evil<U+202E>txt.exe"},
        {"left-to-right embedding and pop",
         "a\xE2\x80\xAA"
         "b\xE2\x80\xAC",
         "a<U+202A>b<U+202C>"},
        {"isolates", "\xE2\x81\xA7x\xE2\x81\xA9", "<U+2067>x<U+2069>"},
        {"a first-strong isolate with its pop", "a\xE2\x81\xA8x\xE2\x81\xA9", "a\xE2\x81\xA8x\xE2\x81\xA9"},
        {"nested first-strong isolates", "\xE2\x81\xA8\xE2\x81\xA8x\xE2\x81\xA9y\xE2\x81\xA9",
         "\xE2\x81\xA8\xE2\x81\xA8x\xE2\x81\xA9y\xE2\x81\xA9"},
        {"a first-strong isolate left open", "\xE2\x81\xA8\xE2\x81\xA8x\xE2\x81\xA9",
         "<U+2068>\xE2\x81\xA8x\xE2\x81\xA9"},
        {"a pop with no isolate open", "x\xE2\x81\xA9\xE2\x81\xA8y\xE2\x81\xA9", "x<U+2069>\xE2\x81\xA8y\xE2\x81\xA9"},
        {"marks",
         "\xE2\x80\x8F"
         "1\xE2\x80\x8E"
         "2\xD8\x9C",
         "<U+200F>1<U+200E>2<U+061C>"},
        {"Latin-1 byte", "caf\xE9 bar", "caf\xEF\xBF\xBD bar"},
        {"cut sequence at the end", "ab\xE6\x9C", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong slash", "a\xC0\xAF", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate half", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"tab and line break", "a\tb\r\nc",
         "a b\xEF\xBF\xBD\xEF\xBF\xBD"
         "c"},
        {"paragraph separator",
         "a\xE2\x80\xA9"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"C1 control",
         "a\xC2\x85"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const DisplayCase& item : cases) {
        CAPTURE(item.name);
        string shown = displayText(item.text);
        CHECK(shown.compare(item.shown) == 0);
        CHECK(isDisplayText(shown.c_str(), shown.size()));
        // Shown text is shown as it is.
        CHECK(displayText(shown).compare(shown) == 0);
    }
}

TEST_CASE("displayOffsets maps each byte of a text to where its character is shown") {
    string text = "a\xE2\x80\xAE" "b\xE9";
    vector<uint32_t> offsets;
    displayOffsets(text, offsets);
    // "a" 0, the override 1..3 shown as "<U+202E>" from 1, "b" at 9, the bad
    // byte at 10 shown as three bytes, the end at 13.
    REQUIRE(offsets.size() == text.size() + 1);
    CHECK(offsets[0] == 0);
    CHECK(offsets[1] == 1);
    CHECK(offsets[3] == 1);
    CHECK(offsets[4] == 9);
    CHECK(offsets[5] == 10);
    CHECK(offsets[6] == 13);
    CHECK(displayText(text).size() == 13);
}

TEST_CASE("isolatedName encloses a name's display form in a first-strong isolate") {
    struct Case {
        const char* name;
        const char* isolated;
    };
    const Case cases[] = {
        {"router", "\xE2\x81\xA8router\xE2\x81\xA9"},
        {"\xD7\xA0\xD7\xAA\xD7\x91 12", "\xE2\x81\xA8\xD7\xA0\xD7\xAA\xD7\x91 12\xE2\x81\xA9"},
        // A name's own stray pop cannot close the isolate early.
        {"a\xE2\x81\xA9 b", "\xE2\x81\xA8" "a<U+2069> b\xE2\x81\xA9"},
        {"evil\xE2\x80\xAEtxt", "\xE2\x81\xA8" "evil<U+202E>txt\xE2\x81\xA9"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        string isolated = isolatedName(c.name);
        CHECK(isolated.compare(c.isolated) == 0);
        // Joined with other text, it stays as it is on its way to the screen.
        string joined = isolated + " - 820";
        CHECK(displayText(joined).compare(joined) == 0);
    }
}

TEST_CASE("platformText: a title keeps the bare name, and what could disguise it stays shown") {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"\xE2\x81\xA8nas-office\xE2\x81\xA9 - Device", "nas-office - Device"},
        {"Bandwidth Test \xE2\x81\xA8gw-a\xE2\x81\xA9 - \xE2\x81\xA8gw-b\xE2\x81\xA9", "Bandwidth Test gw-a - gw-b"},
        {"\xE2\x81\xA8\xD7\xA0\xD7\xAA\xD7\x91 12\xE2\x81\xA9 Terminal", "\xD7\xA0\xD7\xAA\xD7\x91 12 Terminal"},
        {"plain title", "plain title"},
        // A name's own controls are still shown, not obeyed.
        {"\xE2\x81\xA8" "evil\xE2\x80\xAEtxt\xE2\x81\xA9", "evil<U+202E>txt"},
        {"x\xE2\x81\xA9 y", "x<U+2069> y"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
    };
    for (const Case& c : cases) {
        INFO(c.text);
        CHECK(platformText(c.text).compare(c.shown) == 0);
    }
    CHECK(platformText(isolatedName("router") + " Terminal").compare("router Terminal") == 0);
}
