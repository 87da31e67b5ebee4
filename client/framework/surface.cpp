#include "client/framework/surface.h"

#include "base/log.h"
#include "client/framework/imagesurface.h"
#include "client/framework/pixbufsurface.h"
#include "client/framework/pngencoder.h"
#include "client/framework/replacingfile.h"
#include "common/filesystem.h"
#include "core/refptr.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <string.h>

namespace {

// The pixbuf of the surface's pixels; a surface that is not an image (a
// file surface) is painted into an image of its size first.
GdkPixbuf* pixbufOf(ISurface* surface) {
    cairo_surface_t* own = surface->getCairoSurface();
    if (!own)
        return nullptr;
    if (cairo_surface_get_type(own) == CAIRO_SURFACE_TYPE_IMAGE)
        return surfaceToPixbuf(own);
    RefPtr<ImageSurface> image = new ImageSurface(surface, surface->getSize());
    if (!image->getCairoSurface())
        return nullptr;
    return surfaceToPixbuf(image->getCairoSurface());
}

// The PNG of the surface's pixels (the program's own writer), a surface
// that is not an image painted into one first.
bool pngOf(ISurface* surface, vector<unsigned char>& out) {
    cairo_surface_t* own = surface->getCairoSurface();
    if (!own)
        return false;
    RefPtr<ImageSurface> painted;
    if (cairo_surface_get_type(own) != CAIRO_SURFACE_TYPE_IMAGE) {
        painted = new ImageSurface(surface, surface->getSize());
        own = painted->getCairoSurface();
        if (!own)
            return false;
    }
    cairo_surface_flush(own);
    cairo_format_t format = cairo_image_surface_get_format(own);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return false;
    return encodePng(cairo_image_surface_get_data(own), cairo_image_surface_get_width(own),
                     cairo_image_surface_get_height(own), size_t(cairo_image_surface_get_stride(own)),
                     format == CAIRO_FORMAT_ARGB32, out);
}

}  // namespace

const char* imageFormatName(ImageFormat format) {
    return choiceName(imageFormatChoices, uint32_t(format));
}

CairoSurface::~CairoSurface() {
    destroySurface();
}

void CairoSurface::destroySurface() {
    if (surface)
        cairo_surface_destroy(surface);
    surface = nullptr;
}

void CairoSurface::paint(cairo_t* cr, const Rect& rect) {
    if (!surface || size.x <= 0 || size.y <= 0)
        return;
    cairo_translate(cr, rect.left, rect.top);
    cairo_scale(cr, double(rect.width()) / size.x, double(rect.height()) / size.y);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
}

bool CairoSurface::saveToBuffer(char** data, size_t* length, ImageFormat format) {
    *data = nullptr;
    *length = 0;
    if (format == ImageFormat::png) {
        vector<unsigned char> png;
        if (!pngOf(this, png)) {
            debugLog() << "ImageSurface PNG: not encoded" << endl;
            return false;
        }
        *data = static_cast<char*>(g_malloc(png.size()));
        memcpy(*data, png.data(), png.size());
        *length = png.size();
        return true;
    }
    GdkPixbuf* pixbuf = pixbufOf(this);
    if (!pixbuf)
        return false;
    GError* error = nullptr;
    gsize bytes = 0;
    gchar* buffer = nullptr;
    bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &bytes, imageFormatName(format), &error, nullptr);
    g_object_unref(pixbuf);
    if (!saved) {
        debugLog() << "ImageSurface gdk_pixbuf_save_to_buffer " << (error ? error->message : "") << endl;
        if (error)
            g_error_free(error);
        return false;
    }
    *data = buffer;
    *length = bytes;
    return true;
}

bool CairoSurface::saveToFile(const string& path, ImageFormat format) {
    // Encoded in memory, then written beside the path and renamed over it:
    // a failure leaves the file that was there as it was.
    if (format == ImageFormat::png) {
        vector<unsigned char> png;
        if (!pngOf(this, png)) {
            debugLog() << "ImageSurface PNG " << path << ": not encoded" << endl;
            return false;
        }
        ReplacingFile file(path);
        bool saved = file.write(reinterpret_cast<const char*>(png.data()), png.size()) && file.commit();
        if (!saved)
            debugLog() << "ImageSurface PNG " << file.error() << endl;
        return saved;
    }
    char* data = nullptr;
    size_t length = 0;
    if (!saveToBuffer(&data, &length, format)) {
        debugLog() << "ImageSurface gdk_pixbuf_save " << path << ": not encoded" << endl;
        return false;
    }
    ReplacingFile file(path);
    bool saved = file.write(data, length) && file.commit();
    g_free(data);
    if (!saved)
        debugLog() << "ImageSurface gdk_pixbuf_save " << file.error() << endl;
    return saved;
}
