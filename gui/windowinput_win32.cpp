#include "gui/windowinput.h"

#include "gui/inputwindowowner.h"

#include "gui/selfpainting.h"

namespace {

bool handled(bool taken, LRESULT* result) {
    if (taken)
        *result = 0;
    return taken;
}

}  // namespace

bool WindowInput::dispatchInput(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (paintsItself && handleSelfPainting(message, wParam, result, [this](HDC dc) { onPaint(dc); }))
        return true;
    MouseInput mouse;
    mouse.point = Point(intptr_t(lParam));
    mouse.leftButton = (wParam & MK_LBUTTON) != 0;
    switch (message) {
    case WM_LBUTTONDOWN:
        return handled(onMouseDown(mouse), result);
    case WM_MOUSEMOVE:
        return handled(onMouseMove(mouse), result);
    case WM_LBUTTONUP:
        return handled(onMouseUp(mouse), result);
    case WM_LBUTTONDBLCLK:
        return handled(onMouseDoubleClick(mouse), result);
    case WM_MOUSEWHEEL:
        mouse.wheel = GET_WHEEL_DELTA_WPARAM(wParam);
        return handled(onMouseWheel(mouse), result);
    case WM_CAPTURECHANGED:
        return handled(onCaptureLost(), result);
    case WM_SIZE:
        return handled(onSize(Point(LOWORD(lParam), HIWORD(lParam))), result);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return handled(onFocusChanged(message == WM_SETFOCUS), result);
    }
    return false;
}

InputWindowOwner::~InputWindowOwner() {}
