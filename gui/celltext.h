#pragma once
// The drawing that the cell renderers share: a text aligned and cut to a
// cell, a bar with its number, and the text tooltips of cells. Declared
// here for the renderers' pure code; the Win32 build draws, the native build
// (no screen) draws nothing and makes no tooltips.

#include "base/geometry.h"
#include "core/text.h"
#include "core/refptr.h"
#include "gui/windowref.h"

#include <stdint.h>

typedef struct _cairo cairo_t;

class DC;
class IWindow;

// Empty text: nothing, 0. A right-aligned text narrower than the cell ends
// at the cell's right edge and the cell's width is answered; any other text
// is drawn from the cell's left, cut with "..." to the cell's width, and
// the drawn width is answered.
int drawCellText(DC* dc, const string& text, const Rect& cell, bool leftAlign);
// The text right-aligned in a number area as wide as "100" plus 1 pixel at
// the cell's left (not clipped), then a bar of the given width in the rest
// of the cell, one pixel shorter at the top and the bottom, in the bar
// colour. Nothing when the cell is narrower than 6 pixels. Answers the
// cell's width (0 when nothing was drawn).
int drawCellBar(DC* dc, const string& text, const Rect& cell, uint32_t value, uint32_t maximum);
// The tooltip of a cell's text: one showing `tip` when the cell is
// narrower than the text or the two texts differ; otherwise null.
RefPtr<IWindow> createCellTextTooltip(DC* dc, const string& text, const string& tip, const Rect& cell);
// A tooltip with the text; null for an empty text.
RefPtr<IWindow> createTextTooltip(const string& text);

// The text with cairo as the member cells print it, in the context's text
// font (contextFont): from the cell's left, or ending at its right edge, on
// the baseline one font ascent below the cell's top; clipped to the cell,
// and a text wider than the cell cut with "..." as on screen. An empty
// text (or a context without a text font) prints nothing.
void printCellText(cairo_t* cr, const string& text, const Rect& cell, bool leftAlign);
