// The map editor's canvas: its painting, scroll bars and sizes.

#include "gui/win32.h"

#include "client/maps/mapeditorcanvas.h"

#include "base/idlework.h"
#include "client/maps/mapeditorviewport.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "core/platform/clock.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/window.h"

namespace {

const int minimumWidth = 400;
const int minimumHeight = 300;
// A zoom of a map of this many views (nodes and lines) is drawn in parts:
// all of them may come into view, and drawn at once they take longer than
// a turn of the loop may.
const size_t partViews = 1000;
// The thread's own time one part of such a frame may take: the rest of a
// turn's 10 ms is left to what else the turn takes (the paint of the whole
// frame after the last part; before the first, the key and the zoom).
const uint64_t partMicros = 5000;
const uint64_t firstPartMicros = 3000;
// A frame in parts that other changes begin again this often is finished
// at once, so that a stream of them does not hold it back.
const int mostRestarts = 3;

}  // namespace

MapEditorCanvasPart::~MapEditorCanvasPart() {
    if (frameParts)
        frameParts->stop();
}

void MapEditorCanvasPart::layout() {
    viewport.resize();
}

Point MapEditorCanvasPart::getPreferredSize(int width, int height) {
    if (width == -1 && height == -1)
        return embedded ? Point(minimumWidth, minimumHeight) : Point(600, 400);
    if (embedded)
        return Point(width > minimumWidth ? width : minimumWidth, height > minimumHeight ? height : minimumHeight);
    return Point(width, height);
}

RefPtr<IWindow> MapEditorCanvasPart::createTooltip(Point point) {
    return owner->createTooltipAt(point);
}

void MapEditorCanvasPart::onPaint(HDC given) {
    RefPtr<IWindow> target = owner->canvasWindow();
    NetMapDrawer* drawer = owner->drawer();
    if (!target || !drawer)
        return;
    RefPtr<NetworkMapEditor> hold(owner);
    Rect client = target->getClientRect();
    Rect update;
    bool partial = !given && target->getUpdateArea(update);
    if (!given && partsDone) {
        // The frame drawn in parts, whole now.
        RefPtr<DC> dc = createPaintDC(target);
        partsDone = false;
        inParts = false;
        if (!dc)
            return;
        ++paints;
        lastPainted = partial ? update : client;
        drawer->paintKeptTo(*dc, lastPainted);
        frameZoom = partZoom;
        frameSize = partSize;
    } else if (!given && drawsZoomInParts() &&
               (inParts ? restarts < mostRestarts || drawer->viewState().getZoom() != partZoom
                        : drawer->viewState().getZoom() != frameZoom || client.size() != frameSize)) {
        // A new zoom or size, begun (again): the window keeps what it shows
        // meanwhile.
        { RefPtr<DC> validated = createPaintDC(target); }
        restarts = inParts && drawer->viewState().getZoom() == partZoom ? restarts + 1 : 0;
        inParts = true;
        partZoom = drawer->viewState().getZoom();
        partCursor = MapFrameCursor();
        preparedNodes = 0;
        if (!frameParts)
            frameParts = new IdleWork([this] { return drawFramePart(partMicros); });
        // The first part at once: a frame with little in view is whole in
        // it, and each turn of the loop costs a wait.
        if (drawFramePart(firstPartMicros))
            frameParts->start();
        return;
    } else {
        // A frame in parts is drawn over by this one: it begins again.
        partCursor = MapFrameCursor();
        if (inParts && !given) {
            inParts = false;
            frameParts->stop();
        }
        viewport.extentReady();
        RefPtr<DC> dc = createPaintOrPrintDC(target, given);
        if (!dc)
            return;
        ++paints;
        if (partial) {
            lastPainted = update;
            drawer->paintAreaTo(*dc, client.size(), lastPainted);
        } else {
            lastPainted = client;
            drawer->paintTo(*dc, client.size());
        }
        if (!given) {
            frameZoom = drawer->viewState().getZoom();
            frameSize = client.size();
        }
    }
    if (painted)
        painted();
}

bool MapEditorCanvasPart::drawsZoomInParts() const {
    NetMapDrawer* drawer = owner->drawer();
    return drawer && frameZoom != 0 && !drawer->isLoading() && drawer->viewCount() >= partViews;
}

bool MapEditorCanvasPart::drawFramePart(uint64_t budgetMicros) {
    RefPtr<IWindow> target = owner->canvasWindow();
    NetMapDrawer* drawer = owner->drawer();
    if (!inParts || !target || !drawer)
        return false;
    RefPtr<NetworkMapEditor> hold(owner);
    Point size = target->getClientRect().size();
    if (size != partSize) {
        partSize = size;
        partCursor = MapFrameCursor();
        preparedNodes = 0;
    }
    uint64_t began = platform::threadCpuMicros();
    function<bool()> goOn = [began, budgetMicros] { return platform::threadCpuMicros() - began < budgetMicros; };
    // First the nodes, for the new extent, which the scroll position then
    // keeps within.
    if (partCursor.stage == 0) {
        if (!drawer->prepareNodes(preparedNodes, goOn))
            return true;
        viewport.extentReady();
    }
    // The same context from the first part to the last.
    cairo_t* cr = partCursor.stage == 0 ? drawer->beginFrame(size) : drawer->context();
    bool whole = true;
    if (cr)
        whole = drawer->drawPart(cr, size, partCursor, goOn);
    if (!whole)
        return true;
    // Painted now: a change that came after it would be painted over.
    partsDone = cr != nullptr;
    inParts = false;
    if (!cr)
        frameZoom = drawer->viewState().getZoom();
    target->invalidate(false);
    target->update();
    // A window that took no paint (hidden) paints anew when it does.
    partsDone = false;
    return false;
}

bool MapEditorCanvasPart::onScroll(bool vertical, ScrollRequest request) {
    viewport.onScrollBar(vertical, request);
    return true;
}
