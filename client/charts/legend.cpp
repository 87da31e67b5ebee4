#include "client/charts/legend.h"

#include "client/charts/chartpaint.h"
#include "client/framework/scaledfont.h"
#include "client/framework/textblock.h"

#include <cairo.h>
#include <math.h>

namespace {

double unroundedHeight(ScaledFont* font) {
    double height = font ? font->lineHeight() : 0;
    return height >= 0 && height < 1e6 ? height : 0;
}

// The colour swatch: a rounded rectangle two font heights wide, filled with
// the item's colour and outlined in the text colour.
void drawSwatch(cairo_t* cr, int x, int y, int fh, uint32_t color, uint32_t textColor) {
    double width = 2 * fh, height = fh;
    double radius = fh / 3;
    cairo_save(cr);
    cairo_translate(cr, x + 0.5, y + 0.5);
    cairo_new_path(cr);
    cairo_arc(cr, radius, radius, radius, M_PI, 3 * M_PI / 2);
    cairo_arc(cr, width - radius, radius, radius, 3 * M_PI / 2, 2 * M_PI);
    cairo_arc(cr, width - radius, height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, radius, height - radius, radius, M_PI / 2, M_PI);
    cairo_close_path(cr);
    setChartColor(cr, color);
    cairo_fill_preserve(cr);
    setChartColor(cr, textColor);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

LegendLayout::LegendLayout() : columns(0), rows(0) {}

bool LegendLayout::claim(ScaledFont* font, LegendPosition position, Rect& rectangle, const Point& minimumSize,
                         int padding, int swatchWidth, int lineHeight) {
    columns = rows = 0;
    box = Rect();
    int width = rectangle.width(), height = rectangle.height();
    if (width < 2 * padding + swatchWidth || height < 2 * padding)
        return false;
    int avail = height - 2 * padding;
    int widest = 0;
    for (const LegendItem& item : items) {
        int textWidth = chartTextWidth(font, item.text);
        if (textWidth > widest)
            widest = textWidth;
    }
    int cell = swatchWidth + widest + 2 * padding;
    if (cell < 1)
        cell = 1;
    int count = int(items.size());
    if (position == LegendPosition::top || position == LegendPosition::bottom) {
        columns = width / cell;
        if (columns > count)
            columns = count;
        if (columns < 1)
            columns = 1;
    } else {
        columns = 1;
    }
    rows = (count + columns - 1) / columns;
    int gaps = rows > 0 ? (rows - 1) * padding : 0;
    if (gaps > avail) {
        columns = rows = 0;
        return false;
    }
    avail -= gaps;
    if (columns == 1) {
        for (const LegendItem& item : items) {
            TextBlock block;
            if (!block.wrap(font, item.text, width - swatchWidth - 2 * padding, avail)) {
                columns = rows = 0;
                return false;
            }
            // A row is at least as high as its swatch (an empty text has
            // no lines).
            int rowHeight = block.getSize().y;
            avail -= rowHeight > lineHeight ? rowHeight : lineHeight;
        }
    } else {
        avail -= rows * lineHeight;
    }
    if (avail < 0) {
        columns = rows = 0;
        return false;
    }
    int legendHeight = height - avail;
    int legendWidth = columns * cell;
    // Never more than the rectangle has: a legend whose widest text (or
    // least size) does not fit gives up.
    int claimedWidth = legendWidth > minimumSize.x ? legendWidth : minimumSize.x;
    int claimedHeight = legendHeight > minimumSize.y ? legendHeight : minimumSize.y;
    bool side = position != LegendPosition::top && position != LegendPosition::bottom;
    if (side ? claimedWidth > width : claimedHeight > height) {
        columns = rows = 0;
        return false;
    }
    switch (position) {
        case LegendPosition::bottom:
            rectangle.bottom -= claimedHeight;
            box = Rect(rectangle.left, rectangle.bottom, rectangle.right, rectangle.bottom + claimedHeight);
            break;
        case LegendPosition::top:
            box = Rect(rectangle.left, rectangle.top, rectangle.right, rectangle.top + claimedHeight);
            rectangle.top += claimedHeight;
            break;
        case LegendPosition::left: {
            int top = rectangle.top + (height - legendHeight) / 2;
            box = Rect(rectangle.left, top, rectangle.left + claimedWidth, top + legendHeight);
            rectangle.left += claimedWidth;
            break;
        }
        default: {
            rectangle.right -= claimedWidth;
            int top = rectangle.top + (height - legendHeight) / 2;
            box = Rect(rectangle.right, top, rectangle.right + claimedWidth, top + legendHeight);
            break;
        }
    }
    return true;
}

void LegendLayout::draw(cairo_t* cr, ScaledFont* font, uint32_t textColor, int padding, int swatchWidth) {
    if (columns == 0 || items.empty())
        return;
    int fh = chartFontHeight(font);
    int cellWidth = box.width() / columns;
    int x = box.left, y = box.top + padding;
    int avail = box.height() - 2 * padding;
    int column = 0, tallest = 0;
    for (const LegendItem& item : items) {
        TextBlock block;
        bool fits = block.wrap(font, item.text, cellWidth - 2 * padding - swatchWidth, avail);
        drawSwatch(cr, x + padding, y, fh, item.color, textColor);
        if (fits) {
            setChartColor(cr, textColor);
            block.draw(cr, x + padding + swatchWidth, y, TextBlock::left);
        }
        int textHeight = fits && block.getSize().y > fh ? block.getSize().y : fh;
        if (textHeight > tallest)
            tallest = textHeight;
        if (++column == columns) {
            y += tallest + padding;
            avail -= tallest + padding;
            x = box.left;
            column = 0;
            tallest = 0;
        } else {
            x += cellWidth;
        }
    }
}

Legend::Legend(ScaledFont* font, int minimumWidth)
    : font(font), minimumWidth(minimumWidth), place(LegendPosition::right) {}

Legend::~Legend() {}

void Legend::addItem(const string& text, uint32_t color) { shared.items.push_back(LegendItem{text, color}); }

void Legend::removeItem(const string& text) {
    for (list<LegendItem>::iterator it = shared.items.begin(); it != shared.items.end(); ++it) {
        if (it->text == text) {
            shared.items.erase(it);
            return;
        }
    }
}

void Legend::clear() {
    shared.items.clear();
    shared.columns = shared.rows = 0;
}

bool Legend::layout(Rect& rectangle) {
    if (place == LegendPosition::hidden) {
        shared.columns = shared.rows = 0;
        return false;
    }
    double height = unroundedHeight(font);
    int padding = int(height / 3), swatchWidth = int(height * 5 / 2);
    if (!shared.claim(font, place, rectangle, Point(minimumWidth, 0), padding, swatchWidth, int(height)))
        return false;
    // The items are drawn inside the padding.
    shared.box.offset(padding, padding);
    return true;
}

void Legend::draw(cairo_t* cr, uint32_t textColor) {
    int fh = chartFontHeight(font);
    shared.draw(cr, font, textColor, fh / 3, fh * 5 / 2);
}

LineLegend::LineLegend() : textColor(0), padding(0), swatchWidth(0) {}

LineLegend::~LineLegend() {}

void LineLegend::addItem(const string& text, uint32_t color) { shared.items.push_back(LegendItem{text, color}); }

Rect LineLegend::layout(ScaledFont* scaledFont, LegendPosition position, const Rect& rectangle,
                        const Point& minimumSize, uint32_t color) {
    font = scaledFont;
    textColor = color;
    if (position == LegendPosition::hidden) {
        shared.columns = shared.rows = 0;
        return rectangle;
    }
    int fh = chartFontHeight(font);
    padding = fh / 2;
    swatchWidth = fh * 5 / 2;
    Rect left = rectangle;
    if (!shared.claim(font, position, left, minimumSize, padding, swatchWidth, fh))
        return Rect();
    return left;
}

void LineLegend::draw(cairo_t* cr) { shared.draw(cr, font, textColor, padding, swatchWidth); }
