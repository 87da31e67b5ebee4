#include "gui/win32.h"

#include "client/framework/drawcontext.h"

#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/messagebox.h"
#include "base/log.h"

#include <cairo.h>

namespace {

// The area of the frame into the DC at the same place; white without a
// frame.
void blitFrame(DC& dc, cairo_surface_t* frame, const Rect& area) {
    CairoCanvas canvas(&dc, area);
    cairo_t* target = canvas.cairo();
    if (!frame) {
        cairo_set_source_rgb(target, 1, 1, 1);
        cairo_paint(target);
        return;
    }
    cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(target, frame, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(target), CAIRO_FILTER_FAST);
    cairo_paint(target);
}

}  // namespace

void DrawContext::paintTo(DC& dc, const Point& size) {
    if (size.x <= 0 || size.y <= 0)
        return;
    blitFrame(dc, renderOffscreen(size), Rect(size));
}

void DrawContext::paintAreaTo(DC& dc, const Point& size, const Rect& area) {
    Rect clipped = area.intersection(Rect(size));
    if (clipped.isEmpty())
        return;
    blitFrame(dc, renderArea(size, clipped), clipped);
}

void DrawContext::paintKeptTo(DC& dc, const Rect& area) {
    Rect clipped = area.intersection(Rect(drawnSize));
    if (clipped.isEmpty())
        return;
    if (offscreen)
        cairo_surface_flush(offscreen);
    blitFrame(dc, offscreen, clipped);
}

void showExportFailure(const string& message) {
    debugLog() << "export: " << message << endl;
    showMessageBox(nullptr, "Export", message, nullptr);
}
