#include "gui/win32.h"

#include "gui/dc.h"

#include "base/errortext.h"
#include "base/log.h"
#include "gui/drawingobjects.h"
#include "gui/iconimages.h"
#include "gui/window.h"

namespace {

RECT toRect(const Rect& rect) {
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

class WindowDC : public DC {
public:
    WindowDC(HWND window, HDC handle) : DC(window, handle) {}
    ~WindowDC() override {
        restoreSelections();
        ReleaseDC(window, handle);
    }
};

class CompatibleDC : public DC {
public:
    CompatibleDC(HWND window, HDC handle) : DC(window, handle) {}
    ~CompatibleDC() override {
        restoreSelections();
        DeleteDC(handle);
    }
};

// A wrapped DC gives nothing back but the displaced objects.
class ForeignDC : public DC {
public:
    ForeignDC(HWND window, HDC handle) : DC(window, handle) {}
};

HWND handleOf(IWindow* window) {
    return window ? window->getHandle() : nullptr;
}

}  // namespace

DC::DC(HWND window, HDC handle)
    : window(window), handle(handle), displacedBrush(nullptr), displacedPen(nullptr), displacedFont(nullptr),
      displacedBitmap(nullptr), brushSelected(false), penSelected(false), fontSelected(false),
      bitmapSelected(false) {}

DC::~DC() {
    restoreSelections();
}

void DC::restoreSelections() {
    if (brushSelected)
        SelectObject(handle, displacedBrush);
    if (penSelected)
        SelectObject(handle, displacedPen);
    if (fontSelected)
        SelectObject(handle, displacedFont);
    if (bitmapSelected)
        SelectObject(handle, displacedBitmap);
    brushSelected = penSelected = fontSelected = bitmapSelected = false;
    brush = nullptr;
    pen = nullptr;
    font = nullptr;
    bitmap = nullptr;
}

void DC::adoptSelectedBitmap(Bitmap* selected) {
    bitmap = selected;
}

bool DC::select(HGDIOBJ object, HGDIOBJ& displaced, bool& selected) {
    HGDIOBJ previous = SelectObject(handle, object);
    if (!previous)
        return false;
    if (!selected) {
        displaced = previous;
        selected = true;
    }
    return true;
}

bool DC::selectBrush(Brush* newBrush) {
    if (!newBrush || !select(newBrush->getHandle(), displacedBrush, brushSelected))
        return false;
    brush = newBrush;
    return true;
}

bool DC::selectPen(Pen* newPen) {
    if (!newPen || !select(newPen->getHandle(), displacedPen, penSelected))
        return false;
    pen = newPen;
    return true;
}

bool DC::selectFont(Font* newFont) {
    if (!newFont || !select(newFont->getHandle(), displacedFont, fontSelected)) {
        debugLog() << "WARNING: DC::selectFont failed f="
                   << static_cast<const void*>(newFont ? newFont->getHandle() : nullptr) << endl;
        return false;
    }
    font = newFont;
    return true;
}

bool DC::selectBitmap(Bitmap* newBitmap) {
    if (!newBitmap || !select(newBitmap->getHandle(), displacedBitmap, bitmapSelected)) {
        debugLog() << "WARNING: DC::selectBitmap failed f="
                   << static_cast<const void*>(newBitmap ? newBitmap->getHandle() : nullptr) << endl;
        return false;
    }
    bitmap = newBitmap;
    return true;
}

bool DC::moveTo(int x, int y) {
    return MoveToEx(handle, x, y, nullptr);
}

bool DC::lineTo(int x, int y) {
    return LineTo(handle, x, y);
}

bool DC::line(int x1, int y1, int x2, int y2) {
    return moveTo(x1, y1) && lineTo(x2, y2);
}

bool DC::drawRect(const Rect& rect) {
    POINT corners[5] = {{rect.left, rect.top},
                        {rect.right - 1, rect.top},
                        {rect.right - 1, rect.bottom - 1},
                        {rect.left, rect.bottom - 1},
                        {rect.left, rect.top}};
    return Polyline(handle, corners, 5);
}

bool DC::drawEdge(const Rect& rect, unsigned edge, unsigned flags) {
    RECT area = toRect(rect);
    return DrawEdge(handle, &area, edge, flags);
}

bool DC::drawFocusRect(const Rect& rect) {
    RECT area = toRect(rect);
    return DrawFocusRect(handle, &area);
}

bool DC::drawTopLeft(const Rect& rect) {
    POINT corners[3] = {{rect.left, rect.bottom - 1}, {rect.left, rect.top}, {rect.right - 1, rect.top}};
    return Polyline(handle, corners, 3);
}

bool DC::drawBottomRight(const Rect& rect) {
    POINT corners[3] = {{rect.right - 1, rect.top}, {rect.right - 1, rect.bottom - 1}, {rect.left, rect.bottom - 1}};
    return Polyline(handle, corners, 3);
}

bool DC::fillRect(const Rect& rect, Brush* fill) {
    RECT area = toRect(rect);
    return fill && FillRect(handle, &area, fill->getHandle());
}

bool DC::frameRect(const Rect& rect, Brush* frame) {
    RECT area = toRect(rect);
    return frame && FrameRect(handle, &area, frame->getHandle());
}

bool DC::drawIcon(int x, int y, Icon* icon, int size) {
    return icon && icon->getHandle() && icon->getImages().draw(handle, *icon, x, y, size);
}

bool DC::drawSmallIcon(int x, int y, Icon* icon) {
    return drawIcon(x, y, icon, 16);
}

bool DC::drawDisabledIcon(int x, int y, Icon* icon, int size) {
    return icon && DrawStateW(handle, nullptr, nullptr, LPARAM(icon->getHandle()), 0, x, y, size, size,
                              DST_ICON | DSS_DISABLED);
}

void DC::setROP2(int mode) {
    SetROP2(handle, mode);
}

void DC::setBkMode(int mode) {
    SetBkMode(handle, mode);
}

bool DC::setBkColor(Color color) {
    return SetBkColor(handle, color.rgbValue()) != CLR_INVALID;
}

bool DC::setTextColor(Color color) {
    return SetTextColor(handle, color.rgbValue()) != CLR_INVALID;
}

bool DC::ptVisible(int x, int y) {
    return PtVisible(handle, x, y) > 0;
}

Rect DC::getClipBox() {
    RECT area = {};
    GetClipBox(handle, &area);
    return Rect(area.left, area.top, area.right, area.bottom);
}

bool DC::bitBlt(const Rect& destination, DC* source, uint32_t rop, const Point& sourceOrigin) {
    RefPtr<DC> held(source);
    return BitBlt(handle, destination.left, destination.top, destination.width(), destination.height(),
                  source ? source->getHandle() : nullptr, sourceOrigin.x, sourceOrigin.y, rop);
}

bool DC::offsetWindowOrg(int dx, int dy) {
    return OffsetWindowOrgEx(handle, dx, dy, nullptr);
}

bool DC::offsetViewportOrg(int dx, int dy) {
    return OffsetViewportOrgEx(handle, dx, dy, nullptr);
}

ClipScope::ClipScope(DC* dc, const Rect& rect)
    : handle(dc->getHandle()), saved(CreateRectRgn(0, 0, 0, 0)), hadClip(false) {
    if (saved)
        hadClip = GetClipRgn(handle, saved) == 1;
    IntersectClipRect(handle, rect.left, rect.top, rect.right, rect.bottom);
}

ClipScope::~ClipScope() {
    SelectClipRgn(handle, hadClip ? saved : nullptr);
    if (saved)
        DeleteObject(saved);
}

PaintDC::PaintDC(HWND window) : DC(window, nullptr), paint() {
    handle = BeginPaint(window, &paint);
}

PaintDC::~PaintDC() {
    restoreSelections();
    if (handle)
        EndPaint(window, &paint);
}

BitmapDC::BitmapDC(DC* target, HDC handle, const Rect& rect, bool buffered)
    : DC(target->getWindow(), handle), target(target), rect(rect), buffered(buffered), keptLevel(0) {}

BitmapDC::~BitmapDC() {
    if (buffered && getBitmap()) {
        // Straight to the platform: no reference may be taken on a DC being
        // destroyed. This DC's origin is moved by the rectangle's top-left,
        // so the source origin is the rectangle's own.
        BitBlt(target->getHandle(), rect.left, rect.top, rect.width(), rect.height(), handle, rect.left, rect.top,
               SRCCOPY);
    }
    restoreSelections();
    if (keptLevel)
        RestoreDC(handle, keptLevel);
    else if (buffered)
        DeleteDC(handle);
}

DC* wrapDC(IWindow* window, HDC handle) {
    return new ForeignDC(handleOf(window), handle);
}

RefPtr<DC> createWindowDC(IWindow* window) {
    HWND hwnd = handleOf(window);
    HDC dc = GetDC(hwnd);
    if (!dc) {
        debugLog() << "GetDC failed error=" << getLastErrorText() << endl;
        return nullptr;
    }
    return new WindowDC(hwnd, dc);
}

RefPtr<DC> createWindowDCEx(IWindow* window, HRGN clip, uint32_t flags) {
    HWND hwnd = handleOf(window);
    HDC dc = GetDCEx(hwnd, clip, flags);
    if (!dc) {
        debugLog() << "GetDCEx failed error=" << getLastErrorText() << endl;
        return nullptr;
    }
    return new WindowDC(hwnd, dc);
}

RefPtr<DC> createScreenDC() {
    HDC dc = GetDC(nullptr);
    if (!dc) {
        debugLog() << "createScreenDC failed error=" << getLastErrorText() << endl;
        return nullptr;
    }
    return new WindowDC(nullptr, dc);
}

RefPtr<DC> createPaintDC(IWindow* window) {
    HWND hwnd = handleOf(window);
    if (!hwnd)
        return nullptr;
    PaintDC* dc = new PaintDC(hwnd);
    if (!dc->getHandle()) {
        delete dc;
        return nullptr;
    }
    return dc;
}

RefPtr<DC> createPaintOrPrintDC(IWindow* window, HDC given) {
    return given ? RefPtr<DC>(wrapDC(window, given)) : createPaintDC(window);
}

RefPtr<DC> createCompatibleDC(DC* source) {
    HDC dc = CreateCompatibleDC(source ? source->getHandle() : nullptr);
    if (!dc) {
        debugLog() << "createCompatibleDC failed error=" << getLastErrorText() << endl;
        return nullptr;
    }
    return new CompatibleDC(source ? source->getWindow() : nullptr, dc);
}

RefPtr<DC> createBitmapDC(DC* target, const Rect& rect) {
    RefPtr<DC> held(target);
    Rect area = rect.intersection(target->getClipBox());
    HDC memory = CreateCompatibleDC(target->getHandle());
    if (!memory) {
        debugLog() << "CreateCompatibleDC failed for BitmapDC" << endl;
        return new BitmapDC(target, target->getHandle(), area, false);
    }
    HBITMAP bitmap = CreateCompatibleBitmap(target->getHandle(), area.width(), area.height());
    if (!bitmap) {
        debugLog() << "CreateCompatibleBitmap failed for BitmapDC" << endl;
        DeleteDC(memory);
        return new BitmapDC(target, target->getHandle(), area, false);
    }
    BitmapDC* dc = new BitmapDC(target, memory, area, true);
    RefPtr<Bitmap> wrapped = wrapBitmap(bitmap);
    dc->selectBitmap(wrapped);
    dc->offsetWindowOrg(area.left, area.top);
    return dc;
}

RefPtr<DC> createBitmapDCFor(DC* target, Bitmap* bitmap) {
    RefPtr<DC> held(target);
    RefPtr<Bitmap> heldBitmap(bitmap);
    HDC memory = CreateCompatibleDC(target->getHandle());
    if (!memory) {
        debugLog() << "CreateCompatibleDC failed for BitmapDC" << endl;
        return new BitmapDC(target, target->getHandle(), Rect(), false);
    }
    BitmapDC* dc = new BitmapDC(target, memory, Rect(), true);
    dc->selectBitmap(bitmap);
    dc->rect = dc->getClipBox();
    dc->offsetWindowOrg(dc->rect.left, dc->rect.top);
    return dc;
}

RefPtr<BitmapDC> createBitmapDCOver(DC* target, Bitmap* bitmap, const Rect& rect) {
    RefPtr<DC> held(target);
    RefPtr<Bitmap> heldBitmap(bitmap);
    HDC memory = CreateCompatibleDC(target->getHandle());
    if (!memory) {
        debugLog() << "CreateCompatibleDC failed for BitmapDC" << endl;
        return new BitmapDC(target, target->getHandle(), rect, false);
    }
    BitmapDC* dc = new BitmapDC(target, memory, rect, true);
    if (!dc->selectBitmap(bitmap)) {
        // Drawing would go nowhere: straight to the target instead.
        dc->restoreSelections();
        DeleteDC(memory);
        dc->handle = target->getHandle();
        dc->buffered = false;
        return dc;
    }
    dc->offsetWindowOrg(rect.left, rect.top);
    return dc;
}

RefPtr<BitmapDC> createBitmapDCOverKept(DC* target, HDC kept, Bitmap* bitmap, const Rect& rect) {
    RefPtr<DC> held(target);
    int level = SaveDC(kept);
    if (!level) {
        debugLog() << "SaveDC failed for a kept BitmapDC" << endl;
        return new BitmapDC(target, target->getHandle(), rect, false);
    }
    BitmapDC* dc = new BitmapDC(target, kept, rect, true);
    dc->keptLevel = level;
    dc->adoptSelectedBitmap(bitmap);
    dc->offsetWindowOrg(rect.left, rect.top);
    return dc;
}
