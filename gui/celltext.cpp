#include "gui/celltext.h"

#include <cairo.h>

void printCellText(cairo_t* cr, const string& text, const Rect& cell, bool leftAlign) {
    if (text.empty())
        return;
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    double x = cell.left;
    if (!leftAlign) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        x = cell.right - extents.width;
    }
    cairo_move_to(cr, x, cell.top + font.ascent);
    cairo_show_text(cr, text.c_str());
}
