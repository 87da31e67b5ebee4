// The map editor's zoom, scroll bars and scroll position.

#include "gui/win32.h"

#include "client/maps/mapeditorviewport.h"

#include "client/maps/mapeditmath.h"
#include "client/maps/mapelementview.h"
#include "client/maps/mapgeometry.h"
#include "client/maps/netmapdrawer.h"
#include "gui/scrollbar.h"
#include "gui/window.h"

namespace {

// Scroll bar arrows move by this much.
const int mapScrollLineStep = 10;
// How often the scroll bars follow the extent while nodes are dragged (ms).
const uint32_t mapScrollDragBarsDelay = 100;

// A bar of the canvas: the map's extent, a page of what is visible, at the
// scroll position.
ScrollFigures mapCanvasBarFigures(ScrollBar bar, Point origin, Point extent, Point visible, Point scroll) {
    if (bar == ScrollBar::vertical)
        return ScrollFigures().range(origin.y, extent.y - 1).page(visible.y).at(scroll.y);
    return ScrollFigures().range(origin.x, extent.x - 1).page(visible.x).at(scroll.x);
}

}  // namespace

// ---- zoom ----

void MapEditorViewport::showZoom(int choice) {
    zoomValue = choice;
    if (onZoomShown)
        onZoomShown(choice);
}

void MapEditorViewport::applyZoom(int choice) {
    if (!drawer)
        return;
    int zoom = choice;
    if (choice == mapZoomFit) {
        if (drawer->isLoading())
            return;
        Point extent = drawer->contentSize();
        if (extent == Point())
            return;
        Point content = drawer->viewState().unzoomed(extent);
        Point drawn = drawer->lastSize() == Point() ? visible : drawer->lastSize();
        zoom = mapFitZoom(drawn, content);
    }
    drawer->viewState().setZoom(zoom, Point());
    fitBarsAfterPaint();
}

void MapEditorViewport::zoomFromMap(int wanted) {
    if (!zoomFromMapPending)
        return;
    zoomFromMapPending = false;
    if (wanted == mapZoomFit || (wanted >= int(MapZoom::percent10) && wanted <= maxMapZoom)) {
        showZoom(wanted);
        applyZoom(wanted);
    }
}

void MapEditorViewport::loadZoom(int choice) {
    zoomFromMapPending = false;
    int zoom = choice;
    if (zoom != mapZoomFit && (zoom < 1 || zoom > maxMapZoom))
        zoom = 100;
    if (zoom != zoomValue || (zoom != mapZoomFit && drawer && zoom != drawer->viewState().getZoom())) {
        showZoom(zoom);
        applyZoom(zoom);
    }
}

void MapEditorViewport::contentSized(const Point& drawingSize, const Point& contentSize) {
    if (zoomValue == mapZoomFit && drawer)
        drawer->viewState().setZoom(mapFitZoom(drawingSize, contentSize), Point());
}

void MapEditorViewport::zoomStep(int steps, const Point& anchor) {
    if (!drawer)
        return;
    int zoom = mapZoomStep(drawer->viewState().getZoom(), steps);
    if (zoom == drawer->viewState().getZoom()) {
        // A fitted zoom on a preset becomes that preset.
        if (zoomValue == mapZoomFit && steps == 0)
            showZoom(zoom);
        return;
    }
    showZoom(zoom);
    drawer->viewState().setZoom(zoom, anchor);
    fitBarsAfterPaint();
    if (onZoomChosen)
        onZoomChosen();
}

void MapEditorViewport::chooseZoom(int choice) {
    if (choice == zoomValue)
        return;
    RefPtr<IBase> hold(owner);
    zoomValue = choice;
    applyZoom(zoomValue);
    if (onZoomChosen)
        onZoomChosen();
}

// ---- scrolling ----

Rect MapEditorViewport::visibleArea() const {
    Point scroll = drawer ? drawer->viewState().getScroll() : Point();
    return Rect(scroll, visible);
}

Point MapEditorViewport::viewPoint(const Point& client) const {
    Point at = drawer ? drawer->viewState().getScroll() : Point();
    return Point(client.x + at.x, client.y + at.y);
}

void MapEditorViewport::resize() {
    if (!canvas || !drawer)
        return;
    visible = canvas->getClientRect().size();
    drawer->viewState().setWindowSize(visible);
    fitBars();
}

void MapEditorViewport::fitBars() {
    if (!canvas || !drawer || updatingBars)
        return;
    // Set when the waiting bars are.
    if (barsTimer.pending())
        return;
    if (dragging && dragging()) {
        if (!barsTimer.pending())
            barsTimer.start(mapScrollDragBarsDelay, [this] {
                applyBars();
            });
        return;
    }
    applyBars();
}

void MapEditorViewport::fitBarsAfterPaint() {
    if (!canvas || !drawer)
        return;
    if (extentLater && extentLater()) {
        extentAwaited = true;
        return;
    }
    keepInExtent(true);
}

void MapEditorViewport::extentReady() {
    if (!extentAwaited || !canvas || !drawer)
        return;
    extentAwaited = false;
    keepInExtent(false);
}

void MapEditorViewport::keepInExtent(bool repaint) {
    Point extent = drawer->isLoading() ? Point() : drawer->getExtent();
    Point origin = drawer->isLoading() ? Point() : drawer->getExtentOrigin();
    Point scroll = drawer->viewState().getScroll();
    Point limit(extent.x - visible.x > origin.x ? extent.x - visible.x : origin.x,
                extent.y - visible.y > origin.y ? extent.y - visible.y : origin.y);
    // A view at the map's beginning stays there (extentChanged) however far
    // the end moved.
    Point kept(scroll.x == shownOrigin.x ? origin.x : scroll.x < limit.x ? scroll.x : limit.x,
               scroll.y == shownOrigin.y ? origin.y : scroll.y < limit.y ? scroll.y : limit.y);
    if (kept != scroll)
        drawer->viewState().setScroll(kept, repaint);
    if (!barsTimer.pending())
        barsTimer.start(0, [this] {
            applyBars();
        });
}

void MapEditorViewport::extentChanged() {
    // A view at the map's beginning stays there while the beginning moves
    // (a label measured once its font came): the map opens with what
    // reaches left of or above its 0 (a node at x = 0, a wide label) whole.
    if (drawer) {
        Point origin = drawer->getExtentOrigin();
        Point scroll = drawer->viewState().getScroll();
        Point kept(scroll.x == shownOrigin.x ? origin.x : scroll.x, scroll.y == shownOrigin.y ? origin.y : scroll.y);
        shownOrigin = origin;
        if (kept != scroll)
            drawer->viewState().setScroll(kept, true);
    }
    fitBars();
}

void MapEditorViewport::applyBars() {
    if (!canvas || !drawer || updatingBars)
        return;
    RefPtr<IBase> hold(owner);
    // Showing or hiding a bar resizes the client area, which comes back here.
    updatingBars = true;
    Point extent = drawer->isLoading() ? Point() : drawer->getExtent();
    Point origin = drawer->isLoading() ? Point() : drawer->getExtentOrigin();
    // Setting a bar repaints it, which costs the platform half a turn of
    // the loop: the window sets only one that changed, and a second one
    // waits for the next turn.
    bool set = false;
    for (ScrollBar bar : {ScrollBar::horizontal, ScrollBar::vertical}) {
        ScrollFigures figures =
            mapCanvasBarFigures(bar, origin, extent, canvas->getClientRect().size(), drawer->viewState().getScroll());
        ScrollFigures shown;
        if (set && !(canvas->shownScrollBar(bar, shown) && shown == figures)) {
            barsTimer.start(0, [this] {
                applyBars();
            });
            break;
        }
        set = canvas->setScrollBar(bar, figures);
    }
    visible = canvas->getClientRect().size();
    drawer->viewState().setWindowSize(visible);
    // The position within the new extent.
    scrollTo(Point(), true);
    updatingBars = false;
}

int MapEditorViewport::scrollByAxis(int delta, const AxisScroll& axis) {
    bool vertical = axis.isVertical;
    bool quiet = axis.isQuiet;
    if (!drawer || !canvas)
        return 0;
    Point extent = drawer->isLoading() ? Point() : drawer->getExtent();
    Point origin = drawer->isLoading() ? Point() : drawer->getExtentOrigin();
    Point scroll = drawer->viewState().getScroll();
    int position = vertical ? scroll.y : scroll.x;
    int moved = clampScrollDelta(position, delta, vertical ? origin.y : origin.x, vertical ? extent.y : extent.x,
                                 vertical ? visible.y : visible.x);
    if (moved == 0)
        return 0;
    Point next = vertical ? Point(scroll.x, scroll.y + moved) : Point(scroll.x + moved, scroll.y);
    drawer->viewState().setScroll(next, quiet);
    ScrollBar bar = vertical ? ScrollBar::vertical : ScrollBar::horizontal;
    canvas->setScrollBar(bar, mapCanvasBarFigures(bar, origin, extent, visible, next));
    // The window moves what it shows; only the uncovered strip is painted.
    if (!quiet)
        canvas->scrollContent(vertical ? 0 : -moved, vertical ? -moved : 0);
    return moved;
}

void MapEditorViewport::pan(const Point& client) {
    Point wanted = minus(panReference, client);
    int dx = scrollByAxis(wanted.x);
    int dy = scrollByAxis(wanted.y, AxisScroll().vertical());
    panReference = minus(panReference, Point(dx, dy));
}

void MapEditorViewport::scrollTo(const Point& delta, bool quiet) {
    if (!drawer)
        return;
    Point extent = drawer->isLoading() ? Point() : drawer->getExtent();
    Point origin = drawer->isLoading() ? Point() : drawer->getExtentOrigin();
    Point scroll = drawer->viewState().getScroll();
    Point target(scroll.x + delta.x, scroll.y + delta.y);
    Point limit(extent.x - visible.x > origin.x ? extent.x - visible.x : origin.x,
                extent.y - visible.y > origin.y ? extent.y - visible.y : origin.y);
    if (target.x > limit.x)
        target.x = limit.x;
    if (target.y > limit.y)
        target.y = limit.y;
    if (target.x != scroll.x)
        scrollByAxis(target.x - scroll.x, AxisScroll().quiet(quiet));
    if (target.y != scroll.y)
        scrollByAxis(target.y - scroll.y, AxisScroll().vertical().quiet(quiet));
}

void MapEditorViewport::scrollToView(MapElementView* view) {
    if (!drawer || !view)
        return;
    view->prepare();
    Rect bounds = view->getBounds();
    Point drawn = drawer->lastSize() == Point() ? visible : drawer->lastSize();
    Point centre((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    Point scroll = drawer->viewState().getScroll();
    scrollTo(Point(centre.x - scroll.x - drawn.x / 2, centre.y - scroll.y - drawn.y / 2), true);
    drawer->invalidateAll();
}

void MapEditorViewport::centreAt(const Point& mapPoint) {
    if (!drawer || drawer->isLoading())
        return;
    Point half = drawer->viewState().unzoomed(Point(visible.x / 2, visible.y / 2));
    Point wanted = drawer->viewState().zoomed(Point(mapPoint.x - half.x, mapPoint.y - half.y));
    Point scroll = drawer->viewState().getScroll();
    scrollByAxis(wanted.x - scroll.x);
    scrollByAxis(wanted.y - scroll.y, AxisScroll().vertical());
}

void MapEditorViewport::onScrollBar(bool vertical, ScrollRequest request) {
    if (!canvas || !drawer)
        return;
    Point extent = drawer->isLoading() ? Point() : drawer->getExtent();
    int position = vertical ? drawer->viewState().getScroll().y : drawer->viewState().getScroll().x;
    int shown = vertical ? visible.y : visible.x;
    int delta = 0;
    switch (request) {
    case ScrollRequest::lineBack:
        delta = -mapScrollLineStep;
        break;
    case ScrollRequest::lineOn:
        delta = mapScrollLineStep;
        break;
    case ScrollRequest::pageBack:
        delta = -shown;
        break;
    case ScrollRequest::pageOn:
        delta = shown;
        break;
    case ScrollRequest::thumbTrack:
    case ScrollRequest::thumbPosition:
        delta = (vertical ? canvas->getVTrackPos() : canvas->getHTrackPos()) - position;
        break;
    case ScrollRequest::start:
        delta = (vertical ? drawer->getExtentOrigin().y : drawer->getExtentOrigin().x) - position;
        break;
    case ScrollRequest::end:
        delta = (vertical ? extent.y : extent.x) - shown - position;
        break;
    default:
        break;
    }
    scrollByAxis(delta, AxisScroll().vertical(vertical));
}
