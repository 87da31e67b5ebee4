#pragma once
// The base of every drawer (maps, charts, previews, printed documents): a
// drawer implements one operation, drawing itself into a cairo context at
// a size. The base keeps a cairo context for measuring and hit tests,
// renders frames double-buffered into an offscreen image for the window
// that shows the drawer, and exports the same drawing as a BMP, JPEG,
// PNG, PDF, PostScript or SVG file through the save dialog.
//
// The window side is thin (paintTo, Winelib only): the rendered offscreen
// frame of the window's size is copied into the window's device context
// through the toolkit's cairo canvas.

#include "base/event.h"
#include "base/geometry.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class DC;
class DialogResult;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class DrawContext : public RefCounted {
public:
    // A 1 x 1 surface with its context, so that measuring and hit tests
    // work before the first paint; no pending dialog.
    DrawContext();
    // Cancels a pending save dialog (no export follows).
    ~DrawContext() override;

    // Draws into the context, which has the identity transformation and no
    // clip, filling the size.
    virtual void draw(cairo_t* cr, const Point& size) = 0;

    // One frame into the context: resets its transformation and clip,
    // draws, logs a failed context or surface, records the size.
    void renderFrame(cairo_t* cr, const Point& size);
    // The offscreen frame of the size, rendered: an RGB24 image surface
    // kept while the size stays the same. Null when it cannot be made.
    cairo_surface_t* renderOffscreen(const Point& size);
    // The offscreen frame of the size with only the area (a rectangle of
    // it) drawn anew: the drawer draws clipped to it, and the rest keeps what
    // the frames before drew. A new size renders the whole frame. For
    // drawers that report every change of what they show.
    cairo_surface_t* renderArea(const Point& size, const Rect& area);
    // Paints the area of the frame (renderArea) into the DC at the same
    // place.
    void paintAreaTo(DC& dc, const Point& size, const Rect& area);
    // Paints the frame of the size into the DC (a window's paint DC) at its
    // origin: renderOffscreen, then one copy with the fastest filter into a
    // CairoCanvas over the DC, which one blit puts on screen. Without a
    // frame (an empty size, no memory) the rectangle is painted white.
    void paintTo(DC& dc, const Point& size);
    // A frame drawn in parts, in turns of the loop: the offscreen frame's
    // context for the size (identity, no clip), null when none can be made;
    // once drawn, its area is painted into the DC as it stands.
    cairo_t* beginFrame(const Point& size);
    void paintKeptTo(DC& dc, const Rect& area);

    // Asks for a file name with the save dialog and then exports the
    // drawing at the size. While a dialog is pending, only raises it.
    void exportAs(int format, const string& suggestedPath, const Point& size);
    // Exports the drawing at the size to the path now: the documents as a
    // file surface of the size in points (scaled into the largest page,
    // maxDocumentSide, when larger), the images through an image surface;
    // either replaces the file at the path whole or leaves it as it was.
    // False (logged, exportError() saying why) when anything failed: a
    // size beyond the limits, cairo's context or surface in an error state
    // after the drawing, a write, or the drawer's own drawingProblem.
    bool exportTo(int format, const string& path, const Point& size);
    // Why the last export failed; empty after one that worked.
    const string& exportError() const { return failure; }
    // What went wrong in the last drawing that the export must report
    // (a document cut short); empty when nothing did.
    virtual string drawingProblem() { return string(); }
    // Around the drawing of an export: a drawer that shows a part of
    // itself (a scrolled map) draws the whole for it.
    virtual void beginExport() {}
    virtual void endExport() {}

    // Fired by the drawer when it must be painted again.
    Dependee* changeEvent() const { return changed; }
    cairo_t* context() const { return cr; }
    cairo_surface_t* surface() const { return offscreen; }
    Point lastSize() const { return drawnSize; }
    uint32_t pendingDialog() const { return dialogId; }
    // How many offscreen surfaces were made (a new one per new size).
    unsigned offscreenCount() const { return surfacesMade; }

private:
    void makeSurface(int format, const Point& size);
    // Draws one frame, or its area when one is given.
    void renderClipped(cairo_t* cr, const Point& size, const Rect* area);
    void onSaveDialog(DialogResult* result);

    cairo_surface_t* offscreen;
    cairo_t* cr;
    Point drawnSize;
    int exportFormat;
    Point exportSize;
    uint32_t dialogId;
    RefPtr<EventListener> dialogListener;
    RefPtr<Dependee> changed;
    unsigned surfacesMade;
    string failure;
};

// The largest page side of the document exports in points: PDF's own
// limit, which the PostScript export keeps too.
const int maxDocumentSide = 14400;
// The page of a document export of the drawing's size: the size itself, or
// scaled down (*scale < 1) so that its longer side is maxDocumentSide.
Point documentPageSize(const Point& size, double* scale);
// The resolution of the images cairo makes for what a document cannot hold
// as vectors: at most 300 dpi, and a page's image within a quarter of the
// picture limit.
double documentFallbackResolution(const Point& page);
// Tells the user that an export failed (a message box; natively the log).
void showExportFailure(const string& message);

// The process-wide measuring context: a 1 x 1 image translated by half a
// pixel, so that one-pixel lines fall on pixel centres. Made on first use.
cairo_t* getMeasureContext();
// Destroys it (process exit).
void releaseMeasureContext();
