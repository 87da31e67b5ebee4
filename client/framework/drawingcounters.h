#pragma once
// Process-wide counts of the costly objects the drawing code makes, for
// tests and benchmarks that check that repeated paints make none: picture
// renderings of the picture cache, font faces and scaled fonts of the font
// managers.

#include <stdint.h>

struct DrawingCounters {
    uint64_t renderings = 0;
    uint64_t faces = 0;
    uint64_t scaledFonts = 0;
};

DrawingCounters& drawingCounters();
