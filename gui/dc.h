#pragma once
// Device contexts: a counted wrapper of one HDC that keeps the brush, pen,
// font and bitmap it selected alive while they are selected, and puts back
// what the first selection of each kind displaced before the HDC is given
// up. The subclasses differ only in where the HDC comes from and how it is
// given back: a window's DC, the paint DC of WM_PAINT, a memory DC, and
// BitmapDC, the off-screen buffer of a rectangle of another DC that is
// copied back when it is released.
//
// Text is measured and drawn through the shaping layer in the selected
// font (gui/dctext_win32.cpp), so every script draws right.
//
// Coordinates are logical; every drawing call answers whether the platform
// call succeeded. Widgets paint off-screen through CairoCanvas
// (gui/cairocanvas.h), which stands on BitmapDC, with cairo or with GDI.

#include "base/color.h"
#include "base/geometry.h"
#include "gui/win32.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class Bitmap;
class Brush;
class Font;
class IWindow;
class Icon;
class Pen;

class DC : public RefCounted {
public:
    // Puts the displaced objects back.
    ~DC() override;

    HWND getWindow() const { return window; }
    HDC getHandle() const { return handle; }

    bool moveTo(int x, int y);
    bool moveTo(const Point& point) { return moveTo(point.x, point.y); }
    bool lineTo(int x, int y);
    bool lineTo(const Point& point) { return lineTo(point.x, point.y); }
    // Nothing drawn when the move fails.
    bool line(int x1, int y1, int x2, int y2);
    bool line(const Point& from, const Point& to) { return line(from.x, from.y, to.x, to.y); }
    // A closed outline with the current pen over the pixels of the
    // rectangle: the last column is right - 1, the last row bottom - 1.
    bool drawRect(const Rect& rect);
    bool drawEdge(const Rect& rect, unsigned edge, unsigned flags);
    bool drawFocusRect(const Rect& rect);
    // (left, bottom - 1) up to (left, top), across to (right - 1, top).
    bool drawTopLeft(const Rect& rect);
    // (right - 1, top) down to (right - 1, bottom - 1), back to (left, bottom - 1).
    bool drawBottomRight(const Rect& rect);
    bool fillRect(const Rect& rect, Brush* brush);
    bool frameRect(const Rect& rect, Brush* brush);

    bool getTextMetrics(TEXTMETRICW* metrics);
    Point getTextSize(const string& text);
    // Fills `widths` with the width of each prefix of the text's UTF-16
    // form (one entry per unit) and answers the whole size.
    Point getTextExtents(const string& text, vector<int32_t>& widths);
    // The size of the text wrapped at words into `width`.
    Point getWrappedTextSize(const string& text, int width);
    // The width of one ASCII character.
    int getCharWidth(char character);
    // UTF-16 units of the text that fit into maxWidth.
    int getFitCount(const string& text, int maxWidth);
    bool textOut(int x, int y, const string& text);
    bool textOut(const Point& point, const string& text) { return textOut(point.x, point.y, text); }
    bool drawText(const Rect& rect, const string& text, uint32_t format);
    // The text as it fits into maxWidth: whole, cut and ended with "...",
    // "..." alone, or empty; *width gets the drawn width.
    string ellipsize(const string& text, int maxWidth, int* width);
    // Draws the ellipsized text; answers the drawn width (0 when nothing fits
    // or the output fails).
    int textOutEllipsized(int x, int y, const string& text, int maxWidth);
    int textOutEllipsized(const Point& point, const string& text, int maxWidth) {
        return textOutEllipsized(point.x, point.y, text, maxWidth);
    }

    // At size x size (0: the icon's own size); false without an icon.
    bool drawIcon(int x, int y, Icon* icon, int size);
    bool drawIcon(const Point& point, Icon* icon) { return drawIcon(point.x, point.y, icon, 0); }
    bool drawSmallIcon(int x, int y, Icon* icon);
    bool drawSmallIcon(const Point& point, Icon* icon) { return drawSmallIcon(point.x, point.y, icon); }
    bool drawDisabledIcon(int x, int y, Icon* icon, int size);

    // The wrapper stays held while selected; false (and the previous
    // selection stays) when the platform refuses.
    bool selectBrush(Brush* brush);
    bool selectPen(Pen* pen);
    bool selectFont(Font* font);
    bool selectBitmap(Bitmap* bitmap);
    // The wrapper selected last (not retained for the caller).
    Brush* getBrush() const { return brush; }
    Font* getFont() const { return font; }
    Bitmap* getBitmap() const { return bitmap; }

    void setROP2(int mode);
    void setBkMode(int mode);
    bool setBkColor(Color color);
    bool setTextColor(Color color);
    bool ptVisible(int x, int y);
    bool ptVisible(const Point& point) { return ptVisible(point.x, point.y); }
    Rect getClipBox();
    // Copies the destination rectangle's size from the source at
    // sourceOrigin; the source is held during the call.
    bool bitBlt(const Rect& destination, DC* source, uint32_t rop, const Point& sourceOrigin);
    bool offsetWindowOrg(int dx, int dy);
    bool offsetWindowOrg(const Point& delta) { return offsetWindowOrg(delta.x, delta.y); }
    bool offsetViewportOrg(int dx, int dy);
    bool offsetViewportOrg(const Point& delta) { return offsetViewportOrg(delta.x, delta.y); }

protected:
    DC(HWND window, HDC handle);
    // Selects back what the first selection of each kind displaced (brush,
    // pen, font, bitmap) and lets go of the wrappers. Subclasses call it
    // before they give the HDC back; a second call does nothing.
    void restoreSelections();
    // The bitmap the HDC came with selected (a kept memory DC's): known as
    // the DC's, and nothing to put back.
    void adoptSelectedBitmap(Bitmap* selected);

    HWND window;
    HDC handle;

private:
    friend DC* wrapDC(IWindow* window, HDC handle);
    bool select(HGDIOBJ object, HGDIOBJ& displaced, bool& selected);

    HGDIOBJ displacedBrush;
    HGDIOBJ displacedPen;
    HGDIOBJ displacedFont;
    HGDIOBJ displacedBitmap;
    bool brushSelected;
    bool penSelected;
    bool fontSelected;
    bool bitmapSelected;
    RefPtr<Brush> brush;
    RefPtr<Pen> pen;
    RefPtr<Font> font;
    RefPtr<Bitmap> bitmap;
};

// Drawing of one scope clipped to a rectangle (logical coordinates) inside
// the DC's clip: the clip it had comes back at the scope's end. Cells of
// tables draw inside one, so no text runs into the next column.
class ClipScope {
public:
    ClipScope(DC* dc, const Rect& rect);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    HDC handle;
    HRGN saved;
    bool hadClip;
};

class PaintDC : public DC {
public:
    ~PaintDC() override;
    // The rectangle to paint (client coordinates).
    Rect getPaintRect() const {
        return Rect(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
    }

private:
    friend RefPtr<DC> createPaintDC(IWindow* window);
    PaintDC(HWND window);
    PAINTSTRUCT paint;
};

class BitmapDC : public DC {
public:
    // Buffered: copies the rectangle onto the target, then gives the memory
    // DC up.
    ~BitmapDC() override;

    // The rectangle covered, in the target's logical coordinates.
    const Rect& getRect() const { return rect; }
    DC* getTarget() const { return target; }
    // False when drawing goes straight to the target (no memory DC or
    // bitmap could be made).
    bool isBuffered() const { return buffered; }

private:
    friend RefPtr<DC> createBitmapDC(DC* target, const Rect& rect);
    friend RefPtr<DC> createBitmapDCFor(DC* target, Bitmap* bitmap);
    friend RefPtr<BitmapDC> createBitmapDCOver(DC* target, Bitmap* bitmap, const Rect& rect);
    friend RefPtr<BitmapDC> createBitmapDCOverKept(DC* target, HDC kept, Bitmap* bitmap, const Rect& rect);
    BitmapDC(DC* target, HDC handle, const Rect& rect, bool buffered);

    RefPtr<DC> target;
    Rect rect;
    bool buffered;
    // The SaveDC level of a kept memory DC, restored when the copy is done
    // (0: the memory DC is this one's own).
    int keptLevel;
};

// An HDC the platform handed in (colour messages, owner drawing): nothing is
// released, only the displaced objects put back.
DC* wrapDC(IWindow* window, HDC handle);
// GetDC / GetDCEx of the window, GetDC of the screen; null (logged) on
// failure.
RefPtr<DC> createWindowDC(IWindow* window);
RefPtr<DC> createWindowDCEx(IWindow* window, HRGN clip, uint32_t flags);
RefPtr<DC> createScreenDC();
// BeginPaint; EndPaint on release. Null when BeginPaint fails. The result
// is a PaintDC.
RefPtr<DC> createPaintDC(IWindow* window);
// The DC a window paints into: the one WM_PRINTCLIENT hands in, or, when
// none is given, that of BeginPaint for WM_PAINT.
RefPtr<DC> createPaintOrPrintDC(IWindow* window, HDC given);
// A memory DC compatible with the source (the screen when null).
RefPtr<DC> createCompatibleDC(DC* source);
// The off-screen buffer of `rect` (cut to the target's clip box): drawing
// happens in the target's coordinates and is copied back on release. The
// result is a BitmapDC. Its bitmap is made for the call, compatible with the
// target: a widget's paint draws into a CairoCanvas's gdi() instead, whose
// bitmap is the one shared (under Wine a compatible bitmap costs two checks
// of the display settings).
RefPtr<DC> createBitmapDC(DC* target, const Rect& rect);
// The same over a bitmap of the caller's, covering the bitmap's extent.
RefPtr<DC> createBitmapDCFor(DC* target, Bitmap* bitmap);
// The same over a bitmap of the caller's that is at least as large as
// `rect`: its top-left part covers `rect` (in the target's coordinates), and
// only that part is copied back. CairoCanvas draws this way.
RefPtr<BitmapDC> createBitmapDCOver(DC* target, Bitmap* bitmap, const Rect& rect);
// The same over a memory DC of the caller's that keeps `bitmap` selected
// from one use to the next: making a memory DC and selecting a bitmap into
// it, and back out, cost more than the drawing of a few rows. Whatever the
// drawing changes of the DC's state is put back when it ends.
RefPtr<BitmapDC> createBitmapDCOverKept(DC* target, HDC kept, Bitmap* bitmap, const Rect& rect);
