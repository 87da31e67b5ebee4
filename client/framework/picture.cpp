#include "client/framework/picture.h"

#include "base/log.h"
#include "client/framework/picturesize.h"
#include "client/framework/pixbufsurface.h"
#include "client/framework/svgdocument.h"
#include "client/framework/svgrenderer.h"
#include "common/filesystem.h"
#include "core/vector.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

// The most pixels an SVG picture is rendered with to be drawn into a
// context (a rendering of its own asks its size).
const int64_t maxDrawnSvgPixels = int64_t(16) << 20;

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
        // SVG goes to the renderer through readSvgDocument alone: gdk-pixbuf's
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

cairo_surface_t* Picture::render(const Point& size, string& problem) {
    if (!isPictureSizeAllowed(size.x, size.y)) {
        problem = pictureSizeError(size.x, size.y);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        problem = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw(cr, size);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

SvgPicture::SvgPicture(const string& document, double width, double height)
    : document(document), width(width), height(height) {}

Point SvgPicture::getSize() {
    return Point(int32_t(ceil(width)), int32_t(ceil(height)));
}

cairo_surface_t* SvgPicture::render(const Point& size, string& problem) {
    SvgRendering rendering = renderSvgDocument(document, width, height, size);
    problem = rendering.problem;
    return rendering.surface;
}

void SvgPicture::draw(cairo_t* cr, const Point& size) {
    if (size.x <= 0 || size.y <= 0)
        return;
    // As many pixels as the device shows of the size, a document's twice
    // as many (it is printed), within the limit of a rendering.
    double deviceWidth = size.x;
    double deviceHeight = size.y;
    cairo_user_to_device_distance(cr, &deviceWidth, &deviceHeight);
    double scale = isFileTarget(cr) ? 2 : 1;
    deviceWidth = fabs(deviceWidth) * scale;
    deviceHeight = fabs(deviceHeight) * scale;
    double pixels = deviceWidth * deviceHeight;
    if (pixels > double(maxDrawnSvgPixels)) {
        deviceWidth *= sqrt(double(maxDrawnSvgPixels) / pixels);
        deviceHeight *= sqrt(double(maxDrawnSvgPixels) / pixels);
    }
    Point device(int32_t(ceil(fmin(deviceWidth, double(maxPictureSide)))),
                 int32_t(ceil(fmin(deviceHeight, double(maxPictureSide)))));
    if (device.x < 1 || device.y < 1)
        return;
    string problem;
    cairo_surface_t* rendered = render(device, problem);
    if (!rendered) {
        guardedLog() << "SvgPicture::draw: " << problem << endl;
        return;
    }
    cairo_save(cr);
    cairo_scale(cr, double(size.x) / device.x, double(size.y) / device.y);
    paintSurface(cr, rendered);
    cairo_restore(cr);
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
        double width = svg.width;
        double height = svg.height;
        if (!isfinite(width) || !isfinite(height) || width < 0.5 || height < 0.5)
            return failedPicture(where, "picture without a usable size", error);
        int64_t wholeWidth = int64_t(ceil(fmin(width, 1e12)));
        int64_t wholeHeight = int64_t(ceil(fmin(height, 1e12)));
        if (!isPictureSizeAllowed(wholeWidth, wholeHeight))
            return failedPicture(where, pictureSizeError(wholeWidth, wholeHeight), error);
        return new SvgPicture(svg.text, width, height);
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
