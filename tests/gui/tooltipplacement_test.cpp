// Where tooltips go: next to the cursor, inside the work area less 5 pixels;
// how their texts break into lines.

#include "gui/tooltipplacement.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

struct PlacementCase {
    const char* name;
    Point cursor;
    Point size;
    bool textCursor;
    Rect expected;
};

}  // namespace

TEST_CASE("A tooltip sits below right of the arrow, below the I-beam, and stays 5 pixels inside") {
    const Rect work(0, 0, 1280, 1000);
    const PlacementCase cases[] = {
        {"below right of the arrow", Point(100, 100), Point(80, 20), false, Rect(103, 116, 183, 136)},
        {"just below the I-beam", Point(100, 100), Point(80, 20), true, Rect(99, 104, 179, 124)},
        {"near the right edge it moves left", Point(1250, 100), Point(80, 20), false, Rect(1195, 116, 1275, 136)},
        {"near the bottom it moves up", Point(100, 990), Point(80, 20), false, Rect(103, 975, 183, 995)},
        {"wider than the area it is cut to it", Point(100, 100), Point(1400, 20), false, Rect(5, 116, 1275, 136)},
        {"on a second monitor", Point(1900, 100), Point(80, 20), false, Rect(1903, 116, 1983, 136)},
    };
    for (const PlacementCase& item : cases) {
        INFO(item.name);
        Rect area = item.cursor.x >= 1280 ? Rect(1280, 0, 2560, 1000) : work;
        CHECK(tooltipRect(item.cursor, item.size, item.textCursor, area) == item.expected);
    }
}

namespace {

// The lines as texts, each unit one pixel wide in a width of `width`.
std::vector<std::u16string> wrapped(const std::u16string& text, size_t width, size_t maxLines, bool& cut) {
    vector<TooltipLine> lines = wrapTooltipLines(
        text.data(), text.size(),
        [width](size_t begin, size_t end) { return end - begin < width ? end - begin : width; }, maxLines, cut);
    std::vector<std::u16string> out;
    for (const TooltipLine& line : lines)
        out.push_back(text.substr(line.begin, line.end - line.begin));
    return out;
}

}  // namespace

TEST_CASE("A tooltip's text breaks at blanks, within a word too long for a line, and stops at the lines that fit") {
    struct Case {
        const char* name;
        std::u16string text;
        size_t maxLines;
        std::vector<std::u16string> lines;
        bool cut;
    };
    const Case cases[] = {
        {"short", u"core rtr", 10, {u"core rtr"}, false},
        {"at a blank", u"core router of the lab", 10, {u"core", u"router of", u"the lab"}, false},
        {"a word wider than a line", u"xxxxxxxxxxxxxxxxxxxxxxx", 10, {u"xxxxxxxxxx", u"xxxxxxxxxx", u"xxx"}, false},
        {"line feeds", u"first\nsecond line", 10, {u"first", u"second", u"line"}, false},
        {"carriage returns and line feeds", u"first\r\nsecond line\r\n\r\nx", 10,
         {u"first", u"second", u"line", u"", u"x"}, false},
        {"blanks in a row", u"a          b", 10, {u"a", u"b"}, false},
        {"more than fits", u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 2, {u"xxxxxxxxxx", u"xxxxxxxxxx"}, true},
        {"empty", u"", 10, {}, false},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        bool cut = false;
        CHECK(wrapped(c.text, 10, c.maxLines, cut) == c.lines);
        CHECK(cut == c.cut);
    }
}
