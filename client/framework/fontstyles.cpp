#include "client/framework/fontstyles.h"

FontStyleChoice chooseFontStyle(uint32_t availableStyles, bool bold, bool italic) {
    FontStyleChoice choice;
    availableStyles &= 0xF;
    if (!availableStyles) {
        choice.bold = bold;
        choice.italic = italic;
        return choice;
    }
    choice.known = true;
    choice.enabledButtons = availableStyles;
    int style = (bold ? 1 : 0) + (italic ? 2 : 0);
    if (!(availableStyles & (1u << style)))
        for (style = 0; !(availableStyles & (1u << style)); ++style) {
        }
    choice.bold = (style & 1) != 0;
    choice.italic = (style & 2) != 0;
    choice.pressedButton = style + 1;
    return choice;
}

void applyFontStyle(LogicalFont& font, bool bold, bool italic) {
    font.weight = bold ? 700 : 0;
    font.italic = italic ? 1 : 0;
}

unsigned fontRecordHeight(const LogicalFont& font) {
    int64_t height = font.height;
    return (unsigned)(height < 0 ? -height : height);
}

bool fontRecordBold(const LogicalFont& font) {
    return font.weight > 699;
}
