#include "client/framework/textlayout.h"

#include "gui/linefeeds.h"
#include "gui/textshaping.h"

#include <cairo.h>

namespace {

// Calls `each` with every line of the text (splitLines' line ends); a
// text of one line is handed over as it stands, not copied.
template <class Each>
void forEachLine(const string& text, Each each) {
    if (text.find('\n') == string::npos) {
        each(text);
        return;
    }
    for (const string& line : splitLines(text))
        each(line);
}

// The context's text font (FontFace::applyTo sets it), else a sans face
// of the context's font size.
ShapingFont* fontOf(cairo_t* cr) {
    if (ShapingFont* font = contextFont(cr))
        return font;
    cairo_matrix_t matrix;
    cairo_get_font_matrix(cr, &matrix);
    return defaultShaping()->font(FontRequest("sans-serif", matrix.yy));
}

}  // namespace

Point measureMultilineText(cairo_t* cr, const string& text) {
    ShapingFont* font = fontOf(cr);
    double widest = 0;
    size_t lines = 0;
    forEachLine(text, [&](const string& line) {
        double width = font->width(line);
        if (width > widest)
            widest = width;
        ++lines;
    });
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    return Point(int(widest), int(double(lines) * extents.height));
}

namespace {

// Draws the lines one under the other, each centred in the width.
template <class Lines>
void drawCenteredLines(cairo_t* cr, const Point& origin, int width, Lines lines) {
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    double baseline = origin.y + extents.ascent;
    lines([&](ShapedLine* shaped) {
        shaped->draw(cr, origin.x + (width - int(shaped->width())) / 2, baseline);
        baseline += extents.height;
    });
}

}  // namespace

void drawMultilineTextCentered(cairo_t* cr, const Point& origin, int width, const string& text) {
    ShapingFont* font = fontOf(cr);
    drawCenteredLines(cr, origin, width, [&](auto draw) {
        forEachLine(text, [&](const string& line) { draw(font->shape(line)); });
    });
}

KeptLines::KeptLines() {}

KeptLines::~KeptLines() {}

void KeptLines::drawCentered(cairo_t* cr, ShapingFont* shaping, const Point& origin, int width,
                             const string& shown) {
    if (!shaping)
        return;
    if (font != shaping || !(text == shown)) {
        font = shaping;
        text = shown;
        lines.clear();
        forEachLine(shown, [&](const string& line) { lines.push_back(RefPtr<ShapedLine>(shaping->shape(line))); });
    }
    drawCenteredLines(cr, origin, width, [&](auto draw) {
        for (const RefPtr<ShapedLine>& line : lines)
            draw(line.get());
    });
}

void KeptLines::clear() {
    font = nullptr;
    text = string();
    lines.clear();
}

void trimLineEnds(string& text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
}
