#include "gui/win32.h"

#include "client/charts/spectrumwindows.h"

#include "gui/dc.h"
#include "gui/window.h"

// Pixels of a line of the scroll bar's arrows.
static const int scrollLine = 40;

WaterfallWindow::WaterfallWindow(Session* session, FontManager* fonts, IBase* parent)
    : WaterfallDrawer(session, fonts), WindowInput(true), cursorEvent(new Dependee), paintEvent(new Dependee),
      cursorFrequency(0), cursorTime(0), paints(0), parent(parent) {
    pacer = new RepaintPacer(repaintInterval, [this] {
        if (window)
            window->invalidate(false);
    });
}

void WaterfallWindow::setUp() {
    window = createCanvasWindow(parent, &part,
                                CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL).arrowCursor());
    parent = nullptr;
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
    window->setScrollBar(ScrollBar::vertical, bar.figures());
}

void WaterfallWindow::onPaint(HDC given) {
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

bool WaterfallWindow::onScroll(bool vertical, ScrollRequest request) {
    if (!vertical)
        return false;
    int page = scroll.getPage(), position = scroll.getPosition();
    int delta = 0;
    switch (request) {
    case ScrollRequest::lineBack: delta = -scrollLine; break;
    case ScrollRequest::lineOn: delta = scrollLine; break;
    case ScrollRequest::pageBack: delta = -page; break;
    case ScrollRequest::pageOn: delta = page; break;
    case ScrollRequest::thumbTrack: delta = (window ? window->getVTrackPos() : position) - position; break;
    case ScrollRequest::start: delta = -position; break;
    case ScrollRequest::end: delta = scroll.getTotal() - page; break;
    default: break;
    }
    scrollBy(delta);
    return true;
}

bool WaterfallWindow::onKeyDown(const KeyInput& input) {
    int page = scroll.getPage(), position = scroll.getPosition();
    int delta = 0;
    switch (input.key) {
    case VK_UP: delta = -scrollLine; break;
    case VK_DOWN: delta = scrollLine; break;
    case VK_PRIOR: delta = -page; break;
    case VK_NEXT: delta = page; break;
    case VK_HOME: delta = -position; break;
    case VK_END: delta = scroll.getTotal() - page; break;
    default: return false;
    }
    scrollBy(delta);
    return true;
}

bool WaterfallWindow::onMouseWheel(const MouseInput& input) {
    scrollBy(input.wheel / -6);
    return true;
}

bool WaterfallWindow::onMouseMove(const MouseInput& input) {
    if (window) {
        // Captured while inside, so that leaving is noticed.
        bool inside = window->getClientRect().contains(input.point);
        if (inside && !window->hasCapture())
            window->setCapture();
        else if (!inside && window->hasCapture())
            window->releaseCapture();
    }
    updateCursor(input.point);
    return true;
}

bool WaterfallWindow::onMouseDown(const MouseInput&) {
    if (window)
        window->setFocus();
    return true;
}

bool WaterfallWindow::onMouseUp(const MouseInput&) {
    return true;
}

bool WaterfallWindow::onSize(Point) {
    pacer->request();
    return false;
}

DensityWindow::DensityWindow(Session* session, FontManager* fonts, IBase* parent)
    : DensityDrawer(session, fonts), WindowInput(true), parent(parent) {
    pacer = new RepaintPacer(repaintInterval, [this] {
        if (window)
            window->invalidate(false);
    });
}

void DensityWindow::setUp() {
    window = createCanvasWindow(parent, &part, CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_TABSTOP).arrowCursor());
    parent = nullptr;
}

DensityWindow::~DensityWindow() { pacer = nullptr; }

void DensityWindow::changed() {
    DensityDrawer::changed();
    pacer->request();
}

void DensityWindow::onPaint(HDC given) {
    RefPtr<IWindow> target = window;
    if (!target)
        return;
    RefPtr<DC> dc = createPaintOrPrintDC(target, given);
    if (!dc)
        return;
    ++paints;
    pacer->painted();
    paintTo(*dc, target->getClientRect().size());
}

bool DensityWindow::onMouseDown(const MouseInput&) {
    if (window)
        window->setFocus();
    return true;
}

bool DensityWindow::onMouseMove(const MouseInput&) {
    return true;
}

bool DensityWindow::onMouseUp(const MouseInput&) {
    return true;
}

bool DensityWindow::onSize(Point) {
    pacer->request();
    return false;
}
