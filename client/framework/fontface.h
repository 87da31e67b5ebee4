#pragma once
// One cairo font face, shared: made by the font manager and kept in its
// cache for the life of the session. It also names the face for the text
// shaping layer (its family, bold, italic, and the manager's shaping
// context with the server's fonts), which draws and measures the text.

#include "gui/textshaping.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

class FontFace : public RefCounted {
public:
    // Takes over the reference to the face (which may be null). The
    // shaping context null means the process's (defaultShaping).
    explicit FontFace(cairo_font_face_t* face, ShapingContext* shaping = nullptr, const string& family = string(),
                      const FontStyle& style = FontStyle());
    ~FontFace() override;

    virtual cairo_font_face_t* getCairoFace();
    // Sets the face and the size on the context (its text is then shaped
    // in this face: contextFont) and answers the font's height in whole
    // pixels (0 for a null face).
    virtual int applyTo(cairo_t* cr, unsigned size);
    // The face at the size (in pixels) for the shaping layer.
    ShapingFont* shapingFont(double size);

private:
    cairo_font_face_t* face;
    RefPtr<ShapingContext> shaping;
    string family;
    FontStyle style;
};
