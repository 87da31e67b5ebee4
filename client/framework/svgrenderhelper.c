/* The SVG renderer of the program (client/framework/svgrenderer.h): a plain
   Linux program of its own, so that what librsvg spends on a document, in
   memory and processor time, is bounded by the limits the kernel holds its
   process to (the program sets them before it writes the document). It
   reads one request on its standard input and writes one answer on its
   standard output:

     request: "VSR1", width and height of the rendering (u32 each), the
              document's natural width and height (f64 each), the length
              of the document (u64), the document (checked and written
              again by svgdocument.h)
     answer:  a status (u32: 0 rendered, 1 failed), the length of a text
              (u32), the text (why it failed), then for a rendering its
              pixels: cairo's ARGB32, premultiplied, width * 4 bytes a row

   Numbers are in the machine's own order: both ends run on it. */

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The largest document and rendering it takes (the program's own limits). */
enum { maxDocumentBytes = 64 << 20, maxSide = 32767 };
static const int64_t maxPixels = (int64_t)64 << 20;

static int readAll(void* buffer, size_t length) {
    char* at = buffer;
    while (length > 0) {
        ssize_t got = read(0, at, length);
        if (got <= 0)
            return 0;
        at += got;
        length -= (size_t)got;
    }
    return 1;
}

static int writeAll(const void* buffer, size_t length) {
    const char* at = buffer;
    while (length > 0) {
        ssize_t put = write(1, at, length);
        if (put <= 0)
            return 0;
        at += put;
        length -= (size_t)put;
    }
    return 1;
}

static int answer(uint32_t status, const char* text) {
    uint32_t length = (uint32_t)strlen(text);
    return writeAll(&status, sizeof status) && writeAll(&length, sizeof length) && writeAll(text, length);
}

static int fail(const char* what, GError* error) {
    char text[512];
    snprintf(text, sizeof text, "%s%s%s", what, error ? ": " : "", error ? error->message : "");
    answer(1, text);
    return 1;
}

int main(void) {
    char magic[4];
    uint32_t width = 0, height = 0;
    double naturalWidth = 0, naturalHeight = 0;
    uint64_t length = 0;
    if (!readAll(magic, sizeof magic) || memcmp(magic, "VSR1", 4) != 0 || !readAll(&width, sizeof width) ||
        !readAll(&height, sizeof height) || !readAll(&naturalWidth, sizeof naturalWidth) ||
        !readAll(&naturalHeight, sizeof naturalHeight) || !readAll(&length, sizeof length))
        return fail("bad request", NULL);
    if (width == 0 || height == 0 || width > maxSide || height > maxSide || (int64_t)width * height > maxPixels ||
        !(naturalWidth > 0) || !(naturalHeight > 0) || length > maxDocumentBytes)
        return fail("bad request", NULL);
    char* document = malloc(length ? length : 1);
    if (!document || !readAll(document, length))
        return fail("bad request", NULL);

    GError* error = NULL;
    /* From memory, without a base file: no reference to another file is
       resolved. */
    GInputStream* stream = g_memory_input_stream_new_from_data(document, (gssize)length, NULL);
    RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, NULL, RSVG_HANDLE_FLAGS_NONE, NULL, &error);
    if (!handle)
        return fail("rsvg_handle_new_from_stream_sync", error);
    rsvg_handle_set_dpi(handle, 96);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)width, (int)height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return fail(cairo_status_to_string(cairo_surface_status(surface)), NULL);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_scale(cr, width / naturalWidth, height / naturalHeight);
    RsvgRectangle viewport = {0, 0, naturalWidth, naturalHeight};
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error))
        return fail("rsvg_handle_render_document", error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return fail(cairo_status_to_string(cairo_surface_status(surface)), NULL);
    if (!answer(0, ""))
        return 1;
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (uint32_t row = 0; row < height; ++row)
        if (!writeAll(pixels + (size_t)row * (size_t)stride, (size_t)width * 4))
            return 1;
    return 0;
}
