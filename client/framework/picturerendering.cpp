#include "client/framework/picturerendering.h"

#include "base/log.h"
#include "client/framework/picture.h"
#include "client/framework/picturesize.h"

#include <cairo.h>

cairo_surface_t* renderPictureSurface(Picture* picture, const Point& size) {
    if (!picture || !isPictureSizeAllowed(size.x, size.y))
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        guardedLog() << "renderPictureSurface: " << cairo_status_to_string(cairo_surface_status(surface)) << endl;
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    picture->draw(cr, size);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

void PictureRendering::finish(cairo_surface_t* surface) {
    job = nullptr;
    RefPtr<ImageSurface> rendering = new ImageSurface(surface, wanted);
    // The listener may let go of this rendering.
    RefPtr<PictureRendering> keep = this;
    done(rendering);
}
