#include "gui/win32.h"

#include "gui/topwindow.h"

#include "gui/dialogkeys.h"
#include "gui/drawingobjects.h"
#include "gui/window.h"
#include "gui/windowinput.h"

namespace {

const char* const frameClass = "vesk_top";

// The style bits full screen takes away (mask 0x7F30FFFF keeps the rest).
const uint32_t framedStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

Icon* defaultIcon;

}  // namespace

TopWindow::TopWindow(int hgap, int vgap, bool resizable, const Point& initialSize)
    : BorderPane(hgap, vgap),
      resizable(resizable),
      initialSize(initialSize),
      fullScreen(false),
      savedStyle(0) {}

void TopWindow::setInput(WindowInput* taker) {
    input = taker;
}

void TopWindow::holdUntilDestroyed(IBase* object) {
    held = object;
}

void TopWindow::onDestroy() {
    input = nullptr;
    // Last: what goes with it may let go of this frame (the window keeps
    // it to the end of the message).
    RefPtr<IBase> going = held;
    held = nullptr;
}

Point TopWindow::getPreferredSize(int maxWidth, int maxHeight) {
    if (maxWidth == -1 && maxHeight == -1 && (initialSize.x != 0 || initialSize.y != 0))
        return initialSize;
    return BorderPane::getPreferredSize(maxWidth, maxHeight);
}

bool TopWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_SETFOCUS:
        if (window)
            focusFirst(window);
        return false;
    case WM_NEXTDLGCTL:
        moveToNextDialogControl(window, wParam, lParam);
        *result = 0;
        return true;
    case WM_WINDOWPOSCHANGED:
        // A frame activated while still hidden kept the focus itself: its
        // controls were hidden with it. Now they show.
        if (window && (reinterpret_cast<WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) && window->hasFocus())
            focusFirst(window);
        return false;
    case WM_CLOSE:
        if (input && input->dispatchInput(message, wParam, lParam, result))
            return true;
        if (window)
            window->destroy();
        *result = 0;
        return true;
    case WM_KEYDOWN:
        if (wParam == VK_F11 && resizable) {
            toggleFullScreen();
            return true;
        }
        break;
    }
    return input && input->dispatchInput(message, wParam, lParam, result);
}

void TopWindow::toggleFullScreen() {
    if (!window || !window->getHandle())
        return;
    HWND handle = window->getHandle();
    if (fullScreen) {
        fullScreen = false;
        window->setStyle(savedStyle);
        window->setRect(nullptr, savedRect, SWP_FRAMECHANGED);
        return;
    }
    fullScreen = true;
    savedRect = window->getRect();
    RECT corner = {savedRect.left, savedRect.top, savedRect.left + 1, savedRect.top + 1};
    MONITORINFO monitor = {sizeof monitor};
    GetMonitorInfoW(MonitorFromRect(&corner, MONITOR_DEFAULTTONEAREST), &monitor);
    savedStyle = window->getStyle();
    uint32_t style = savedStyle & ~framedStyle;
    window->setStyle(style);
    RECT area = monitor.rcMonitor;
    AdjustWindowRectEx(&area, style, FALSE, window->getExStyle());
    // The frame changed: without SWP_FRAMECHANGED the old borders stay.
    SetWindowPos(handle, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_FRAMECHANGED);
    window->invalidate(false);
}

TopWindow* createTopWindow(IBase* parent, const string& title, Icon* icon, int hgap, int vgap, bool resizable,
                           const Point& initialSize) {
    TopWindow* frame = new TopWindow(hgap, vgap, resizable, initialSize);
    uint32_t style = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;
    if (resizable)
        style |= WS_THICKFRAME | WS_MAXIMIZEBOX | (parent ? 0 : WS_MINIMIZEBOX);
    uint32_t exStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
    frame->window = createWindow(parent, frame, frameClass, string(), style, exStyle);
    if (!frame->window) {
        // The class is registered on first need (createWindow logs nothing
        // for a missing class).
        registerWindowClass(frameClass, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, true, HBRUSH(COLOR_BTNFACE + 1),
                            nullptr, 0, 0);
        frame->window = createWindow(parent, frame, frameClass, string(), style, exStyle);
    }
    if (icon && !defaultIcon) {
        defaultIcon = icon;
        defaultIcon->retain();
    }
    if (frame->window) {
        frame->window->setText(title);
        Icon* shown = icon ? icon : defaultIcon;
        if (shown)
            frame->window->setIcon(shown);
    }
    return frame;
}

Icon* getDefaultFrameIcon() {
    return defaultIcon;
}

void releaseDefaultFrameIcon() {
    Icon* icon = defaultIcon;
    defaultIcon = nullptr;
    if (icon)
        icon->release();
}
