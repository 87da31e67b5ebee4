#include "client/framework/filesurface.h"

#include "base/log.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cairo.h>

namespace {

// cairo's stream: every write checked, a failure ends the document.
cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    ReplacingFile* file = static_cast<ReplacingFile*>(closure);
    return file->write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

FileSurface::FileSurface(const string& outputPath, const Point& size)
    : CairoSurface(size), output(outputPath), file(outputPath), finished(false), result(false) {
    if (!file.isOpen())
        failure = file.error();
}

FileSurface::~FileSurface() {
    finish();
}

void FileSurface::adopt(cairo_surface_t* created, const char* kind) {
    if (cairo_surface_status(created) != CAIRO_STATUS_SUCCESS) {
        failure = string(kind) + "(" + output + "): " + cairo_status_to_string(cairo_surface_status(created));
        debugLog() << failure << endl;
        cairo_surface_destroy(created);
        return;
    }
    surface = created;
}

void FileSurface::abandon() {
    if (finished)
        return;
    finished = true;
    result = false;
    destroySurface();
    file.abandon();
}

bool FileSurface::finish() {
    if (finished)
        return result;
    finished = true;
    if (!surface) {
        file.abandon();
        if (failure.empty())
            failure = "no document surface for " + output;
        return result = false;
    }
    cairo_surface_finish(surface);
    cairo_status_t status = cairo_surface_status(surface);
    destroySurface();
    if (status != CAIRO_STATUS_SUCCESS) {
        failure = file.error().empty() ? "writing " + output + " failed: " + cairo_status_to_string(status)
                                       : file.error();
        debugLog() << "file surface " << output << ": " << failure << endl;
        file.abandon();
        return result = false;
    }
    result = file.commit();
    if (!result) {
        failure = file.error();
        debugLog() << "file surface " << output << ": " << failure << endl;
    }
    return result;
}

PdfSurface::PdfSurface(const string& outputPath, const Point& size) : FileSurface(outputPath, size) {
    if (target()->isOpen())
        adopt(cairo_pdf_surface_create_for_stream(write, target(), size.x, size.y),
              "cairo_pdf_surface_create");
}

PsSurface::PsSurface(const string& outputPath, const Point& size) : FileSurface(outputPath, size) {
    if (target()->isOpen())
        adopt(cairo_ps_surface_create_for_stream(write, target(), size.x, size.y), "cairo_ps_surface_create");
}

SvgSurface::SvgSurface(const string& outputPath, const Point& size) : FileSurface(outputPath, size) {
    if (target()->isOpen())
        adopt(cairo_svg_surface_create_for_stream(write, target(), size.x, size.y),
              "cairo_svg_surface_create");
}
