#include "gui/win32.h"

#include "client/charts/canvaswindow.h"

#include "base/membercallback.h"
#include "base/repaintpacer.h"
#include "client/charts/timechartdrawer.h"
#include "client/framework/drawcontext.h"
#include "gui/dc.h"
#include "gui/window.h"

CanvasWindow::CanvasWindow(IBase* parent, DrawContext* drawer, const DrawerCanvasArgs& args)
    : InputWindowOwner(true), drawer(drawer), cursorTarget(args.cursorChart), minimum(args.minimum), paints(0),
      parent(parent), tabStop(args.tabbed) {}

void CanvasWindow::setUp() {
    window = createCanvasWindow(
        parent, this,
        CanvasWindowArgs(WS_CHILD | WS_CLIPCHILDREN | (tabStop ? WS_TABSTOP : 0)).doubleClicks().arrowCursor());
    parent = nullptr;
    if (drawer)
        changeSubscription = subscribe(drawer->changeEvent(), listenerOf(this, &CanvasWindow::onDrawerChanged));
    if (window)
        window->show(true);
}

CanvasWindow::~CanvasWindow() {
    changeSubscription = nullptr;
    pacer = nullptr;
}

void CanvasWindow::onDestroy() {
    changeSubscription = nullptr;
    cursorTarget = nullptr;
    drawer = nullptr;
    pacer = nullptr;
}

void CanvasWindow::paceRepaints(uint32_t interval) {
    pacer = new RepaintPacer(interval, [this] {
        if (window)
            window->invalidate(false);
    });
}

void CanvasWindow::repaint() {
    if (pacer)
        pacer->request();
    else if (window)
        window->invalidate(false);
}

void CanvasWindow::onDrawerChanged(IEvent*) {
    repaint();
}

void CanvasWindow::onPaint(HDC given) {
    RefPtr<IWindow> target = window;
    if (!target || !drawer)
        return;
    RefPtr<DC> dc = createPaintOrPrintDC(target, given);
    if (!dc)
        return;
    ++paints;
    if (pacer)
        pacer->painted();
    drawer->paintTo(*dc, target->getClientRect().size());
}

bool CanvasWindow::onMouseMove(const MouseInput& input) {
    if (cursorTarget)
        cursorTarget->setCursorPoint(input.point);
    return false;
}

bool CanvasWindow::onMouseDown(const MouseInput&) {
    if (window)
        window->setFocus();
    return true;
}

bool CanvasWindow::onSize(Point) {
    repaint();
    return false;
}

Point CanvasWindow::getPreferredSize(int maxWidth, int maxHeight) {
    return Point(maxWidth > minimum.x ? maxWidth : minimum.x, maxHeight > minimum.y ? maxHeight : minimum.y);
}
