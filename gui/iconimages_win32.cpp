#include "gui/win32.h"

#include "gui/iconimages.h"

#include "base/log.h"
#include "gui/dc.h"
#include "gui/dibsection.h"
#include "gui/drawingobjects.h"

namespace {

const BLENDFUNCTION iconBlend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

// Backgrounds the made image is tried over against DrawIconEx: channels
// apart, so that a pixel that inverts cannot pass for a blend.
const uint32_t iconCheckBackgrounds[] = {0x0020A0E0, 0x00C85A11};

// A memory DC over a section of its own, for making an image.
class IconScratch {
public:
    explicit IconScratch(const Point& pixels) : section(createDibSection(pixels)) {
        dc = section ? createCompatibleDC(nullptr) : nullptr;
        if (dc && !dc->selectBitmap(section))
            dc = nullptr;
    }

    bool ready() const { return dc != nullptr; }
    HDC handle() const { return dc->getHandle(); }
    uint32_t* pixels() const { return reinterpret_cast<uint32_t*>(section->getBits()); }
    size_t count() const { return size_t(section->getPixelSize().x) * size_t(section->getPixelSize().y); }
    int width() const { return section->getPixelSize().x; }

    void fill(uint32_t color) {
        GdiFlush();
        uint32_t* bits = pixels();
        for (size_t i = 0, end = count(); i < end; ++i)
            bits[i] = color;
    }
    // What DrawIconEx draws over the colour, as 0x00RRGGBB.
    bool drawOver(uint32_t color, HICON icon, int size, vector<uint32_t>& drawn) {
        fill(color);
        if (!DrawIconEx(handle(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL))
            return false;
        GdiFlush();
        drawn = vector<uint32_t>(pixels(), pixels() + count());
        for (uint32_t& pixel : drawn)
            pixel &= 0xFFFFFF;
        return true;
    }

private:
    RefPtr<DibSection> section;
    RefPtr<DC> dc;
};

// The premultiplied pixel that, blended, gives `black` over black and
// `white` over white: its alpha is 255 less what white keeps of itself, the
// same in every channel, and no channel may exceed it. False when none does.
bool iconPixelFrom(uint32_t black, uint32_t white, uint32_t& pixel) {
    int alpha = -1;
    for (int shift = 0; shift < 24; shift += 8) {
        int low = int(black >> shift & 0xFF);
        int high = int(white >> shift & 0xFF);
        int channelAlpha = 255 - (high - low);
        if (high < low || (alpha >= 0 && channelAlpha != alpha) || low > channelAlpha)
            return false;
        alpha = channelAlpha;
    }
    pixel = uint32_t(alpha) << 24 | black;
    return true;
}

void logIconRefused(const Point& pixels) {
    debugLog() << "An icon drawn by DrawIconEx: its image at " << pixels.x << "x" << pixels.y
               << " is not one alpha can give" << endl;
}

bool oneBitTarget(HDC target) {
    if (GetObjectType(target) != OBJ_MEMDC)
        return false;
    BITMAP bitmap;
    HGDIOBJ selected = GetCurrentObject(target, OBJ_BITMAP);
    return selected && GetObjectW(selected, sizeof bitmap, &bitmap) && bitmap.bmBitsPixel == 1;
}

}  // namespace

IconImages::IconImages() = default;
IconImages::~IconImages() = default;

bool IconImages::draw(HDC target, const Icon& icon, int x, int y, int size) {
    const Image* found = nullptr;
    for (const Image& image : images)
        if (image.size == size)
            found = &image;
    if (!found && images.size() < maxImages) {
        images.push_back(make(icon, size));
        found = &images.back();
    }
    if (found && found->dc && !oneBitTarget(target) &&
        GdiAlphaBlend(target, x, y, found->pixels.x, found->pixels.y, found->dc->getHandle(), 0, 0,
                      found->pixels.x, found->pixels.y, iconBlend))
        return true;
    return DrawIconEx(target, x, y, icon.getHandle(), size, size, 0, nullptr, DI_NORMAL);
}

IconImages::Image IconImages::make(const Icon& icon, int size) {
    Point pixels = size ? Point(size, size) : icon.getSize();
    Image image = {size, pixels, nullptr};
    if (pixels.x <= 0 || pixels.y <= 0 || pixels.x > maxSide || pixels.y > maxSide)
        return image;
    // A pixel more each way: an icon that draws beyond the size it gives
    // shows there.
    IconScratch scratch(Point(pixels.x + 1, pixels.y + 1));
    RefPtr<DibSection> section = createDibSection(pixels);
    vector<uint32_t> black, white;
    if (!section || !scratch.ready() || !scratch.drawOver(0, icon.getHandle(), size, black) ||
        !scratch.drawOver(0xFFFFFF, icon.getHandle(), size, white))
        return image;
    int width = scratch.width();
    uint32_t* bits = reinterpret_cast<uint32_t*>(section->getBits());
    for (size_t i = 0; i < black.size(); ++i) {
        int column = int(i % size_t(width));
        int row = int(i / size_t(width));
        bool inside = column < pixels.x && row < pixels.y;
        uint32_t pixel = 0;
        if (!iconPixelFrom(black[i], white[i], pixel) || (!inside && pixel >> 24)) {
            logIconRefused(pixels);
            return image;
        }
        if (inside)
            bits[row * pixels.x + column] = pixel;
    }
    RefPtr<DC> dc = createCompatibleDC(nullptr);
    bool same = dc && dc->selectBitmap(section);
    vector<uint32_t> expected;
    for (uint32_t background : iconCheckBackgrounds) {
        same = same && scratch.drawOver(background, icon.getHandle(), size, expected);
        if (!same)
            break;
        scratch.fill(background);
        same = GdiAlphaBlend(scratch.handle(), 0, 0, pixels.x, pixels.y, dc->getHandle(), 0, 0, pixels.x, pixels.y,
                             iconBlend);
        GdiFlush();
        const uint32_t* blended = scratch.pixels();
        for (size_t i = 0; same && i < expected.size(); ++i)
            same = (blended[i] & 0xFFFFFF) == expected[i];
    }
    if (!same) {
        logIconRefused(pixels);
        return image;
    }
    image.dc = dc;
    return image;
}
