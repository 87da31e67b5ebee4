#include "client/framework/imagesurface.h"

#include "base/log.h"
#include "client/framework/picture.h"
#include "client/framework/picturesize.h"

#include <cairo.h>

cairo_t* createDrawingContext(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        debugLog() << "cairo_create: " << cairo_status_to_string(cairo_status(cr)) << endl;
        cairo_destroy(cr);
        return nullptr;
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    return cr;
}

ImageSurface::ImageSurface(const Point& size) : CairoSurface(size) {
    if (cairo_t* cr = begin())
        cairo_destroy(cr);
}

ImageSurface::ImageSurface(Picture* picture, const Point& requested)
    : CairoSurface(requested.x == 0 && requested.y == 0 && picture ? picture->getSize() : requested) {
    if (!picture)
        return;
    if (cairo_t* cr = begin()) {
        picture->draw(cr, size);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
}

ImageSurface::ImageSurface(cairo_surface_t* adopted, const Point& size) : CairoSurface(size) {
    surface = adopted;
}

ImageSurface::ImageSurface(ISurface* source, const Point& size) : CairoSurface(size) {
    if (cairo_t* cr = begin()) {
        if (source)
            source->paint(cr, Rect(size));
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
}

cairo_t* ImageSurface::begin() {
    // An empty picture makes an empty surface, without a word.
    if (size.x == 0 && size.y == 0)
        return nullptr;
    if (!isPictureSizeAllowed(size.x, size.y)) {
        debugLog() << "cairo_image_surface_create(" << size.x << ", " << size.y
                   << "): " << pictureSizeError(size.x, size.y) << endl;
        return nullptr;
    }
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        debugLog() << "cairo_image_surface_create(" << size.x << ", " << size.y
                   << "): " << cairo_status_to_string(cairo_surface_status(surface)) << endl;
        destroySurface();
        return nullptr;
    }
    cairo_t* cr = createDrawingContext(surface);
    if (!cr)
        destroySurface();
    return cr;
}
