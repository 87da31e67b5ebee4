#pragma once
// Drawing surfaces: an image in memory, or a PDF, PostScript or SVG file
// being written, each over one cairo surface that it owns. A surface paints
// itself into a rectangle of any cairo context and saves itself as a
// raster image (PNG through pngencoder.h, the other formats through
// gdk-pixbuf).

#include "base/geometry.h"
#include "base/valueset.h"
#include "core/refcounted.h"
#include "core/text.h"

#include <stddef.h>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// The image formats of gdk-pixbuf by their names; none has none.
#define IMAGE_FORMAT_VALUES(row)                                                                          \
    row(none, 0, "") row(bmp, 1, "bmp") row(gif, 2, "gif") row(ico, 3, "ico") row(jpeg, 4, "jpeg") row(png, 5, "png") \
    row(svg, 6, "svg") row(svgz, 7, "svgz")
VALUE_SET(ImageFormat, imageFormatChoices, IMAGE_FORMAT_VALUES)
// gdk-pixbuf's name of the format; empty for none.
const char* imageFormatName(ImageFormat format);

class ISurface : public RefCounted {
public:
    // The surface, null when it could not be made; the ISurface owns it.
    virtual cairo_surface_t* getCairoSurface() = 0;
    // Pixels, or points for the file surfaces.
    virtual Point getSize() = 0;
    // Paints the surface into the rectangle of the context: translated to
    // its origin and scaled to its size; the transformation stays on the
    // context.
    virtual void paint(cairo_t* cr, const Rect& rect) = 0;
    // Encodes the surface as an image into a buffer allocated by GLib
    // (free it with g_free). Transparent parts come out as if
    // painted on white. False (logged) on failure.
    virtual bool saveToBuffer(char** data, size_t* length, ImageFormat format) = 0;
    virtual bool saveToFile(const string& path, ImageFormat format) = 0;
};

// What every surface over one cairo surface shares.
class CairoSurface : public ISurface {
public:
    ~CairoSurface() override;

    cairo_surface_t* getCairoSurface() override { return surface; }
    Point getSize() override { return size; }
    void paint(cairo_t* cr, const Rect& rect) override;
    bool saveToBuffer(char** data, size_t* length, ImageFormat format) override;
    bool saveToFile(const string& path, ImageFormat format) override;

protected:
    explicit CairoSurface(const Point& size) : surface(nullptr), size(size) {}
    // Destroys the cairo surface (a file surface finishes its document).
    void destroySurface();

    cairo_surface_t* surface;
    Point size;
};
