// Text layout: word wrapping into a width and a height, alignment, and the
// helpers of lines split at "\r\n". Wrapping always ends and never cuts a
// UTF-8 character.

#include "client/framework/fontmanager.h"
#include "client/framework/scaledfont.h"
#include "client/framework/textblock.h"
#include "client/framework/textlayout.h"
#include "client/framework/utf8text.h"
#include "client/framework/fontface.h"
#include "drawingfixtures.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace drawingtest;

namespace {

std::vector<std::string> wrapped(ScaledFont* font, const char* text, int width, int height, bool* complete = nullptr) {
    TextBlock block;
    bool result = block.wrap(font, text, width, height);
    if (complete)
        *complete = result;
    std::vector<std::string> lines;
    for (const string& line : block.getLines())
        lines.push_back(line.c_str());
    return lines;
}

int widthOf(ScaledFont* font, const char* text) {
    return int(font->textWidth(text)) + 1;
}

}  // namespace

TEST_CASE("Wrapping breaks at the last fitting blank, or inside a word longer than the width") {
    RefPtr<FontManager> fonts = new FontManager;
    ScaledFont* font = fonts->getScaledFont(fonts->getFace("DejaVu Sans"), 12);
    int twoWords = widthOf(font, "alpha beta");
    CHECK(wrapped(font, "alpha beta gamma", twoWords, -1) == std::vector<std::string>{"alpha beta", "gamma"});
    CHECK(wrapped(font, "alpha beta gamma", -1, -1) == std::vector<std::string>{"alpha beta gamma"});
    CHECK(wrapped(font, "one\r\ntwo three", -1, -1) == std::vector<std::string>{"one", "two three"});
    // A word longer than the width is cut at the longest fitting prefix.
    std::vector<std::string> cut = wrapped(font, "abcdefghij", widthOf(font, "abcd"), -1);
    REQUIRE(cut.size() >= 3);
    CHECK(cut[0] == "abcd");
    std::string joined;
    for (auto& line : cut)
        joined += line;
    CHECK(joined == "abcdefghij");

    // A height limit of one line keeps the first line and reports false.
    bool complete = true;
    CHECK(wrapped(font, "alpha beta gamma", twoWords, int(font->lineHeight()), &complete) ==
          std::vector<std::string>{"alpha beta"});
    CHECK_FALSE(complete);
    CHECK(wrapped(font, "alpha", twoWords, int(font->lineHeight()), &complete).size() == 1);
    CHECK(complete);
}

TEST_CASE("Wrapping always ends, one whole character per line at the least, never inside UTF-8") {
    RefPtr<FontManager> fonts = new FontManager;
    ScaledFont* font = fonts->getScaledFont(fonts->getFace("DejaVu Sans"), 12);
    struct Case {
        const char* text;
        int width;
    } cases[] = {
        {"abc", 1},
        {"abc", 0},
        {"abc", -5},
        {"\xc3\xa9\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", 1},
        {"\xc3\xa9t\xc3\xa9 \xc3\xa0 Z\xc3\xbcrich \xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", 20},
        {"x \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 15},
        {"   ", 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.width);
        std::vector<std::string> lines = wrapped(font, c.text, c.width, -1);
        CHECK_FALSE(lines.empty());
        std::string rest;
        for (const std::string& line : lines) {
            CHECK(isValidUtf8(line.data(), line.size()));
            rest += line;
        }
        // Nothing is lost but the blanks at breaks.
        std::string letters;
        for (const char* p = c.text; *p; ++p)
            if (*p != ' ')
                letters += *p;
        std::string kept;
        for (char ch : rest)
            if (ch != ' ')
                kept += ch;
        CHECK(kept == letters);
    }
    // Text that is no valid UTF-8 is wrapped as its drawable form.
    std::vector<std::string> bad = wrapped(font, "ab\xff\xfe" "cd", 1, -1);
    for (const std::string& line : bad)
        CHECK(isValidUtf8(line.data(), line.size()));
    CHECK(cairo_scaled_font_status(font->getCairoFont()) == CAIRO_STATUS_SUCCESS);
}

TEST_CASE("Blocks measure their lines, and right alignment of an unset width uses the measured one") {
    RefPtr<FontManager> fonts = new FontManager;
    ScaledFont* font = fonts->getScaledFont(fonts->getFace("DejaVu Sans"), 20);
    TextBlock block;
    REQUIRE(block.wrap(font, "WW\r\nW", -1, -1));
    CHECK(block.width() == -1);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    block.draw(cr, 10, 0, TextBlock::right);
    Point size = block.getSize();
    CHECK(size.x == int(font->textWidth("WW")));
    CHECK(size.y == 2 * int(font->lineHeight()));
    CHECK(block.width() == size.x);
    // The second line ("W") ends where the first does: ink near the right
    // edge of the block on both lines, none at its left on the second.
    int secondRow = int(font->lineHeight() + font->ascent()) - 5;
    auto inkInColumns = [&](int row, int from, int to) {
        for (int x = from; x < to; ++x)
            if (pixelAt(surface, x, row) >> 24)
                return true;
        return false;
    };
    CHECK(inkInColumns(secondRow, 10 + size.x - 6, 10 + size.x));
    CHECK_FALSE(inkInColumns(secondRow, 10, 10 + size.x / 3));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST_CASE("Multiline helpers split at CR LF and trim line ends") {
    RefPtr<FontManager> fonts = new FontManager;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(surface);
    int height = fonts->getFace("DejaVu Sans")->applyTo(cr, 10);
    CHECK(height > 10);
    Point one = measureMultilineText(cr, "Sample Text");
    Point two = measureMultilineText(cr, "Sample Text\r\nab");
    CHECK(two.x == one.x);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    CHECK(two.y == int(2 * extents.height));
    drawMultilineTextCentered(cr, Point(0, 0), 100, "ab\r\nc");
    CHECK(cairo_status(cr) == CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    string text = "line\r\n\n\r";
    trimLineEnds(text);
    CHECK(text == "line");
    string empty = "\r\n";
    trimLineEnds(empty);
    CHECK(empty.empty());
}

TEST_CASE("A line feed alone breaks a line as CR LF does: in blocks, measured lines and the multiline helpers") {
    RefPtr<FontManager> fonts = new FontManager;
    ScaledFont* font = fonts->getScaledFont(fonts->getFace("DejaVu Sans"), 12);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(surface);
    fonts->getFace("DejaVu Sans")->applyTo(cr, 12);
    struct Case {
        const char* bare;
        const char* paired;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"core\nrouter", "core\r\nrouter", {"core", "router"}},
        {"a\n\nb", "a\r\n\r\nb", {"a", "", "b"}},
        {"mixed\nlines\r\nhere", "mixed\r\nlines\r\nhere", {"mixed", "lines", "here"}},
        {"end\n", "end\r\n", {"end", ""}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.bare);
        CHECK(wrapped(font, c.bare, -1, -1) == c.lines);
        CHECK(wrapped(font, c.paired, -1, -1) == c.lines);
        CHECK(font->measureLines(c.bare) == font->measureLines(c.paired));
        CHECK(font->measureLines(c.bare).y == int(c.lines.size()) * int(font->lineHeight()));
        CHECK(measureMultilineText(cr, c.bare) == measureMultilineText(cr, c.paired));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
