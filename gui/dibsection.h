#pragma once
// A top-down 32-bit DIB section (BI_RGB, blue-green-red-unused bytes) with a
// cairo image surface over its bits: what cairo draws is what the bitmap
// holds, ready to be blitted. Debian's cairo has no Win32 surface; this is
// the seam.

#include "base/geometry.h"
#include "gui/drawingobjects.h"
#include "core/refptr.h"

#include <cairo.h>
#include <stdint.h>

class DibSection : public Bitmap {
public:
    // The surface goes before the bitmap whose bits it points into.
    ~DibSection() override;

    const DibSection* asDibSection() const override { return this; }

    Point getPixelSize() const { return size; }
    uint8_t* getBits() const { return bits; }
    // Bytes per row (width * 4).
    int getStride() const { return size.x * 4; }
    // The pixel at (x, y) as 0x00RRGGBB.
    uint32_t getPixel(int x, int y) const { return reinterpret_cast<const uint32_t*>(bits)[y * size.x + x]; }

    // A cairo surface (CAIRO_FORMAT_RGB24) over the top-left part of the
    // bits; the caller destroys it, before the bitmap goes. Call
    // cairo_surface_flush before GDI touches the bits and
    // cairo_surface_mark_dirty after.
    cairo_surface_t* createSurface(const Point& part) const;

private:
    friend RefPtr<DibSection> createDibSection(const Point& size);
    DibSection(HBITMAP handle, uint8_t* bits, const Point& size);

    uint8_t* bits;
    Point size;
};

// A new section of at least 1 x 1 pixels; null (logged) when the
// platform refuses.
RefPtr<DibSection> createDibSection(const Point& size);
