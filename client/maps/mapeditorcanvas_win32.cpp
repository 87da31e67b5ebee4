// The map editor's canvas: its painting, scroll bars and sizes.

#include "gui/win32.h"

#include "client/maps/mapeditorcanvas.h"

#include "client/maps/mapeditorviewport.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/window.h"

namespace {

const int minimumWidth = 400;
const int minimumHeight = 300;

}  // namespace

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
    {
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
    }
    if (painted)
        painted();
}

bool MapEditorCanvasPart::onScroll(bool vertical, ScrollRequest request) {
    viewport.onScrollBar(vertical, request);
    return true;
}
