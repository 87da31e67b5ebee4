#pragma once
// The colours and font of terminal cells: the sixteen-colour palette, the
// background lookup, and how a cell's attribute (reverse, bright, bold) and
// its selection turn into the colour indexes and font a run is drawn with.

#include "base/color.h"
#include "gui/terminalcell.h"

#include <stdint.h>

// Palette index 0-15: the eight colours, then their bright forms.
Color terminalPaletteColor(uint32_t index);

// The background of an index: 0-13 from the palette (8-13 only reach it as
// the exchanged foreground of selected bright text), 14 the cursor colour,
// 15 the window colour given. Any other index is logged and black.
Color terminalBackgroundColor(uint32_t index, Color window);

// The cursor cell's colour (background index 14).
Color terminalCursorColor();

struct CellRendition {
    // Text colour from the palette; background from terminalBackgroundColor.
    uint32_t foreground;
    uint32_t background;
    // The bold face (else the normal one).
    bool bold;
    bool underline;
};

// Reverse exchanges the two indexes; a foreground below 8 brightens (+8)
// when bright, or when bold on a coloured background, which then draws in
// the normal face; selected cells exchange the indexes once more.
CellRendition cellRendition(CellAttribute attribute, bool selected);
