#include "client/charts/chartpaint.h"

#include "client/framework/scaledfont.h"

#include <cairo.h>
#include <math.h>

void setChartColor(cairo_t* cr, uint32_t color, double alpha) {
    double red = (color & 0xFF) / 255.0, green = (color >> 8 & 0xFF) / 255.0, blue = (color >> 16 & 0xFF) / 255.0;
    if (alpha >= 1)
        cairo_set_source_rgb(cr, red, green, blue);
    else
        cairo_set_source_rgba(cr, red, green, blue, alpha < 0 ? 0 : alpha);
}

int chartTextWidth(ScaledFont* font, const string& text) {
    double width = font ? font->textWidth(text) : 0;
    return width > 0 && width < 1e6 ? int(ceil(width)) : 0;
}

int chartFontHeight(ScaledFont* font) {
    double height = font ? font->lineHeight() : 0;
    return height >= 0 && height < 1e6 ? int(height) : 0;
}

void drawChartText(cairo_t* cr, ScaledFont* font, const string& text, int x, int y) {
    if (font)
        drawChartTextOnBaseline(cr, font, text, x, y + font->ascent());
}

void drawChartTextOnBaseline(cairo_t* cr, ScaledFont* font, const string& text, double x, double baseline) {
    if (!text.empty() && font)
        font->drawText(cr, x, baseline, text);
}
