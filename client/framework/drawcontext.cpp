#include "client/framework/drawcontext.h"

#include "base/log.h"
#include "client/framework/commondialogs.h"
#include "client/framework/exportformat.h"
#include "client/framework/filesurface.h"
#include "client/framework/imagesurface.h"
#include "client/framework/picturesize.h"
#include "base/formatstring.h"

#include <cairo.h>
#include <math.h>

DrawContext::DrawContext()
    : offscreen(nullptr),
      cr(nullptr),
      exportFormat(0),
      dialogId(CommonDialogs::noRequest),
      changed(new Dependee),
      surfacesMade(0) {
    makeSurface(CAIRO_FORMAT_ARGB32, Point(1, 1));
}

DrawContext::~DrawContext() {
    if (dialogId != CommonDialogs::noRequest)
        if (CommonDialogs* dialogs = getCommonDialogs())
            dialogs->cancel(dialogId);
    if (cr)
        cairo_destroy(cr);
    if (offscreen)
        cairo_surface_destroy(offscreen);
}

void DrawContext::makeSurface(int format, const Point& size) {
    if (cr)
        cairo_destroy(cr);
    if (offscreen)
        cairo_surface_destroy(offscreen);
    cr = nullptr;
    offscreen = cairo_image_surface_create(cairo_format_t(format), size.x, size.y);
    ++surfacesMade;
    if (cairo_surface_status(offscreen) != CAIRO_STATUS_SUCCESS) {
        debugLog() << "cairo_image_surface_create(" << size.x << ", " << size.y
                   << "): " << cairo_status_to_string(cairo_surface_status(offscreen)) << endl;
        cairo_surface_destroy(offscreen);
        offscreen = nullptr;
        return;
    }
    cr = createDrawingContext(offscreen);
}

void DrawContext::renderFrame(cairo_t* target, const Point& size) {
    renderClipped(target, size, nullptr);
}

void DrawContext::renderClipped(cairo_t* target, const Point& size, const Rect* area) {
    cairo_identity_matrix(target);
    cairo_reset_clip(target);
    if (area) {
        cairo_new_path(target);
        cairo_rectangle(target, area->left, area->top, area->width(), area->height());
        cairo_clip(target);
    }
    draw(target, size);
    if (area)
        cairo_reset_clip(target);
    cairo_status_t status = cairo_status(target);
    cairo_status_t surfaceStatus = cairo_surface_status(cairo_get_target(target));
    if (status != CAIRO_STATUS_SUCCESS || surfaceStatus != CAIRO_STATUS_SUCCESS)
        debugLog() << "draw context: " << cairo_status_to_string(status)
                   << ", surface: " << cairo_status_to_string(surfaceStatus) << endl;
    drawnSize = size;
}

cairo_surface_t* DrawContext::renderOffscreen(const Point& size) {
    if (!beginFrame(size))
        return nullptr;
    renderFrame(cr, size);
    cairo_surface_flush(offscreen);
    return offscreen;
}

cairo_t* DrawContext::beginFrame(const Point& size) {
    if (size.x <= 0 || size.y <= 0)
        return nullptr;
    if (!offscreen || cairo_image_surface_get_format(offscreen) != CAIRO_FORMAT_RGB24 ||
        cairo_image_surface_get_width(offscreen) != size.x || cairo_image_surface_get_height(offscreen) != size.y)
        makeSurface(CAIRO_FORMAT_RGB24, size);
    if (!cr)
        return nullptr;
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    drawnSize = size;
    return cr;
}

cairo_surface_t* DrawContext::renderArea(const Point& size, const Rect& area) {
    bool sameFrame = offscreen && cr && cairo_image_surface_get_format(offscreen) == CAIRO_FORMAT_RGB24 &&
                     cairo_image_surface_get_width(offscreen) == size.x &&
                     cairo_image_surface_get_height(offscreen) == size.y;
    if (!sameFrame)
        return renderOffscreen(size);
    Rect clipped = area.intersection(Rect(size));
    if (clipped.isEmpty())
        return offscreen;
    renderClipped(cr, size, &clipped);
    cairo_surface_flush(offscreen);
    return offscreen;
}

void DrawContext::exportAs(int format, const string& suggestedPath, const Point& size) {
    CommonDialogs* dialogs = getCommonDialogs();
    if (dialogId != CommonDialogs::noRequest) {
        if (dialogs)
            dialogs->raise(dialogId);
        return;
    }
    const ExportFormat* chosen = findExportFormat(format);
    if (!chosen)
        return;
    if (!dialogs) {
        debugLog() << "export: no save dialog" << endl;
        return;
    }
    exportFormat = format;
    exportSize = size;
    if (!dialogListener)
        dialogListener = listenerOf(this, &DrawContext::onSaveDialog);
    dialogId = dialogs->save(chosen->name, chosen->extension, suggestedPath, dialogListener);
}

void DrawContext::onSaveDialog(DialogResult* result) {
    dialogId = CommonDialogs::noRequest;
    if (!result || !result->isOk())
        return;
    RefPtr<DrawContext> hold(this);
    if (!exportTo(exportFormat, result->getPath(), exportSize))
        showExportFailure(failure);
}

namespace {

// cairo's own status, then the surface's; empty when both are fine.
string cairoProblem(cairo_t* cr) {
    cairo_status_t status = cairo_status(cr);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(cairo_get_target(cr));
    return status == CAIRO_STATUS_SUCCESS ? string() : string(cairo_status_to_string(status));
}

}  // namespace

Point documentPageSize(const Point& size, double* scale) {
    double longest = size.x > size.y ? size.x : size.y;
    double factor = longest > maxDocumentSide ? maxDocumentSide / longest : 1.0;
    if (scale)
        *scale = factor;
    if (factor == 1.0)
        return size;
    int width = int(size.x * factor), height = int(size.y * factor);
    return Point(width > 0 ? width : 1, height > 0 ? height : 1);
}

double documentFallbackResolution(const Point& page) {
    // cairo renders what a document cannot hold as vectors (translucent
    // fills in PostScript) as an image of up to the page's size at this
    // resolution: kept to a quarter of the picture limit (64 MiB of
    // pixels), at most 300 dpi.
    double pixelsAt72 = double(page.x) * double(page.y);
    double budget = double(maxPicturePixels) / 4;
    double resolution = pixelsAt72 > 0 ? 72.0 * sqrt(budget / pixelsAt72) : 300;
    return resolution < 300 ? resolution : 300;
}

bool DrawContext::exportTo(int format, const string& path, const Point& size) {
    failure = string();
    const ExportFormat* chosen = findExportFormat(format);
    if (!chosen || size.x <= 0 || size.y <= 0) {
        failure = formatString("nothing to export at %d x %d", size.x, size.y);
        return false;
    }
    bool isDocument = format == exportPdf || format == exportPs || format == exportSvg;
    if (isDocument ? size.x > maxPictureSide || size.y > maxPictureSide : !isPictureSizeAllowed(size.x, size.y)) {
        failure = isDocument ? formatString("The drawing of %d x %d is too large to export (at most %d a side).",
                                            size.x, size.y, int(maxPictureSide))
                             : "The drawing is too large to export as an image: " + pictureSizeError(size.x, size.y);
        debugLog() << "export " << path << ": " << failure << endl;
        return false;
    }
    double scale = 1.0;
    Point page = isDocument ? documentPageSize(size, &scale) : size;
    RefPtr<CairoSurface> target;
    FileSurface* document = nullptr;
    switch (format) {
    case exportPdf:
        target = document = new PdfSurface(path, page);
        break;
    case exportPs:
        target = document = new PsSurface(path, page);
        break;
    case exportSvg:
        target = document = new SvgSurface(path, page);
        break;
    default:
        target = new ImageSurface(size);
        break;
    }
    if (!target->getCairoSurface()) {
        failure = document && !document->error().empty() ? document->error() : "no surface for " + path;
        debugLog() << "export " << path << ": " << failure << endl;
        if (document)
            document->finish();
        return false;
    }
    if (document) {
        double resolution = documentFallbackResolution(page);
        cairo_surface_set_fallback_resolution(target->getCairoSurface(), resolution, resolution);
    }
    cairo_t* exportContext = createDrawingContext(target->getCairoSurface());
    if (!exportContext) {
        failure = "cannot draw the export of " + path;
        if (document)
            document->finish();
        return false;
    }
    string problem;
    RefPtr<DrawContext> hold(this);
    // The window's frame keeps its size.
    Point shown = drawnSize;
    beginExport();
    if (scale < 1.0) {
        // Larger than a page of the format can be: recorded at its size,
        // then painted scaled into the largest page.
        cairo_rectangle_t extents = {0, 0, double(size.x), double(size.y)};
        cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        cairo_t* recorder = createDrawingContext(recording);
        if (recorder) {
            renderFrame(recorder, size);
            problem = cairoProblem(recorder);
            cairo_destroy(recorder);
        } else {
            problem = "no recording context";
        }
        cairo_scale(exportContext, scale, scale);
        cairo_set_source_surface(exportContext, recording, 0, 0);
        cairo_paint(exportContext);
        cairo_surface_destroy(recording);
    } else {
        renderFrame(exportContext, size);
    }
    endExport();
    drawnSize = shown;
    cairo_show_page(exportContext);
    if (problem.empty())
        problem = cairoProblem(exportContext);
    if (problem.empty())
        problem = drawingProblem();
    cairo_destroy(exportContext);
    if (!problem.empty()) {
        failure = "The export of " + path + " failed: " + problem;
        debugLog() << failure << endl;
        if (document) {
            // Nothing of a failed drawing replaces the file.
            document->abandon();
        }
        return false;
    }
    if (document) {
        if (!document->finish()) {
            failure = document->error();
            return false;
        }
        return true;
    }
    if (!target->saveToFile(path, chosen->image)) {
        failure = "The image " + path + " could not be written.";
        return false;
    }
    return true;
}

namespace {

cairo_t*& measureContext() {
    static cairo_t* context = nullptr;
    return context;
}

}  // namespace

cairo_t* getMeasureContext() {
    cairo_t*& context = measureContext();
    if (!context) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        context = createDrawingContext(surface);
        cairo_surface_destroy(surface);
        if (context)
            cairo_translate(context, 0.5, 0.5);
    }
    return context;
}

void releaseMeasureContext() {
    cairo_t*& context = measureContext();
    if (context)
        cairo_destroy(context);
    context = nullptr;
}
