#include "client/framework/filesurface.h"

#include "base/log.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/tempfiles.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cairo.h>

FileSurface::FileSurface(const string& outputPath, const Point& size, const char* extension)
    : CairoSurface(size), output(outputPath), finished(false), result(false) {
    temp = makeTempName(string(), extension);
    hostTemp = filesystem::unixPath(temp);
}

FileSurface::~FileSurface() {
    finish();
}

void FileSurface::adopt(cairo_surface_t* created, const char* kind) {
    if (cairo_surface_status(created) != CAIRO_STATUS_SUCCESS) {
        debugLog() << kind << "(" << output << "): " << cairo_status_to_string(cairo_surface_status(created)) << endl;
        cairo_surface_destroy(created);
        return;
    }
    surface = created;
}

bool FileSurface::finish() {
    if (finished)
        return result;
    finished = true;
    if (!surface)
        return result = false;
    cairo_surface_finish(surface);
    cairo_status_t status = cairo_surface_status(surface);
    destroySurface();
    if (status != CAIRO_STATUS_SUCCESS) {
        debugLog() << "file surface " << output << ": " << cairo_status_to_string(status) << endl;
        filesystem::removeFile(temp);
        return result = false;
    }
    result = moveNode(temp, output);
    if (!result)
        filesystem::removeFile(temp);
    return result;
}

PdfSurface::PdfSurface(const string& outputPath, const Point& size) : FileSurface(outputPath, size, "pdf") {
    if (!hostTempName().empty())
        adopt(cairo_pdf_surface_create(hostTempName().c_str(), size.x, size.y), "cairo_pdf_surface_create");
}

PsSurface::PsSurface(const string& outputPath, const Point& size) : FileSurface(outputPath, size, "ps") {
    if (!hostTempName().empty())
        adopt(cairo_ps_surface_create(hostTempName().c_str(), size.x, size.y), "cairo_ps_surface_create");
}

SvgSurface::SvgSurface(const string& outputPath, const Point& size) : FileSurface(outputPath, size, "svg") {
    if (!hostTempName().empty())
        adopt(cairo_svg_surface_create(hostTempName().c_str(), size.x, size.y), "cairo_svg_surface_create");
}
