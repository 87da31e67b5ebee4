#include "gui/win32.h"

#include "client/charts/spectrumwindows.h"

#include "gui/dc.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

// Pixels of a line of the scroll bar's arrows.
static const int scrollLine = 40;

WaterfallWindow::WaterfallWindow(Session* session, FontManager* fonts, IBase* parent)
    : WaterfallDrawer(session, fonts), cursorEvent(new Dependee), paintEvent(new Dependee), cursorFrequency(0),
      cursorTime(0), paints(0) {
    // Before the window, whose creation sends WM_SIZE.
    pacer = new RepaintPacer(repaintInterval, [this] {
        if (window)
            window->invalidate(false);
    });
    retain();
    window = createCanvasWindow(parent, &part, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL, 0, false, true);
    --references;
}

WaterfallWindow::~WaterfallWindow() { pacer = nullptr; }

void WaterfallWindow::changed() {
    WaterfallDrawer::changed();
    pacer->request();
}

void WaterfallWindow::updateScrollBar() {
    if (!window)
        return;
    int height = window->getClientRect().height();
    ChartScrollBar bar = scroll.update(*this, height);
    if (!bar.shown) {
        window->setVScrollRange(0, 0, false);
        return;
    }
    window->setVScrollRange(0, bar.maximum, false);
    window->setVScrollPage(bar.page);
    window->setVScrollPos(bar.position);
}

void WaterfallWindow::paint(HDC given) {
    RefPtr<IWindow> target = window;
    if (!target)
        return;
    updateScrollBar();
    RefPtr<DC> dc = createPaintOrPrintDC(target, given);
    if (!dc)
        return;
    ++paints;
    pacer->painted();
    paintEvent->fire(nullptr);
    paintTo(*dc, target->getClientRect().size());
    POINT mouse;
    if (GetCursorPos(&mouse))
        updateCursor(target->screenToClient(Point(mouse.x, mouse.y)));
}

void WaterfallWindow::scrollBy(int delta) {
    // One repaint for any distance: the drawer fills the rows once.
    if (scroll.scrollBy(*this, delta))
        pacer->request();
}

void WaterfallWindow::updateCursor(const Point& point) {
    SpectrumPoint hit = hitTest(point);
    double frequency = hit.ok ? hit.frequency : 0, time = hit.ok ? hit.time : 0;
    if (frequency == cursorFrequency && time == cursorTime)
        return;
    cursorFrequency = frequency;
    cursorTime = time;
    cursorEvent->fire(nullptr);
}

bool WaterfallWindow::onWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handleSelfPainting(message, wParam, result, [this](HDC dc) { paint(dc); }))
        return true;
    int page = scroll.getPage(), position = scroll.getPosition();
    switch (message) {
    case WM_VSCROLL: {
        int delta = 0;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: delta = -scrollLine; break;
        case SB_LINEDOWN: delta = scrollLine; break;
        case SB_PAGEUP: delta = -page; break;
        case SB_PAGEDOWN: delta = page; break;
        case SB_THUMBTRACK: delta = (window ? window->getVTrackPos() : position) - position; break;
        case SB_TOP: delta = -position; break;
        case SB_BOTTOM: delta = scroll.getTotal() - page; break;
        default: break;
        }
        scrollBy(delta);
        *result = 0;
        return true;
    }
    case WM_KEYDOWN: {
        int delta = 0;
        switch (wParam) {
        case VK_UP: delta = -scrollLine; break;
        case VK_DOWN: delta = scrollLine; break;
        case VK_PRIOR: delta = -page; break;
        case VK_NEXT: delta = page; break;
        case VK_HOME: delta = -position; break;
        case VK_END: delta = scroll.getTotal() - page; break;
        default: return false;
        }
        scrollBy(delta);
        *result = 0;
        return true;
    }
    case WM_MOUSEWHEEL:
        scrollBy(GET_WHEEL_DELTA_WPARAM(wParam) / -6);
        *result = 0;
        return true;
    case WM_MOUSEMOVE: {
        Point point = Point(intptr_t(lParam));
        if (window) {
            // Captured while inside, so that leaving is noticed.
            bool inside = window->getClientRect().contains(point);
            if (inside && !window->hasCapture())
                window->setCapture();
            else if (!inside && window->hasCapture())
                window->releaseCapture();
        }
        updateCursor(point);
        *result = 0;
        return true;
    }
    case WM_LBUTTONDOWN:
        if (window)
            window->setFocus();
        *result = 0;
        return true;
    case WM_LBUTTONUP:
        *result = 0;
        return true;
    case WM_SIZE:
        pacer->request();
        return false;
    default:
        return false;
    }
}

DensityWindow::DensityWindow(Session* session, FontManager* fonts, IBase* parent) : DensityDrawer(session, fonts) {
    retain();
    window = createCanvasWindow(parent, &part, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, false, true);
    --references;
}

DensityWindow::~DensityWindow() {}

void DensityWindow::changed() {
    DensityDrawer::changed();
    if (window)
        window->invalidate(false);
}

bool DensityWindow::onWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handleSelfPainting(message, wParam, result, [this](HDC given) {
            RefPtr<IWindow> target = window;
            if (!target)
                return;
            RefPtr<DC> dc = createPaintOrPrintDC(target, given);
            if (dc)
                paintTo(*dc, target->getClientRect().size());
        }))
        return true;
    switch (message) {
    case WM_LBUTTONDOWN:
        if (window)
            window->setFocus();
        *result = 0;
        return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        *result = 0;
        return true;
    case WM_SIZE:
        if (window)
            window->invalidate(false);
        return false;
    default:
        return false;
    }
}
