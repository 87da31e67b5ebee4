#include "client/charts/chartpaint.h"

#include "client/framework/scaledfont.h"
#include "client/framework/textblock.h"

#include <cairo.h>

void setChartColor(cairo_t* cr, uint32_t color, double alpha) {
    double red = (color & 0xFF) / 255.0, green = (color >> 8 & 0xFF) / 255.0, blue = (color >> 16 & 0xFF) / 255.0;
    if (alpha >= 1)
        cairo_set_source_rgb(cr, red, green, blue);
    else
        cairo_set_source_rgba(cr, red, green, blue, alpha < 0 ? 0 : alpha);
}

int chartTextWidth(ScaledFont* font, const string& text) {
    TextBlock block;
    if (!block.wrap(font, text, -1, -1))
        return 0;
    return block.getSize().x;
}

int chartFontHeight(ScaledFont* font) {
    double height = font ? font->lineHeight() : 0;
    return height >= 0 && height < 1e6 ? int(height) : 0;
}

void drawChartText(cairo_t* cr, ScaledFont* font, const string& text, int x, int y) {
    if (text.empty())
        return;
    TextBlock block;
    if (block.wrap(font, text, -1, -1))
        block.draw(cr, x, y, TextBlock::left);
}
