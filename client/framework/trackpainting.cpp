#include "client/framework/trackpainting.h"

#include "client/framework/scaledfont.h"

#include <cairo.h>

namespace {

void setColor(cairo_t* cr, Color color) {
    cairo_set_source_rgb(cr, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0);
}

// The path is set: the face, then the outline, then the light edge up and
// left of it, so that both edges stay visible over the face.
void raise(cairo_t* cr, Color text, Color background) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_append_path(cr, path);
    setColor(cr, background);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_append_path(cr, path);
    setColor(cr, text);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, -1, -1);
    cairo_append_path(cr, path);
    setColor(cr, Color::fromValue(0xFFFFFF));
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_path_destroy(path);
}

} // namespace

void drawTrackHandle(cairo_t* cr, int x, int tipY, int unit, Color text, Color background) {
    int half = unit / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, x, tipY);
    cairo_line_to(cr, x + half, tipY - half);
    cairo_line_to(cr, x + half, tipY - unit);
    cairo_line_to(cr, x - half, tipY - unit);
    cairo_line_to(cr, x - half, tipY - half);
    cairo_close_path(cr);
    raise(cr, text, background);
}

void drawTrackBar(cairo_t* cr, const Rect& bar, Color text, Color background) {
    cairo_new_path(cr);
    cairo_rectangle(cr, bar.left, bar.top, bar.width(), bar.height());
    raise(cr, text, background);
}

void drawTrackText(cairo_t* cr, ScaledFont* font, int left, int baseline, const string& text, Color color) {
    if (!font || !font->getCairoFont() || text.empty())
        return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setColor(cr, color);
    font->drawText(cr, left, baseline, text);
    cairo_restore(cr);
}

void drawTrackLine(cairo_t* cr, int x1, int y1, int x2, int y2, Color color) {
    cairo_new_path(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    setColor(cr, color);
    cairo_stroke(cr);
}

int centredLabelLeft(int x, int width, int windowWidth) {
    int half = width / 2;
    int centre = x < windowWidth - half ? x : windowWidth - half;
    if (centre < half)
        centre = half;
    return centre - half;
}

int keptLabelLeft(int left, int width, int windowWidth) {
    if (left + width >= windowWidth)
        left = windowWidth - width - 1;
    return left;
}

int trackTextWidth(ScaledFont* font, const string& text) {
    return font ? (int)font->textWidth(text) : 0;
}
