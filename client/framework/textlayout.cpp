#include "client/framework/textlayout.h"

#include "client/framework/utf8text.h"
#include "vector.h"

#include <cairo.h>

namespace {

vector<string> splitLines(const string& text) {
    vector<string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find("\r\n", start);
        lines.push_back(drawableText(text.substr(start, end == string::npos ? string::npos : end - start)));
        if (end == string::npos)
            return lines;
        start = end + 2;
    }
}

}  // namespace

Point measureMultilineText(cairo_t* cr, const string& text) {
    vector<string> lines = splitLines(text);
    double widest = 0;
    for (const string& line : lines) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, line.c_str(), &extents);
        if (extents.width > widest)
            widest = extents.width;
    }
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    return Point(int(widest), int(double(lines.size()) * font.height));
}

void drawMultilineTextCentered(cairo_t* cr, const Point& origin, int width, const string& text) {
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    double baseline = origin.y + font.ascent;
    for (const string& line : splitLines(text)) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, line.c_str(), &extents);
        cairo_move_to(cr, origin.x + (width - int(extents.width)) / 2, baseline);
        cairo_show_text(cr, line.c_str());
        baseline += font.height;
    }
}

void trimLineEnds(string& text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
}
