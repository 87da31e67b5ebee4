#pragma once
// Text in lines split at "\r\n", measured and drawn with the font already
// set on a cairo context (FontFace::applyTo, or a ScaledFont's cairo font:
// the cairo font gives the vertical metrics, its shaping font the text).

#include "base/geometry.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

typedef struct _cairo cairo_t;

class ShapedLine;
class ShapingFont;

// The widest line's width and the line count times the font's height, each
// truncated to whole pixels.
Point measureMultilineText(cairo_t* cr, const string& text);
// The first baseline at origin.y plus the font's ascent; each line centred
// in the width (integer halving), the baseline moving down by the font's
// height per line.
void drawMultilineTextCentered(cairo_t* cr, const Point& origin, int width, const string& text);

// The lines of one text shaped with one font and kept, for a view that draws
// the same text at every repaint (a map's labels): drawn as
// drawMultilineTextCentered draws them, with no look-up of the font or the
// lines. Shaped anew when the font or the text differs from the kept one.
class KeptLines {
public:
    KeptLines();
    ~KeptLines();
    // `font` is the shaping font of the font set on the context.
    void drawCentered(cairo_t* cr, ShapingFont* font, const Point& origin, int width, const string& text);
    void clear();

private:
    RefPtr<ShapingFont> font;
    string text;
    vector<RefPtr<ShapedLine>> lines;
};
// Removes every "\r" and "\n" at the end.
void trimLineEnds(string& text);
