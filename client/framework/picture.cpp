#include "client/framework/picture.h"

#include "base/log.h"
#include "client/framework/picturesize.h"
#include "client/framework/pixbufsurface.h"
#include "client/framework/svgdocument.h"
#include "common/filesystem.h"
#include "core/vector.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

bool isFileTarget(cairo_t* cr) {
    switch (cairo_surface_get_type(cairo_get_target(cr))) {
    case CAIRO_SURFACE_TYPE_PDF:
    case CAIRO_SURFACE_TYPE_PS:
    case CAIRO_SURFACE_TYPE_SVG:
        return true;
    default:
        return false;
    }
}

void paintSurface(cairo_t* cr, cairo_surface_t* surface) {
    if (!surface)
        return;
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
}

// What the loader's header callback found.
struct HeaderCheck {
    int width = 0;
    int height = 0;
    bool seen = false;
    bool refused = false;
};

// Called once the header is read, before the pixels are allocated: a size
// of 0 x 0 makes the loader stop without allocating them.
void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    HeaderCheck* check = static_cast<HeaderCheck*>(data);
    check->width = width;
    check->height = height;
    check->seen = true;
    if (!isPictureSizeAllowed(width, height)) {
        check->refused = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

void initialiseTypes() {
    static bool done = false;
    if (!done) {
        done = true;
#if !GLIB_CHECK_VERSION(2, 36, 0)
        g_type_init();
#endif
        // SVG goes to librsvg through readSvgDocument alone: gdk-pixbuf's
        // SVG loader would hand librsvg the file unchecked, also when an
        // SVG document comes embedded in another.
        GSList* formats = gdk_pixbuf_get_formats();
        for (GSList* item = formats; item; item = item->next) {
            GdkPixbufFormat* format = static_cast<GdkPixbufFormat*>(item->data);
            gchar* name = gdk_pixbuf_format_get_name(format);
            if (name && strcmp(name, "svg") == 0)
                gdk_pixbuf_format_set_disabled(format, TRUE);
            g_free(name);
        }
        g_slist_free(formats);
    }
}

uint32_t bigEndian32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// A PNG or JPEG file that ends before its picture does: libpng and libjpeg
// take that for a warning and show the rest grey. Empty when the file is
// whole (or of another kind), else the reason.
string truncation(const unsigned char* data, size_t length) {
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (length >= sizeof png && memcmp(data, png, sizeof png) == 0) {
        size_t at = sizeof png;
        while (at + 8 <= length) {
            uint32_t chunk = bigEndian32(data + at);
            if (memcmp(data + at + 4, "IEND", 4) == 0)
                return string();
            if (uint64_t(at) + 12 + chunk > length)
                break;
            at += 12 + chunk;
        }
        return "damaged picture: the PNG file ends early";
    }
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        // The last scan must be followed by the end of the picture (an
        // embedded thumbnail has its own end, before it).
        size_t lastScan = 0, lastEnd = 0;
        for (size_t i = 2; i + 1 < length; ++i) {
            if (data[i] != 0xFF)
                continue;
            if (data[i + 1] == 0xDA)
                lastScan = i;
            else if (data[i + 1] == 0xD9)
                lastEnd = i;
        }
        if (!lastScan || lastEnd < lastScan)
            return "damaged picture: the JPEG file ends early";
    }
    return string();
}

// The raster picture, or null with the reason.
GdkPixbuf* readPixbuf(const unsigned char* data, size_t length, string& reason) {
    initialiseTypes();
    reason = truncation(data, length);
    if (!reason.empty())
        return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    HeaderCheck check;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), &check);
    GError* error = nullptr;
    bool written = gdk_pixbuf_loader_write(loader, data, length, &error);
    if (error) {
        reason = error->message;
        g_clear_error(&error);
    }
    bool closed = gdk_pixbuf_loader_close(loader, &error);
    if (error) {
        if (reason.empty())
            reason = error->message;
        g_clear_error(&error);
    }
    GdkPixbuf* pixbuf = nullptr;
    if (written && closed && !check.refused) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        if (pixbuf)
            g_object_ref(pixbuf);
    }
    g_object_unref(loader);
    if (check.refused) {
        reason = pictureSizeError(check.width, check.height);
        return nullptr;
    }
    if (pixbuf && !isPictureSizeAllowed(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf))) {
        reason = pictureSizeError(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
        g_object_unref(pixbuf);
        return nullptr;
    }
    if (!pixbuf && reason.empty())
        reason = "not a picture";
    return pixbuf;
}

// The size embedded bytes declare as a raster picture, read by
// gdk-pixbuf's loader fed a block at a time until it knows (no pixels are
// allocated: the size is then set to 0 x 0). False when no size was found.
bool embeddedSize(const string& bytes, int64_t& width, int64_t& height) {
    initialiseTypes();
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    HeaderCheck check;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(+[](GdkPixbufLoader* loader, int w, int h, gpointer out) {
                         HeaderCheck* found = static_cast<HeaderCheck*>(out);
                         found->width = w;
                         found->height = h;
                         found->seen = true;
                         gdk_pixbuf_loader_set_size(loader, 0, 0);
                     }),
                     &check);
    const size_t block = 4096;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t at = 0; at < bytes.size() && !check.seen; at += block) {
        size_t count = bytes.size() - at < block ? bytes.size() - at : block;
        if (!gdk_pixbuf_loader_write(loader, data + at, count, nullptr))
            break;
    }
    gdk_pixbuf_loader_close(loader, nullptr);
    g_object_unref(loader);
    width = check.width;
    height = check.height;
    return check.seen;
}

// The SVG picture's handle and size, or null with the reason. The handle
// is made from the document as readSvgDocument wrote it, in memory without
// a base file, so librsvg resolves no reference to another file.
RsvgHandle* readSvg(const string& document, double& width, double& height, string& reason) {
    GError* error = nullptr;
    GInputStream* stream = g_memory_input_stream_new_from_data(document.data(), gssize(document.size()), nullptr);
    RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(stream);
    if (!handle) {
        reason = string("rsvg_handle_new_from_stream_sync: ") + (error ? error->message : "");
        g_clear_error(&error);
        return nullptr;
    }
    rsvg_handle_set_dpi(handle, 96);
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        gboolean hasWidth, hasHeight, hasViewBox;
        RsvgLength lengthWidth, lengthHeight;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &lengthWidth, &hasHeight, &lengthHeight, &hasViewBox,
                                             &viewBox);
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    if (!isfinite(w) || !isfinite(h) || w < 0.5 || h < 0.5) {
        reason = "picture without a usable size";
        g_object_unref(handle);
        return nullptr;
    }
    int64_t wholeWidth = int64_t(ceil(fmin(w, 1e12)));
    int64_t wholeHeight = int64_t(ceil(fmin(h, 1e12)));
    if (!isPictureSizeAllowed(wholeWidth, wholeHeight)) {
        reason = pictureSizeError(wholeWidth, wholeHeight);
        g_object_unref(handle);
        return nullptr;
    }
    width = w;
    height = h;
    return handle;
}

bool readFile(const string& path, vector<unsigned char>& bytes, string& reason) {
    string file = filesystem::unixPath(path);
    FILE* stream = file.empty() ? nullptr : fopen(file.c_str(), "rb");
    if (!stream) {
        reason = "cannot open the file";
        return false;
    }
    unsigned char block[65536];
    size_t count;
    while ((count = fread(block, 1, sizeof block, stream)) > 0) {
        if (bytes.size() + count > maxPictureFileBytes) {
            fclose(stream);
            reason = "picture file too big";
            return false;
        }
        bytes.insert(bytes.end(), block, block + count);
    }
    bool failed = ferror(stream) != 0;
    fclose(stream);
    if (failed)
        reason = "cannot read the file";
    return !failed;
}

Picture* failedPicture(const string& where, const string& reason, string* error) {
    debugLog() << "loadPicture " << where << ": " << reason << endl;
    if (error)
        *error = reason;
    return new PixbufPicture(nullptr);
}

}  // namespace

PixbufPicture::PixbufPicture(GdkPixbuf* pixbuf) : pixbuf(pixbuf) {}

PixbufPicture::~PixbufPicture() {
    if (pixbuf)
        g_object_unref(pixbuf);
}

Point PixbufPicture::getSize() {
    if (!pixbuf)
        return Point();
    return Point(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
}

void PixbufPicture::draw(cairo_t* cr, const Point& size) {
    Point natural = getSize();
    if (natural.x <= 0 || natural.y <= 0 || size.x <= 0 || size.y <= 0)
        return;
    if (isFileTarget(cr)) {
        // Documents keep the full resolution and scale it themselves.
        cairo_scale(cr, double(size.x) / natural.x, double(size.y) / natural.y);
        paintSurface(cr, pixbufToSurface(pixbuf));
        return;
    }
    if (size == natural) {
        paintSurface(cr, pixbufToSurface(pixbuf));
        return;
    }
    // A scaled copy and its surface would be two more pictures of the size:
    // beyond half the limit cairo scales the one surface instead, so a draw
    // stays within the picture limit.
    if (int64_t(size.x) * size.y * 2 > maxPicturePixels) {
        cairo_scale(cr, double(size.x) / natural.x, double(size.y) / natural.y);
        paintSurface(cr, pixbufToSurface(pixbuf));
        return;
    }
    if (!isPictureSizeAllowed(size.x, size.y)) {
        guardedLog() << "PixbufPicture::draw: " << pictureSizeError(size.x, size.y) << endl;
        return;
    }
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(pixbuf, size.x, size.y, GDK_INTERP_HYPER);
    if (!scaled)
        return;
    paintSurface(cr, pixbufToSurface(scaled));
    g_object_unref(scaled);
}

SvgPicture::SvgPicture(RsvgHandle* handle, double width, double height)
    : handle(handle), width(width), height(height) {}

SvgPicture::~SvgPicture() {
    if (handle)
        g_object_unref(handle);
}

Point SvgPicture::getSize() {
    if (!handle)
        return Point();
    return Point(int32_t(ceil(width)), int32_t(ceil(height)));
}

void SvgPicture::draw(cairo_t* cr, const Point& size) {
    if (!handle || size.x <= 0 || size.y <= 0)
        return;
    cairo_scale(cr, size.x / width, size.y / height);
    RsvgRectangle viewport = {0, 0, width, height};
    GError* error = nullptr;
    MutexLock lock(drawing);
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
        guardedLog() << "rsvg_handle_render_document: " << (error ? error->message : "") << endl;
        g_clear_error(&error);
    }
}

namespace {

Picture* loadFrom(const unsigned char* data, size_t length, const string& where, string* error) {
    if (!data || length == 0)
        return failedPicture(where, "empty file", error);
    if (length > maxPictureFileBytes)
        return failedPicture(where, "picture file too big", error);
    initialiseTypes();
    SvgDocument svg = readSvgDocument(data, length, maxPictureFileBytes, embeddedSize);
    if (svg.xml) {
        if (!svg.problem.empty())
            return failedPicture(where, svg.problem, error);
        double width = 0, height = 0;
        string reason;
        if (RsvgHandle* handle = readSvg(svg.text, width, height, reason))
            return new SvgPicture(handle, width, height);
        return failedPicture(where, reason, error);
    }
    string reason;
    if (GdkPixbuf* pixbuf = readPixbuf(data, length, reason))
        return new PixbufPicture(pixbuf);
    return failedPicture(where, reason, error);
}

}  // namespace

RefPtr<Picture> loadPictureFromMemory(const unsigned char* data, size_t length, string* error) {
    return loadFrom(data, length, "(memory)", error);
}

RefPtr<Picture> loadPicture(const string& path, string* error) {
    vector<unsigned char> bytes;
    string reason;
    if (!readFile(path, bytes, reason))
        return failedPicture(path, reason, error);
    return loadFrom(bytes.data(), bytes.size(), path, error);
}
