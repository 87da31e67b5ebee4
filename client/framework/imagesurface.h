#pragma once
// A surface of 32-bit pixels with alpha in memory (cairo ARGB32), made
// empty (transparent), from a picture rendered at a size, or from another
// surface painted into it. Sizes over the picture limits make no surface.

#include "client/framework/surface.h"

class Picture;

class ImageSurface : public CairoSurface {
public:
    explicit ImageSurface(const Point& size);
    // Renders the picture at the size; 0 x 0 means the picture's own size.
    ImageSurface(Picture* picture, const Point& size);
    // Takes over a cairo image surface of the size (null for none).
    ImageSurface(cairo_surface_t* adopted, const Point& size);
    // Paints the other surface stretched over the size.
    ImageSurface(ISurface* source, const Point& size);

private:
    // Makes the cairo surface and a context on it; null (logged) on failure.
    cairo_t* begin();
};

// A new cairo context on the surface with round joins and caps, as every
// context of the drawing code; null (logged, the surface left alone) when
// cairo refuses it.
cairo_t* createDrawingContext(cairo_surface_t* surface);
