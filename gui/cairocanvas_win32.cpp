#include "gui/win32.h"

#include "gui/cairocanvas.h"

#include "gui/dc.h"
#include "gui/dibsection.h"

namespace {

// The shared bitmap and the memory DC that keeps it selected, kept for the
// life of the process (never deleted: the platform's GDI may be gone when
// static objects are).
DibSection* sharedBitmap;
HDC sharedDC;
bool sharedLent;
int lent;

RefPtr<DibSection> borrowBitmap(const Point& size) {
    if (!sharedLent) {
        Point have = sharedBitmap ? sharedBitmap->getPixelSize() : Point();
        if (have.x < size.x || have.y < size.y) {
            RefPtr<DibSection> grown = createDibSection(have.max(size));
            if (!grown)
                return nullptr;
            grown->retain();
            // Out of the kept DC before it goes; without a kept DC the
            // canvases make their own.
            if (!sharedDC)
                sharedDC = CreateCompatibleDC(nullptr);
            if (sharedDC && !SelectObject(sharedDC, grown->getHandle())) {
                DeleteDC(sharedDC);
                sharedDC = nullptr;
            }
            if (sharedBitmap)
                sharedBitmap->release();
            sharedBitmap = grown;
        }
        sharedLent = true;
        ++lent;
        return sharedBitmap;
    }
    RefPtr<DibSection> own = createDibSection(size);
    if (own)
        ++lent;
    return own;
}

void giveBack(DibSection* bitmap) {
    if (!bitmap)
        return;
    --lent;
    if (bitmap == sharedBitmap)
        sharedLent = false;
}

}  // namespace

CairoCanvas::CairoCanvas(DC* target, const Rect& area)
    : area(area), surface(nullptr), context(nullptr), gdiTouched(false), buffered(false) {
    if (!area.isEmpty())
        bitmap = borrowBitmap(area.size());
    if (bitmap) {
        RefPtr<BitmapDC> over = bitmap == sharedBitmap && sharedDC
                                    ? createBitmapDCOverKept(target, sharedDC, bitmap, area)
                                    : createBitmapDCOver(target, bitmap, area);
        dc = over;
        buffered = over->isBuffered();
    } else if (area.isEmpty()) {
        dc = createCompatibleDC(target);
    }
    if (!dc)
        dc = target;
    if (buffered) {
        surface = bitmap->createSurface(area.size());
    } else {
        // Nowhere for cairo to draw; GDI goes straight to the target (or, for
        // an empty rectangle, to a memory DC without pixels).
        giveBack(bitmap);
        bitmap = nullptr;
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    }
    context = cairo_create(surface);
    cairo_translate(context, -area.left, -area.top);
}

CairoCanvas::~CairoCanvas() {
    cairo_destroy(context);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (buffered)
        GdiFlush();
    // The BitmapDC copies the rectangle and lets go of the bitmap.
    dc = nullptr;
    giveBack(bitmap);
}

cairo_t* CairoCanvas::cairo() {
    if (gdiTouched) {
        GdiFlush();
        cairo_surface_mark_dirty(surface);
        gdiTouched = false;
    }
    return context;
}

DC* CairoCanvas::gdi() {
    if (!gdiTouched) {
        cairo_surface_flush(surface);
        gdiTouched = true;
    }
    return dc;
}

void setSourceColor(cairo_t* context, Color color) {
    cairo_set_source_rgb(context, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0);
}

int lentCanvasBitmaps() {
    return lent;
}
