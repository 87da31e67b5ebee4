#include "client/framework/fontface.h"

#include <cairo.h>

FontFace::FontFace(cairo_font_face_t* face, ShapingContext* shaping, const string& family, const FontStyle& style)
    : face(face), shaping(shaping), family(family), style(style) {
    // Text drawn with this face set on a context (cairo_set_scaled_font)
    // is shaped in the same font.
    if (face && cairo_font_face_status(face) == CAIRO_STATUS_SUCCESS)
        setFaceShaping(face, shaping ? shaping : defaultShaping(), FontRequest(family, 0, style));
}

FontFace::~FontFace() {
    if (face)
        cairo_font_face_destroy(face);
}

cairo_font_face_t* FontFace::getCairoFace() {
    return face;
}

ShapingFont* FontFace::shapingFont(double size) {
    ShapingContext* context = shaping ? shaping.get() : defaultShaping();
    return context->font(FontRequest(family, size, style));
}

int FontFace::applyTo(cairo_t* cr, unsigned size) {
    if (!face)
        return 0;
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    return int(extents.height);
}
