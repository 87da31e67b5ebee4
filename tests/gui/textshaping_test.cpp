// The shaping layer with the pinned fonts (tests/fonts/fonts.conf): every
// script has glyphs, right-to-left text comes out in its order, Arabic
// joins, the controls of bidirectional text are shown and not obeyed, and
// cutting and wrapping hold their widths.

#include "gui/textshaping.h"

#include "gui/displaytext.h"

#include <cairo.h>
#include <doctest/doctest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

const char* const hebrew = "\xD7\xA9\xD7\xA8\xD7\xAA \xD7\xA8\xD7\x90\xD7\xA9\xD7\x99";  // "שרת ראשי"
const char* const arabic = "\xD8\xAE\xD8\xA7\xD8\xAF\xD9\x85 \xD8\xB1\xD8\xA6\xD9\x8A\xD8\xB3\xD9\x8A";
const char* const chinese = "\xE4\xB8\xBB\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8";  // "主服务器"
const char* const japanese = "\xE3\x82\xB5\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xBC";  // "サーバー"
const char* const korean = "\xEC\x84\x9C\xEB\xB2\x84";
const char* const emoji = "\xF0\x9F\x96\xA5\xEF\xB8\x8F \xE2\x9C\x85";
const char* const devanagari = "\xE0\xA4\xAE\xE0\xA5\x81\xE0\xA4\x96\xE0\xA5\x8D\xE0\xA4\xAF "
                               "\xE0\xA4\xB8\xE0\xA4\xB0\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA4\xB0";  // "मुख्य सर्वर"
const char* const thai = "\xE0\xB9\x80\xE0\xB8\x8B\xE0\xB8\xB4\xE0\xB8\xA3\xE0\xB9\x8C\xE0\xB8\x9F"
                         "\xE0\xB9\x80\xE0\xB8\xA7\xE0\xB8\xAD\xE0\xB8\xA3\xE0\xB9\x8C";  // "เซิร์ฟเวอร์"

ShapingFont* sans(double size = 14) {
    return defaultShaping()->font(FontRequest("DejaVu Sans", size));
}

// The line drawn black on white, as grey levels (0 = black), 400 x 40, its
// start at 10 and its baseline at 28.
std::vector<unsigned char> render(ShapedLine* line, double x = 10) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 40);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    line->draw(cr, x, 28);
    CHECK(cairo_status(cr) == CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<unsigned char> grey;
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x)
            grey.push_back(data[y * stride + x * 4 + 1]);
    cairo_surface_destroy(surface);
    return grey;
}

// Rows with any pixel darker than the white background (colour too).
int inkedRows(const std::vector<unsigned char>& grey) {
    int count = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x)
            if (grey[size_t(y * 400 + x)] < 200) {
                ++count;
                break;
            }
    return count;
}

int inkedColumns(const std::vector<unsigned char>& grey, int from, int to) {
    int count = 0;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < 40; ++y)
            if (grey[size_t(y * 400 + x)] < 128) {
                ++count;
                break;
            }
    return count;
}

}  // namespace

TEST_CASE("Names in every script find glyphs in the pinned fonts and take room") {
    const char* const names[] = {"router-1.example.net", hebrew, arabic, chinese, japanese, korean, emoji,
                                 devanagari, thai};
    for (const char* name : names) {
        CAPTURE(name);
        ShapedLine* line = sans()->shape(name);
        CHECK(line->unknownGlyphs() == 0);
        CHECK(line->width() > 10);
        CHECK(inkedColumns(render(line), 0, 400) > 8);
    }
}

TEST_CASE("Colour emoji are drawn at the text's size") {
    // The emoji face holds pictures of 109 pixels: scaled to the font's
    // size they stand about as high as a capital letter and its descent.
    for (double size : {12.0, 16.0}) {
        CAPTURE(size);
        int capital = inkedRows(render(sans(size)->shape("H")));
        for (const char* picture : {"\xF0\x9F\x98\x80", "\xE2\x9C\x85", "\xF0\x9F\x96\xA5\xEF\xB8\x8F"}) {
            std::string name = picture;
            CAPTURE(name);
            ShapedLine* line = sans(size)->shape(picture);
            int rows = inkedRows(render(line));
            CHECK(rows >= capital * 3 / 4);
            CHECK(rows <= capital * 7 / 4);
            CHECK(line->width() <= size * 2);
        }
    }
}

TEST_CASE("Right-to-left text is drawn in its order: the first letter rightmost") {
    // Alef then bet in memory; on screen bet stands left of alef.
    ShapingFont* font = sans(20);
    const char* alef = "\xD7\x90";
    const char* bet = "\xD7\x91";
    std::vector<unsigned char> word = render(font->shape(std::string(std::string(alef) + bet).c_str()));
    // The same glyphs one by one, each in a shape of its own.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 40);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    font->shape(bet)->draw(cr, 10, 28);
    font->shape(alef)->draw(cr, 10 + font->shape(bet)->width(), 28);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x)
            differing += std::abs(int(data[y * stride + x * 4 + 1]) - int(word[size_t(y * 400 + x)])) > 64;
    cairo_surface_destroy(surface);
    CHECK(differing < 10);
}

TEST_CASE("An isolated right-to-left name keeps the value after it in its place") {
    // "Router 12 at 3.5 GHz up" in Hebrew and Latin, then " - 820": without
    // isolation the paragraph is right to left and 820 lands on the left,
    // inside the label.
    const std::string label = "\xD7\xA0\xD7\xAA\xD7\x91 12 \xD7\x91-3.5 GHz up";
    const std::string value = " - 820";
    ShapedLine* joined = sans()->shape(isolatedName(label.c_str()) + value.c_str());
    CHECK(joined->unknownGlyphs() == 0);
    ShapedLine* alone = sans()->shape(value.c_str());
    double start = 10 + joined->width() - alone->width();
    std::vector<unsigned char> whole = render(joined);
    std::vector<unsigned char> right = render(alone, start);
    // The line's right end is the value, drawn as it is alone there.
    int from = int(start) + 1;
    int to = int(10 + joined->width());
    REQUIRE(inkedColumns(right, from, to) > 10);
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = from; x < to; ++x)
            differing += abs(int(whole[size_t(y * 400 + x)]) - int(right[size_t(y * 400 + x)])) > 64;
    CHECK(differing <= 4);
    CHECK(joined->width() == doctest::Approx(sans()->shape(label.c_str())->width() + alone->width()).epsilon(0.02));
    // Cut inside the name, the isolate is closed, never shown as a mark.
    string isolated = isolatedName(label.c_str()) + value.c_str();
    for (double width : {40.0, 80.0, 120.0}) {
        CAPTURE(width);
        double shownWidth = 0;
        std::string cut = sans()->ellipsize(isolated, width, &shownWidth).c_str();
        CHECK(cut.find("<U+") == std::string::npos);
        CHECK(cut.size() > 3);
        CHECK(shownWidth <= width);
        for (const string& piece : wrapLines(sans(), isolated, width))
            CHECK(std::string(displayText(piece).c_str()).find("<U+") == std::string::npos);
    }
}

TEST_CASE("Arabic letters join: a word is not its letters side by side") {
    ShapingFont* font = sans(20);
    const char* beh = "\xD8\xA8";
    double alone = font->width(beh);
    double word = font->width("\xD8\xA8\xD8\xA8\xD8\xA8");
    CHECK(alone > 0);
    // The joined initial and medial forms are narrower than three isolated
    // forms.
    CHECK(word < 3 * alone - 1);
}

TEST_CASE("A right-to-left override in a name is shown, not obeyed") {
    ShapingFont* font = sans();
    ShapedLine* disguised = font->shape("evil\xE2\x80\xAEtxt.exe");
    ShapedLine* plain = font->shape("evil<U+202E>txt.exe");
    CHECK(disguised->text().compare("evil<U+202E>txt.exe") == 0);
    CHECK(render(disguised) == render(plain));
    CHECK(render(disguised) != render(font->shape("evilexe.txt")));
}

TEST_CASE("Text that is no UTF-8 draws without breaking the context") {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 30);
    cairo_t* cr = cairo_create(surface);
    sans()->draw(cr, 0, 20, "caf\xE9 \xFF\xFE");
    sans()->draw(cr, 0, 20, "after");
    CHECK(cairo_status(cr) == CAIRO_STATUS_SUCCESS);
    CHECK(sans()->shape("caf\xE9")->text().compare("caf\xEF\xBF\xBD") == 0);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST_CASE("ellipsize keeps a fitting text, cuts one that does not at a cluster, and never exceeds the width") {
    ShapingFont* font = sans();
    double dots = font->width("...");
    struct Case {
        const char* text;
        double width;
        bool whole;
    };
    double hostWidth = font->width("router-1.example.net");
    const Case cases[] = {
        {"router-1.example.net", hostWidth, true},
        {"router-1.example.net", hostWidth - 1, false},
        {"router-1.example.net", dots + 1, false},
        {hebrew, 40, false},
        {arabic, 45, false},
        {chinese, 35, false},
        {emoji, 30, false},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 80, false},
    };
    for (const Case& item : cases) {
        CAPTURE(item.text);
        CAPTURE(item.width);
        double width = -1;
        string shown = font->ellipsize(item.text, item.width, &width);
        CHECK(width <= item.width);
        CHECK(width == doctest::Approx(font->width(shown)));
        if (item.whole) {
            CHECK(shown.compare(item.text) == 0);
        } else {
            REQUIRE(shown.size() >= 3);
            CHECK(strcmp(shown.c_str() + shown.size() - 3, "...") == 0);
            CHECK(font->shape(shown)->unknownGlyphs() == 0);
        }
    }
    double width = -1;
    CHECK(font->ellipsize("router", dots - 1, &width).empty());
    CHECK(width == 0);
    CHECK(font->ellipsize("router", 0, &width).empty());
}

TEST_CASE("wrapLines breaks at blanks, inside words too long, and keeps every character") {
    ShapingFont* font = sans();
    std::string text = std::string("core switch in the ") + chinese + " " + hebrew +
                       " hall\r\nnext paragraph withaverylongwordthatcannotfitanywhere";
    const double widths[] = {60, 120, 300};
    for (double width : widths) {
        CAPTURE(width);
        vector<string> lines = wrapLines(font, text.c_str(), width);
        CHECK(lines.size() >= 2);
        std::string joined;
        for (const string& line : lines) {
            // A line wider than the width holds one cluster only.
            if (font->width(line) > width)
                CHECK(font->shape(line)->clusterStarts().size() == 1);
            joined += line.c_str();
        }
        std::string expected;
        for (char c : text)
            if (c != ' ' && c != '\r' && c != '\n')
                expected += c;
        std::string compact;
        for (char c : joined)
            if (c != ' ')
                compact += c;
        CHECK(compact == expected);
    }
}

TEST_CASE("A repaint of the same texts shapes nothing again") {
    ShapingFont* font = sans(11);
    for (int i = 0; i < 50; ++i)
        font->shape(("device " + std::to_string(i)).c_str());
    uint64_t before = defaultShaping()->shapedCount();
    for (int i = 0; i < 50; ++i)
        font->shape(("device " + std::to_string(i)).c_str());
    CHECK(defaultShaping()->shapedCount() == before);
}
