#pragma once
// An icon's images at the sizes it is drawn at, each made once from what
// DrawIconEx (DI_NORMAL) draws over black and over white: a premultiplied
// 32-bit section kept selected in a memory DC of its own, drawn with one
// AlphaBlend. Under Wine every DrawIconEx asks the wineserver three times
// (a check of the display settings) and makes and deletes a DC and bitmaps;
// the blend asks nothing and makes nothing. An image that alpha cannot give
// pixel for pixel (parts that invert what lies under them, as cursors have),
// one that could not be made, and targets of one bit a pixel stay with
// DrawIconEx. DC::drawIcon draws through it, on one thread at a time (the
// GUI's), as the images are made on the first draw.

#include "base/geometry.h"
#include "gui/win32.h"
#include "core/refptr.h"
#include "core/vector.h"

class DC;
class Icon;

class IconImages {
public:
    IconImages();
    ~IconImages();
    IconImages(const IconImages&) = delete;
    IconImages& operator=(const IconImages&) = delete;

    // Draws the icon at size x size (0: its own size) with its top-left at
    // (x, y), as DrawIconEx does; false when the platform refused.
    bool draw(HDC target, const Icon& icon, int x, int y, int size);

    // The sides an image is kept for at most, and the sizes kept at most:
    // larger or more are drawn by DrawIconEx each time.
    static const int maxSide = 256;
    static const size_t maxImages = 4;

private:
    struct Image {
        int size;
        Point pixels;
        // A memory DC that keeps the image's section selected; null: drawn
        // by DrawIconEx.
        RefPtr<DC> dc;
    };

    Image make(const Icon& icon, int size);

    vector<Image> images;
};
