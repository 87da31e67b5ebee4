#include "client/framework/pixbufsurface.h"

#include "base/log.h"
#include "client/framework/picturesize.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdint.h>
#include <stdlib.h>

namespace {

cairo_user_data_key_t pixelsKey;

}  // namespace

cairo_surface_t* pixbufToSurface(GdkPixbuf* pixbuf) {
    if (!pixbuf)
        return nullptr;
    int width = gdk_pixbuf_get_width(pixbuf);
    int height = gdk_pixbuf_get_height(pixbuf);
    if (!isPictureSizeAllowed(width, height)) {
        debugLog() << "pixbufToSurface: too big " << width << "x" << height << endl;
        return nullptr;
    }
    int channels = gdk_pixbuf_get_n_channels(pixbuf);
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || (channels != 3 && channels != 4)) {
        debugLog() << "pixbufToSurface: unsupported pixel layout" << endl;
        return nullptr;
    }
    cairo_format_t format = channels == 3 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    size_t stride = size_t(width) * 4;
    unsigned char* pixels = static_cast<unsigned char*>(malloc(stride * size_t(height)));
    if (!pixels) {
        debugLog() << "pixbufToSurface: OOM" << endl;
        return nullptr;
    }
    const unsigned char* source = gdk_pixbuf_read_pixels(pixbuf);
    size_t sourceStride = size_t(gdk_pixbuf_get_rowstride(pixbuf));
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = source + size_t(y) * sourceStride;
        unsigned char* to = pixels + size_t(y) * stride;
        if (channels == 3) {
            for (int x = 0; x < width; ++x, from += 3, to += 4) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                to[3] = 255;
            }
        } else {
            for (int x = 0; x < width; ++x, from += 4, to += 4) {
                unsigned alpha = from[3];
                for (int c = 0; c < 3; ++c) {
                    unsigned t = from[c] * alpha + 127;
                    to[2 - c] = (unsigned char)((t + (t >> 8)) >> 8);
                }
                to[3] = (unsigned char)alpha;
            }
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, format, width, height, int(stride));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &pixelsKey, pixels, free) != CAIRO_STATUS_SUCCESS) {
        debugLog() << "pixbufToSurface: " << cairo_status_to_string(cairo_surface_status(surface)) << endl;
        cairo_surface_destroy(surface);
        free(pixels);
        return nullptr;
    }
    return surface;
}

GdkPixbuf* surfaceToPixbuf(cairo_surface_t* image) {
    cairo_surface_flush(image);
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    GdkPixbuf* pixbuf = width > 0 && height > 0 ? gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height)
                                                : nullptr;
    if (!pixbuf) {
        debugLog() << "ImageSurface gdk_pixbuf_new failed" << endl;
        return nullptr;
    }
    // Alpha is dropped: a transparent pixel (premultiplied 0, 0, 0, 0) would
    // come out black, so every pixel is composited on white instead.
    bool alpha = cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32;
    const unsigned char* source = cairo_image_surface_get_data(image);
    size_t sourceStride = size_t(cairo_image_surface_get_stride(image));
    unsigned char* target = gdk_pixbuf_get_pixels(pixbuf);
    size_t targetStride = size_t(gdk_pixbuf_get_rowstride(pixbuf));
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = source + size_t(y) * sourceStride;
        unsigned char* to = target + size_t(y) * targetStride;
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            unsigned white = alpha ? 255u - from[3] : 0u;
            to[0] = (unsigned char)(from[2] + white);
            to[1] = (unsigned char)(from[1] + white);
            to[2] = (unsigned char)(from[0] + white);
        }
    }
    return pixbuf;
}
