#include "gui/windowinput.h"

#include "gui/inputwindowowner.h"

#include "gui/selfpainting.h"

#include <richedit.h>
#include <shellapi.h>

namespace {

bool handled(bool taken, LRESULT* result) {
    if (taken)
        *result = 0;
    return taken;
}

ScrollRequest scrollRequestOf(WORD code) {
    switch (code) {
    case SB_LINEUP: return ScrollRequest::lineBack;
    case SB_LINEDOWN: return ScrollRequest::lineOn;
    case SB_PAGEUP: return ScrollRequest::pageBack;
    case SB_PAGEDOWN: return ScrollRequest::pageOn;
    case SB_THUMBPOSITION: return ScrollRequest::thumbPosition;
    case SB_THUMBTRACK: return ScrollRequest::thumbTrack;
    case SB_TOP: return ScrollRequest::start;
    case SB_BOTTOM: return ScrollRequest::end;
    case SB_ENDSCROLL: return ScrollRequest::endScroll;
    }
    return ScrollRequest::other;
}

TrayInput trayInputOf(LPARAM mouse) {
    if (mouse == WM_LBUTTONDBLCLK)
        return TrayInput::doubleClick;
    if (mouse == NIN_BALLOONUSERCLICK)
        return TrayInput::balloonClick;
    return TrayInput::other;
}

}  // namespace

KeyInput keyInputOf(WPARAM key) {
    KeyInput input;
    input.key = uint32_t(key);
    input.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    input.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    return input;
}

MouseInput mouseInputOf(WPARAM buttons, LPARAM point) {
    MouseInput mouse;
    mouse.point = Point(intptr_t(point));
    mouse.leftButton = (buttons & MK_LBUTTON) != 0;
    mouse.middleButton = (buttons & MK_MBUTTON) != 0;
    mouse.ctrl = (buttons & MK_CONTROL) != 0;
    mouse.shift = (buttons & MK_SHIFT) != 0;
    return mouse;
}

MouseInput mouseInputNow() {
    MouseInput mouse;
    POINT at;
    if (GetCursorPos(&at))
        mouse.point = Point(at.x, at.y);
    mouse.leftButton = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    mouse.middleButton = (GetKeyState(VK_MBUTTON) & 0x8000) != 0;
    mouse.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    mouse.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    return mouse;
}

bool dispatchTypedInput(WindowInput* input, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return input->dispatchInput(message, wParam, lParam, result);
}

bool WindowInput::dispatchInput(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (painting == Painting::wholeClient &&
        handleSelfPainting(message, wParam, result, [this](HDC dc) { onPaint(dc); }))
        return true;
    if (painting == Painting::onPaintOnly && message == WM_PAINT) {
        onPaint(nullptr);
        *result = 0;
        return true;
    }
    if (!acceptsInput())
        return false;
    MouseInput mouse = mouseInputOf(wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        return handled(onMouseDown(mouse), result);
    case WM_MOUSEMOVE:
        return handled(onMouseMove(mouse), result);
    case WM_LBUTTONUP:
        return handled(onMouseUp(mouse), result);
    case WM_LBUTTONDBLCLK:
        return handled(onMouseDoubleClick(mouse), result);
    case WM_RBUTTONUP:
        return handled(onRightButtonUp(mouse), result);
    case WM_MBUTTONDOWN:
        return handled(onMiddleButtonDown(mouse), result);
    case WM_MBUTTONUP:
        return handled(onMiddleButtonUp(mouse), result);
    case WM_MOUSEWHEEL:
        mouse.wheel = GET_WHEEL_DELTA_WPARAM(wParam);
        return handled(onMouseWheel(mouse), result);
    case WM_CAPTURECHANGED:
        return handled(onCaptureLost(), result);
    case WM_KEYDOWN: {
        KeyInput key = keyInputOf(wParam);
        key.repeated = (lParam & (LPARAM(1) << 30)) != 0;
        return handled(onKeyDown(key), result);
    }
    case WM_KEYUP:
        return handled(onKeyUp(keyInputOf(wParam)), result);
    case WM_CHAR:
        return handled(onChar(uint32_t(wParam)), result);
    case WM_CONTEXTMENU:
        return handled(onContextMenu(lParam == LPARAM(-1)), result);
    case WM_SETCURSOR:
        if (!onSetCursor(LOWORD(lParam) == HTCLIENT))
            return false;
        *result = TRUE;
        return true;
    case WM_GETDLGCODE: {
        const MSG* asked = reinterpret_cast<const MSG*>(lParam);
        bool keyPress = asked && asked->message == WM_KEYDOWN;
        KeyInput key = keyPress ? keyInputOf(asked->wParam) : KeyInput();
        DialogKeys wants;
        if (!onWantKeys(keyPress ? &key : nullptr, &wants))
            return false;
        *result = (wants.arrows ? DLGC_WANTARROWS : 0) | (wants.characters ? DLGC_WANTCHARS : 0) |
                  (wants.thisKey ? DLGC_WANTMESSAGE : 0);
        return true;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        return handled(onScroll(message == WM_VSCROLL, scrollRequestOf(LOWORD(wParam))), result);
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED && onMinimized()) {
            *result = 0;
            return true;
        }
        return handled(onSize(Point(LOWORD(lParam), HIWORD(lParam))), result);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return handled(onFocusChanged(message == WM_SETFOCUS), result);
    case WM_CLOSE:
        return handled(onClose(), result);
    case WM_ACTIVATE:
        return handled(onActivate(LOWORD(wParam) != WA_INACTIVE, HIWORD(wParam) != 0), result);
    case WM_ACTIVATEAPP:
        return handled(onProgramActivate(wParam != 0), result);
    case EM_UNDO:
    case EM_REDO:
        // Non-zero: done, so the dialog keys consume the key press
        // (gui/dialogkeys.h); 0 would pass it on to the focused control too.
        if (!(message == EM_UNDO ? onUndo() : onRedo()))
            return false;
        *result = TRUE;
        return true;
    case trayCallbackMessage:
        return handled(onTray(trayInputOf(lParam)), result);
    }
    return false;
}

InputWindowOwner::~InputWindowOwner() {}
