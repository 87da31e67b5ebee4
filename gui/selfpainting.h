#pragma once
// A window that paints all of its client area itself answers three messages
// alike: WM_PAINT paints through the paint DC (paint gets null), WM_PRINTCLIENT
// paints into the DC that came with it, and the background is never erased,
// since the painting covers it (erasing first would flicker).
//
// Its paint goes through paintClient: the DC of the message, an off-screen
// canvas over the client area (copied to the window at the end, so nothing
// flickers), the background filled, then the widget's own drawing.

#include "base/color.h"
#include "base/function.h"
#include "base/geometry.h"
#include "gui/win32.h"

class CairoCanvas;
class IWindow;

// True when the message was one of the three; *result is then set.
template <class Paint>
bool handleSelfPainting(UINT message, WPARAM wParam, LRESULT* result, Paint&& paint) {
    switch (message) {
    case WM_PAINT:
        paint(HDC(nullptr));
        *result = 0;
        return true;
    case WM_PRINTCLIENT:
        paint(HDC(wParam));
        *result = 0;
        return true;
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    }
    return false;
}

// The widget's drawing on the canvas over its client area.
typedef function<void(CairoCanvas& canvas, const Rect& client)> ClientPainter;

// Paints the window's client area: into `given` (WM_PRINTCLIENT) or through
// the paint DC (null, WM_PAINT), the background filled, then `painter`.
// Nothing when the window or its DC is gone; a canvas whose cairo context or
// surface failed is logged and `painter` is not called.
void paintClient(IWindow* window, HDC given, Color background, const ClientPainter& painter);
// The same for a widget whose drawing covers every pixel itself.
void paintClient(IWindow* window, HDC given, const ClientPainter& painter);
