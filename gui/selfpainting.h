#pragma once
// A window that paints all of its client area itself answers three messages
// alike: WM_PAINT paints through the paint DC (paint gets null), WM_PRINTCLIENT
// paints into the DC that came with it, and the background is never erased,
// since the painting covers it (erasing first would flicker).

#include "gui/win32.h"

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
