#include "gui/terminalrendition.h"

#include "base/log.h"

namespace {

const uint8_t palette[16][3] = {
    {0, 0, 0},      {155, 0, 0},    {0, 155, 0},    {155, 155, 0},  {0, 0, 155},    {155, 0, 155},
    {0, 155, 155},  {155, 155, 155}, {85, 85, 85},  {255, 85, 85},  {85, 255, 85},  {255, 255, 85},
    {85, 85, 255},  {255, 85, 255}, {85, 255, 255}, {255, 255, 255},
};

}  // namespace

Color terminalPaletteColor(uint32_t index) {
    const uint8_t* rgb = palette[index & 15];
    return Color::fromRgb(rgb[0], rgb[1], rgb[2]);
}

Color terminalCursorColor() {
    return Color::fromRgb(255, 130, 198);
}

Color terminalBackgroundColor(uint32_t index, Color window) {
    if (index < CellAttribute::cursorBackground)
        return terminalPaletteColor(index);
    if (index == CellAttribute::cursorBackground)
        return terminalCursorColor();
    if (index == CellAttribute::defaultBackground)
        return window;
    debugLog() << "ERROR: getting bg color " << index << endl;
    return Color::fromRgb(0, 0, 0);
}

CellRendition cellRendition(CellAttribute attribute, bool selected) {
    CellRendition rendition;
    rendition.foreground = attribute.foreground();
    rendition.background = attribute.background();
    rendition.bold = attribute.style() == CellAttribute::bold;
    rendition.underline = attribute.style() == CellAttribute::underline;
    if (attribute.reverse()) {
        uint32_t swap = rendition.foreground;
        rendition.foreground = rendition.background;
        rendition.background = swap;
    }
    if (rendition.foreground < 8) {
        if (attribute.bright()) {
            rendition.foreground += 8;
        } else if (rendition.bold && attribute.background() != CellAttribute::defaultBackground) {
            rendition.foreground += 8;
            rendition.bold = false;
        }
    }
    if (selected) {
        uint32_t swap = rendition.foreground;
        rendition.foreground = rendition.background;
        rendition.background = swap;
    }
    return rendition;
}
