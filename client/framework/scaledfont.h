#pragma once
// A font face at one size, as the client measures and draws with it. Shared
// and cached by the font manager; measurements of a null or failed font
// are 0. The cairo scaled font gives the vertical metrics; the text is
// measured and drawn through the shaping layer (gui/textshaping.h), so
// every script comes out right.

#include "base/geometry.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

class FontFace;
class ShapingFont;

class ScaledFont : public RefCounted {
public:
    // Takes over the reference to the font; keeps the face it was made of.
    // The size in pixels (0: the font's own matrix says).
    ScaledFont(cairo_scaled_font_t* font, FontFace* face, double size = 0);
    ~ScaledFont() override;

    // Null when cairo could not make the font.
    virtual cairo_scaled_font_t* getCairoFont();
    virtual double ascent();
    // The font extents' height: the distance of two baselines.
    virtual double lineHeight();
    // The shaped text's advance width. Remembered per text (at most
    // maxMeasured texts), as measureLines: the shaping layer's cache holds
    // fewer lines than a large map's labels at all its zoom levels, and
    // each label is fitted to its width again at every zoom step.
    virtual double textWidth(const string& text);
    // The widest line's width and the sum of the line heights, lines split
    // at "\r\n", each truncated to whole pixels. Remembered per text (at
    // most maxMeasured texts): a map's labels are measured again at every
    // zoom level it returns to.
    virtual Point measureLines(const string& text);
    static constexpr size_t maxMeasured = 8192;
    // Draws one line (any bytes: it is made display text) starting at x
    // with its baseline at y, in the context's source. Nothing for a
    // failed font.
    void drawText(cairo_t* cr, double x, double baseline, const string& text);
    // The text as it fits into maxWidth, cut with "..." (ShapingFont::ellipsize).
    string ellipsize(const string& text, double maxWidth, double* width);

    FontFace* face() const { return fontFace; }
    // Null for a failed font.
    ShapingFont* shaping();

private:
    void measureFont();

    cairo_scaled_font_t* font;
    RefPtr<FontFace> fontFace;
    double size;
    // Looked up once (the face holds the shaping context it belongs to).
    ShapingFont* shapingFont;
    bool shapingLooked;
    double fontAscent;
    double fontHeight;
    map<string, Point> measured;
    map<string, double> widths;
};
