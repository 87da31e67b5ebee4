#include "client/framework/scaledfont.h"

#include "client/framework/fontface.h"
#include "client/framework/utf8text.h"

#include <cairo.h>

ScaledFont::ScaledFont(cairo_scaled_font_t* font, FontFace* face)
    : font(font), fontFace(face), fontAscent(0), fontHeight(0) {}

ScaledFont::~ScaledFont() {
    if (font)
        cairo_scaled_font_destroy(font);
}

cairo_scaled_font_t* ScaledFont::getCairoFont() {
    if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return font;
}

void ScaledFont::measureFont() {
    cairo_scaled_font_t* usable = getCairoFont();
    if (!usable)
        return;
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(usable, &extents);
    fontAscent = extents.ascent;
    fontHeight = extents.height;
}

double ScaledFont::ascent() {
    if (fontAscent == 0)
        measureFont();
    return fontAscent;
}

double ScaledFont::lineHeight() {
    if (fontHeight == 0)
        measureFont();
    return fontHeight;
}

double ScaledFont::textWidth(const string& text) {
    cairo_scaled_font_t* usable = getCairoFont();
    if (!usable || text.empty())
        return 0;
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(usable, drawableText(text).c_str(), &extents);
    return extents.width;
}

Point ScaledFont::measureLines(const string& text) {
    Point size;
    size_t start = 0;
    while (true) {
        size_t end = text.find("\r\n", start);
        string line = text.substr(start, end == string::npos ? string::npos : end - start);
        int width = int(textWidth(line));
        if (width > size.x)
            size.x = width;
        size.y += int(lineHeight());
        if (end == string::npos)
            break;
        start = end + 2;
    }
    return size;
}
