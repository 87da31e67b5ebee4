#pragma once
// A font face at one size, as cairo measures and draws with it. Shared and
// cached by the font manager; measurements of a null or failed font are 0.

#include "base/geometry.h"
#include "refcounted.h"
#include "refptr.h"
#include "text.h"

typedef struct _cairo_scaled_font cairo_scaled_font_t;

class FontFace;

class ScaledFont : public RefCounted {
public:
    // Takes over the reference to the font; keeps the face it was made of.
    ScaledFont(cairo_scaled_font_t* font, FontFace* face);
    ~ScaledFont() override;

    // Null when cairo could not make the font.
    virtual cairo_scaled_font_t* getCairoFont();
    virtual double ascent();
    // The font extents' height: the distance of two baselines.
    virtual double lineHeight();
    // The ink width of the text (its text extents' width).
    virtual double textWidth(const string& text);
    // The widest line's width and the sum of the line heights, lines split
    // at "\r\n", each truncated to whole pixels.
    virtual Point measureLines(const string& text);

    FontFace* face() const { return fontFace; }

private:
    void measureFont();

    cairo_scaled_font_t* font;
    RefPtr<FontFace> fontFace;
    double fontAscent;
    double fontHeight;
};
