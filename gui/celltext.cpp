#include "gui/celltext.h"

#include "gui/linefeeds.h"
#include "gui/textshaping.h"

#include <cairo.h>

void printCellText(cairo_t* cr, const string& text, const Rect& cell, bool leftAlign) {
    ShapingFont* font = contextFont(cr);
    if (text.empty() || !font || cell.isEmpty())
        return;
    // Only what the cell can show is shaped: of a long text a prefix.
    double width = 0;
    string shown = font->ellipsize(onOneLine(text), cell.width(), &width);
    if (shown.empty())
        return;
    RefPtr<ShapedLine> line = font->shape(shown);
    double x = leftAlign ? cell.left : cell.right - line->width();
    cairo_save(cr);
    cairo_rectangle(cr, cell.left, cell.top, cell.width(), cell.height());
    cairo_clip(cr);
    line->draw(cr, x, cell.top + font->ascent());
    cairo_restore(cr);
}
