#pragma once
// Drawing a window's pixels with cairo: the one way every custom widget, the
// drawing context of the framework, the maps and the terminal view put
// cairo's drawing on screen. A canvas covers a rectangle of a target DC
// (usually a paint DC); cairo draws into an image surface over the bits of a
// top-down 32-bit DIB section selected into a BitmapDC over that rectangle,
// and when the canvas ends, one BitBlt moves the rectangle to the target.
//
//     RefPtr<DC> paint = createPaintDC(window);
//     CairoCanvas canvas(paint, window->getClientRect());
//     cairo_t* cr = canvas.cairo();
//     setSourceColor(cr, Color(COLOR_WINDOW));
//     cairo_paint(cr);
//     ...
//     canvas.gdi()->drawIcon(4, 4, icon, 16);   // GDI into the same pixels
//
// Both cairo and gdi() draw in the target's coordinates. They may take turns:
// the canvas flushes cairo before it hands out the DC and tells cairo about
// GDI's changes before it hands out cairo again. The canvas starts with the
// pixels undefined: paint every pixel of the rectangle.
//
// The section is shared: one process-wide bitmap, grown to the largest
// rectangle asked for, lent to one canvas at a time (a canvas made while
// another lives gets a bitmap of its own). A bitmap can be selected into
// only one DC at a time: the shared one stays in a memory DC of its own,
// lent with it (the DC's state put back when the canvas ends); a canvas's
// own bitmap goes into a memory DC made for it and back out.

#include "base/color.h"
#include "base/geometry.h"
#include "core/refptr.h"

#include <cairo.h>

class BitmapDC;
class DC;
class DibSection;

class CairoCanvas {
public:
    CairoCanvas(DC* target, const Rect& area);
    // Copies the rectangle to the target.
    ~CairoCanvas();
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    // The context of this canvas (owned by it). Always usable: when the
    // platform refused the bitmap, drawing goes nowhere.
    cairo_t* cairo();
    // The DC over the same pixels (owned by the canvas). Without a bitmap
    // it draws straight to the target (for an empty rectangle: nowhere).
    DC* gdi();

    const Rect& getArea() const { return area; }
    // False when the rectangle is empty or no bitmap could be made.
    bool isBuffered() const { return buffered; }

private:
    Rect area;
    RefPtr<DibSection> bitmap;
    RefPtr<DC> dc;
    cairo_surface_t* surface;
    cairo_t* context;
    bool gdiTouched;
    bool buffered;
};

// The colour as cairo's source.
void setSourceColor(cairo_t* context, Color color);

// Bitmaps lent by canvases now (tests).
int lentCanvasBitmaps();
