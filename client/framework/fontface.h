#pragma once
// One cairo font face, shared: made by the font manager and kept in its
// cache for the life of the session.

#include "refcounted.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

class FontFace : public RefCounted {
public:
    // Takes over the reference to the face (which may be null).
    explicit FontFace(cairo_font_face_t* face);
    ~FontFace() override;

    virtual cairo_font_face_t* getCairoFace();
    // Sets the face and the size on the context and answers the font's
    // height in whole pixels (0 for a null face).
    virtual int applyTo(cairo_t* cr, unsigned size);

private:
    cairo_font_face_t* face;
};
