#include "client/framework/scaledfont.h"

#include "client/framework/fontface.h"
#include "gui/linefeeds.h"
#include "gui/textshaping.h"

#include <cairo.h>

ScaledFont::ScaledFont(cairo_scaled_font_t* font, FontFace* face, double size)
    : font(font), fontFace(face), size(size), shapingFont(nullptr), shapingLooked(false), fontAscent(0),
      fontHeight(0) {
    if (this->size <= 0 && font && cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS) {
        cairo_matrix_t matrix;
        cairo_scaled_font_get_font_matrix(font, &matrix);
        this->size = matrix.yy;
    }
}

ScaledFont::~ScaledFont() {
    if (font)
        cairo_scaled_font_destroy(font);
}

cairo_scaled_font_t* ScaledFont::getCairoFont() {
    if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return font;
}

ShapingFont* ScaledFont::shaping() {
    if (!shapingLooked) {
        shapingLooked = true;
        if (getCairoFont() && fontFace && size > 0)
            shapingFont = fontFace->shapingFont(size);
    }
    return shapingFont;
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
    ShapingFont* shaped = shaping();
    if (!shaped || text.empty())
        return 0;
    auto known = widths.find(text);
    if (known != widths.end())
        return known->value;
    double width = shaped->width(text);
    if (widths.size() >= maxMeasured)
        widths.clear();
    widths.insert(text, width);
    return width;
}

void ScaledFont::drawText(cairo_t* cr, double x, double baseline, const string& text) {
    ShapingFont* shaped = shaping();
    if (shaped && !text.empty())
        shaped->draw(cr, x, baseline, text);
}

string ScaledFont::ellipsize(const string& text, double maxWidth, double* width) {
    ShapingFont* shaped = shaping();
    if (!shaped) {
        if (width)
            *width = 0;
        return string();
    }
    return shaped->ellipsize(text, maxWidth, width);
}

Point ScaledFont::measureLines(const string& text) {
    auto known = measured.find(text);
    if (known != measured.end())
        return known->value;
    Point size;
    for (const string& line : splitLines(text)) {
        int width = int(textWidth(line));
        if (width > size.x)
            size.x = width;
        size.y += int(lineHeight());
    }
    if (measured.size() >= maxMeasured)
        measured.clear();
    measured.insert(text, size);
    return size;
}
