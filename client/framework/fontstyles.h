#pragma once
// The styles of the font field: a family offers some of Normal, Bold,
// Italic and Bold Italic (a mask, bit 0 Normal .. bit 3 Bold Italic; 0 for
// a family nobody knows), and the field shows one style button pressed,
// 1 Normal, 2 Bold, 3 Italic, 4 Bold Italic. A style the family lacks gives
// way to the first one it has.

#include "client/framework/logicalfont.h"

#include <stdint.h>

struct FontStyleChoice {
    // False for an unknown family: every style button disabled, nothing
    // else changes.
    bool known = false;
    // Bit n - 1 for the button n.
    uint32_t enabledButtons = 0;
    int pressedButton = 0;
    bool bold = false;
    bool italic = false;
};

FontStyleChoice chooseFontStyle(uint32_t availableStyles, bool bold, bool italic);
// The style into the record: weight 700 or 0, the italic byte.
void applyFontStyle(LogicalFont& font, bool bold, bool italic);
// What the record shows: its size (the height without sign), bold (a weight
// of 700 and up) and italic.
unsigned fontRecordHeight(const LogicalFont& font);
bool fontRecordBold(const LogicalFont& font);
