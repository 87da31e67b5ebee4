#include "client/framework/drawcontext.h"

#include "base/log.h"
#include "client/framework/commondialogs.h"
#include "client/framework/exportformat.h"
#include "client/framework/filesurface.h"
#include "client/framework/imagesurface.h"

#include <cairo.h>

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
    if (size.x <= 0 || size.y <= 0)
        return nullptr;
    if (!offscreen || cairo_image_surface_get_format(offscreen) != CAIRO_FORMAT_RGB24 ||
        cairo_image_surface_get_width(offscreen) != size.x || cairo_image_surface_get_height(offscreen) != size.y)
        makeSurface(CAIRO_FORMAT_RGB24, size);
    if (!cr)
        return nullptr;
    renderFrame(cr, size);
    cairo_surface_flush(offscreen);
    return offscreen;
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
        dialogListener = createMemberCallback<EventListener>(this, &DrawContext::onSaveDialog);
    dialogId = dialogs->save(chosen->name, chosen->extension, suggestedPath, dialogListener);
}

void DrawContext::onSaveDialog(IEvent* event) {
    dialogId = CommonDialogs::noRequest;
    DialogResult* result = static_cast<DialogResult*>(event);
    if (!result || !result->isOk())
        return;
    RefPtr<DrawContext> hold(this);
    exportTo(exportFormat, result->getPath(), exportSize);
}

bool DrawContext::exportTo(int format, const string& path, const Point& size) {
    const ExportFormat* chosen = findExportFormat(format);
    if (!chosen || size.x <= 0 || size.y <= 0)
        return false;
    RefPtr<CairoSurface> target;
    FileSurface* document = nullptr;
    switch (format) {
    case exportPdf:
        target = document = new PdfSurface(path, size);
        break;
    case exportPs:
        target = document = new PsSurface(path, size);
        break;
    case exportSvg:
        target = document = new SvgSurface(path, size);
        break;
    default:
        target = new ImageSurface(size);
        break;
    }
    if (!target->getCairoSurface()) {
        debugLog() << "export " << path << ": no surface" << endl;
        return false;
    }
    cairo_t* exportContext = createDrawingContext(target->getCairoSurface());
    if (!exportContext)
        return false;
    renderFrame(exportContext, size);
    cairo_show_page(exportContext);
    cairo_destroy(exportContext);
    if (document)
        return document->finish();
    return target->saveToFile(path, chosen->image);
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
