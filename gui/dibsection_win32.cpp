#include "gui/win32.h"

#include "gui/dibsection.h"

#include "base/errortext.h"
#include "base/log.h"

DibSection::DibSection(HBITMAP handle, uint8_t* bits, const Point& size) : Bitmap(handle), bits(bits), size(size) {}

DibSection::~DibSection() {}

cairo_surface_t* DibSection::createSurface(const Point& part) const {
    int width = part.x < size.x ? part.x : size.x;
    int height = part.y < size.y ? part.y : size.y;
    return cairo_image_surface_create_for_data(bits, CAIRO_FORMAT_RGB24, width, height, getStride());
}

RefPtr<DibSection> createDibSection(const Point& size) {
    Point pixels(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.x;
    // Negative: top-down, the row order of cairo's image surfaces.
    info.bmiHeader.biHeight = -pixels.y;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        debugLog() << "ERROR: CreateDIBSection failed width=" << pixels.x << ", height=" << pixels.y
                   << ", error=" << getLastErrorText() << endl;
        if (bitmap)
            DeleteObject(bitmap);
        return nullptr;
    }
    return new DibSection(bitmap, static_cast<uint8_t*>(bits), pixels);
}
