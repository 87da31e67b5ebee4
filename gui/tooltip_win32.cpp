#include "gui/win32.h"

#include "gui/tooltip.h"

#include "base/log.h"
#include "base/timerslot.h"
#include "base/widestring.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/selfpainting.h"
#include "gui/tooltipplacement.h"
#include "gui/window.h"
#include "core/refptr.h"

namespace {

// The tooltip state of the process.
struct TooltipState {
    // The window the mouse rests over, or none.
    HWND hover = nullptr;
    // The tooltip shown, and the cursor point (screen) it was shown for.
    RefPtr<IWindow> shown;
    Point shownAt;
    bool shownAtText = false;
    // The wait for the mouse to rest.
    TimerSlot timer;
    // While a tooltip shows: the look whether the pointer left its window
    // (a move outside the program's windows reaches none of them).
    TimerSlot leaveWatch;
    // After a window opened: no tooltip until the pointer leaves this point
    // (the platform reports a move to the same point when a window shows).
    bool waitForMove = false;
    Point stillAt;
};

// Never destroyed: windows and timers must not go with the static objects.
TooltipState& state() {
    static TooltipState* tooltips = new TooltipState;
    return *tooltips;
}

const int textMargin = 3;

bool isInputMessage(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
        return true;
    }
    return false;
}

bool textCursorShown() {
    return GetCursor() == LoadCursorW(nullptr, reinterpret_cast<const wchar_t*>(IDC_IBEAM));
}

Rect workAreaAt(const Point& point) {
    POINT at = {point.x, point.y};
    MONITORINFO monitor = {sizeof monitor};
    if (!GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor))
        return Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return Rect(monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom);
}

const uint32_t leaveWatchInterval = 100;

// The pointer is over the window the tooltip shows for (or over the
// tooltip itself).
bool pointerStillOver() {
    TooltipState& tooltips = state();
    POINT cursor;
    if (!tooltips.shown || !GetCursorPos(&cursor))
        return false;
    HWND under = WindowFromPoint(cursor);
    return under && (under == tooltips.hover || under == tooltips.shown->getHandle());
}

void watchLeave() {
    TooltipState& tooltips = state();
    if (!tooltips.shown)
        return;
    if (!pointerStillOver()) {
        resetTooltipState();
        return;
    }
    tooltips.leaveWatch.start(leaveWatchInterval, watchLeave);
}

void showTooltip() {
    TooltipState& tooltips = state();
    if (GetCapture())
        return;
    POINT cursor;
    if (!GetCursorPos(&cursor))
        return;
    HWND under = WindowFromPoint(cursor);
    if (!under || under != tooltips.hover)
        return;
    RefPtr<IWindow> window = windowFromHandle(under);
    RefPtr<IWindow> tooltip;
    while (window && window->getHandle()) {
        tooltip = window->createTooltip(window->screenToClient(Point(cursor.x, cursor.y)));
        if (tooltip || window->isTopLevel())
            break;
        window = window->getParent();
    }
    if (!tooltip || !tooltip->getHandle())
        return;
    hideTooltip();
    tooltips.shown = tooltip;
    tooltips.shownAt = Point(cursor.x, cursor.y);
    tooltips.shownAtText = textCursorShown();
    Point size = tooltip->getPreferredSize(-1, -1);
    Rect rect = tooltipRect(tooltips.shownAt, size, tooltips.shownAtText, workAreaAt(tooltips.shownAt));
    SetWindowPos(tooltip->getHandle(), nullptr, rect.left, rect.top, rect.width(), rect.height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    tooltips.leaveWatch.start(leaveWatchInterval, watchLeave);
}

}  // namespace

Tooltip::Tooltip() {}

void Tooltip::setText(const string& newText) {
    if (newText == text)
        return;
    text = newText;
    if (!window || !window->getHandle())
        return;
    Point size = getPreferredSize(-1, -1);
    SetWindowPos(window->getHandle(), nullptr, 0, 0, size.x, size.y,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
    window->invalidate(false);
}

vector<string> Tooltip::layoutLines(DC* dc, int* lineHeight) {
    TEXTMETRICW metrics = {};
    dc->getTextMetrics(&metrics);
    int height = metrics.tmHeight > 0 ? int(metrics.tmHeight) : 13;
    *lineHeight = height;
    // As many lines as the work area holds: a tooltip stays on the screen.
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    Rect area = workAreaAt(Point(cursor.x, cursor.y));
    int room = area.height() - 2 * tooltipEdgeMargin - 2 * textMargin - 2 * GetSystemMetrics(SM_CYBORDER);
    size_t maxLines = room > height ? size_t(room / height) : 1;
    WideString units(text);
    const char16_t* all = units.text;
    bool cut = false;
    vector<TooltipLine> lines = wrapTooltipLines(
        all, size_t(units.length),
        [dc, all](size_t begin, size_t end) {
            // No line holds more units than the width has pixels.
            size_t last = end - begin > size_t(tooltipWrapWidth) ? begin + size_t(tooltipWrapWidth) : end;
            return size_t(dc->getFitCount(wideToUtf8(all + begin, int(last - begin)), tooltipWrapWidth));
        },
        maxLines, cut);
    vector<string> texts;
    for (const TooltipLine& line : lines)
        texts.push_back(wideToUtf8(all + line.begin, int(line.end - line.begin)));
    if (cut && !texts.empty())
        texts.back() = dc->ellipsize(texts.back() + "...", tooltipWrapWidth, nullptr);
    return texts;
}

Point Tooltip::getPreferredSize(int maxWidth, int maxHeight) {
    if (!window || !window->getHandle())
        return Point();
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return Point();
    dc->selectFont(getDefaultGuiFont());
    int lineHeight = 0;
    vector<string> lines = layoutLines(dc, &lineHeight);
    int width = 0;
    for (const string& line : lines) {
        int lineWidth = dc->getTextSize(line).x;
        width = lineWidth > width ? lineWidth : width;
    }
    Point textSize(width, int(lines.size()) * lineHeight);
    return window->adjustRect(Point(textSize.x + 2 * textMargin, textSize.y + 2 * textMargin));
}

bool Tooltip::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return handleSelfPainting(message, wParam, result, [&](HDC dc) { paint(window, dc); });
}

void Tooltip::paint(IWindow* target, HDC given) {
    paintClient(target, given, Color(COLOR_INFOBK), [this](CairoCanvas& canvas, const Rect& client) {
        DC* gdi = canvas.gdi();
        gdi->setBkColor(Color(COLOR_INFOBK));
        gdi->setTextColor(Color(COLOR_INFOTEXT));
        gdi->selectFont(getDefaultGuiFont());
        int lineHeight = 0;
        vector<string> lines = layoutLines(gdi, &lineHeight);
        int y = client.top + textMargin;
        for (const string& line : lines) {
            gdi->textOut(client.left + textMargin, y, line);
            y += lineHeight;
        }
    });
}

RefPtr<Tooltip> createTooltipWidget(const string& text) {
    Tooltip* tooltip = new Tooltip;
    tooltip->text = text;
    tooltip->window = createCanvasWindow(
        nullptr, tooltip,
        CanvasWindowArgs(WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER).exStyle(WS_EX_TOOLWINDOW).arrowCursor());
    if (!tooltip->window)
        debugLog() << "ERROR: could not create tooltip window" << endl;
    return tooltip;
}

RefPtr<IWindow> createTooltip(const string& text) {
    RefPtr<Tooltip> tooltip = createTooltipWidget(text);
    // The window holds its owner from here on; without one the Tooltip goes.
    return tooltip->getWindow();
}

bool tooltipMessageFilter(MSG* message) {
    TranslateMessage(message);
    if (!isInputMessage(message->message))
        return false;
    TooltipState& tooltips = state();
    tooltips.timer.stop();
    bool consumed = false;
    if (message->message == WM_MOUSEMOVE) {
        Point at(message->pt.x, message->pt.y);
        if (tooltips.waitForMove) {
            if (at == tooltips.stillAt)
                return false;
            tooltips.waitForMove = false;
        }
        // Showing a window under the cursor makes the platform report a
        // move to the same point: the tooltip stays.
        if (tooltips.shown && at == tooltips.shownAt)
            return false;
        if (!(message->wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
            if (tooltips.shown && message->hwnd == tooltips.shown->getHandle()) {
                tooltips.hover = nullptr;
                consumed = true;
            } else {
                tooltips.hover = message->hwnd;
            }
            if (tooltips.hover)
                tooltips.timer.start(tooltipDelay, showTooltip);
        }
    }
    hideTooltip();
    return consumed;
}

void hideTooltip() {
    TooltipState& tooltips = state();
    RefPtr<IWindow> shown = tooltips.shown;
    tooltips.shown = nullptr;
    tooltips.leaveWatch.stop();
    if (shown)
        shown->destroy();
}

void resetTooltipState() {
    hideTooltip();
    TooltipState& tooltips = state();
    tooltips.hover = nullptr;
    tooltips.timer.stop();
    tooltips.leaveWatch.stop();
    tooltips.waitForMove = false;
}

void hideTooltipUntilMoved() {
    resetTooltipState();
    TooltipState& tooltips = state();
    POINT cursor;
    tooltips.waitForMove = GetCursorPos(&cursor) != 0;
    tooltips.stillAt = Point(cursor.x, cursor.y);
}

IWindow* getShownTooltip() {
    return state().shown;
}

void fitTooltip(IWindow* tooltip) {
    if (!tooltip || !tooltip->getHandle())
        return;
    TooltipState& tooltips = state();
    Point size = tooltip->getPreferredSize(-1, -1);
    Rect rect = Rect(Point(tooltip->getRect().left, tooltip->getRect().top), size);
    if (tooltips.shown && tooltips.shown.get() == tooltip)
        rect = tooltipRect(tooltips.shownAt, size, tooltips.shownAtText, workAreaAt(tooltips.shownAt));
    tooltip->setRect(nullptr, rect, SWP_NOACTIVATE | SWP_NOZORDER);
}
