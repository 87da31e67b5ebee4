#include "gui/win32.h"

#include "gui/topwindow.h"

#include "gui/dc.h"
#include "gui/dialogkeys.h"
#include "gui/drawingobjects.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "gui/windowinput.h"

namespace {

const char* const frameClass = "vesk_top";

// The style bits full screen takes away (mask 0x7F30FFFF keeps the rest).
const uint32_t framedStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

Icon* defaultIcon;

}  // namespace

void TopWindow::keepOnScreen(WINDOWPOS* position) {
    HWND handle = window ? window->getHandle() : nullptr;
    if (!handle)
        return;
    LONG style = GetWindowLongW(handle, GWL_STYLE);
    if (style & (WS_MAXIMIZE | WS_MINIMIZE) || position->flags & SWP_HIDEWINDOW)
        return;
    bool showing = (position->flags & SWP_SHOWWINDOW) != 0;
    if (!showing && (style & WS_VISIBLE))
        return;
    if (!showing && (position->flags & SWP_NOMOVE) && (position->flags & SWP_NOSIZE))
        return;
    RECT current;
    if (!GetWindowRect(handle, &current))
        return;
    Point origin = position->flags & SWP_NOMOVE ? Point(current.left, current.top) : Point(position->x, position->y);
    Point size = position->flags & SWP_NOSIZE ? Point(current.right - current.left, current.bottom - current.top)
                                              : Point(position->cx, position->cy);
    Rect rect(origin, size);
    fitToMonitor(rect, 0);
    if (rect.height() < size.y) {
        // Cut in height, a form scrolls: it takes the width of its scroll bar.
        Point wanted = getPreferredSize(rect.width(), rect.height());
        if (wanted.x > rect.width()) {
            rect.right = rect.left + wanted.x;
            fitToMonitor(rect, 0);
        }
    }
    if (rect.origin() != origin) {
        position->x = rect.left;
        position->y = rect.top;
        position->flags &= ~SWP_NOMOVE;
    }
    if (rect.size() != size) {
        position->cx = rect.width();
        position->cy = rect.height();
        position->flags &= ~SWP_NOSIZE;
    }
}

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
    Point size = BorderPane::getPreferredSize(maxWidth, maxHeight);
    // Where it opens, a frame is wide enough for its title.
    if (maxWidth == -1 && maxHeight == -1) {
        int title = titleWidth();
        if (title > size.x)
            size.x = title;
    }
    return size;
}

int TopWindow::titleWidth() {
    if (!window || !window->getHandle())
        return 0;
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
    RefPtr<Font> font = wrapFont(CreateFontIndirectW(&metrics.lfCaptionFont));
    RefPtr<DC> dc = createWindowDC(window);
    if (!font || !font->getHandle() || !dc)
        return 0;
    dc->selectFont(font);
    uint32_t style = window->getStyle();
    int buttons = 1 + (style & WS_MAXIMIZEBOX ? 1 : 0) + (style & WS_MINIMIZEBOX ? 1 : 0);
    // The text (a long name from elsewhere ends in "..." beyond
    // maxTitleTextWidth), the icon before it, the buttons after it and some
    // air.
    int text = dc->getTextSize(window->getText()).x;
    return (text < maxTitleTextWidth ? text : maxTitleTextWidth) + GetSystemMetrics(SM_CXSMICON) +
           buttons * GetSystemMetrics(SM_CXSIZE) + 2 * GetSystemMetrics(SM_CXFRAME) + 24;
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
    case WM_WINDOWPOSCHANGING: {
        WINDOWPOS* position = reinterpret_cast<WINDOWPOS*>(lParam);
        // A window that opens is not covered by the tooltip of another, nor
        // by one that comes later while the pointer rests where it was.
        if (position->flags & SWP_SHOWWINDOW)
            hideTooltipUntilMoved();
        if (!fullScreen)
            keepOnScreen(position);
        return false;
    }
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

RefPtr<TopWindow> createTopWindow(IBase* parent, const string& title, Icon* icon, int hgap, int vgap, bool resizable,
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
