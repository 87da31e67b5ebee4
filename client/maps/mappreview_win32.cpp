#include "gui/win32.h"

#include "client/maps/mappreview.h"

#include "base/clock.h"
#include "base/membercallback.h"
#include "client/maps/netmapdrawer.h"
#include "client/session/clientsession.h"
#include "client/maps/networkmapeditor.h"
#include "common/networktypes.h"
#include "gui/displaytext.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

Point MapPreviewView::CanvasPart::getPreferredSize(int width, int height) {
    if (width == -1 && height == -1)
        return Point(200, 150);
    return Point(width, height);
}

MapPreviewView::MapPreviewView(ClientSession* session, IWindow* parent, NetworkMap* map, NetworkMapEditor* editor)
    : PaneContent(parent),
      WindowInput(true),
      session(session),
      editor(editor),
      stale(true),
      rendering(false),
      lastRender(0),
      renders(0) {
    title = (map ? isolatedName(map->name) : string("Network Map")) + " Overview";
    mapId = map ? map->id : BaseObject::noId;
}

void MapPreviewView::setUp() {
    // Every change the drawer reports makes the cached picture stale (but
    // the picture's own drawing); its zoom fits the whole map into the window.
    MapDrawerNews news;
    news.onInvalidate = [this](const Rect&) {
        if (!rendering)
            mapChanged();
    };
    news.onLoaded = function<void()>(this, &MapPreviewView::mapChanged);
    news.onContentSize = function<void(const Point&, const Point&)>(this, &MapPreviewView::fitZoom);
    mapDrawer = make<NetMapDrawer>(session, mapId, news);
    canvas = createCanvasWindow(bodyPane, &canvasPart,
                                CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN)
                                    .exStyle(WS_EX_STATICEDGE)
                                    .doubleClicks()
                                    .arrowCursor());
    if (bodyPane && canvas)
        bodyPane->setCenter(canvas);
    if (IWindow* body = window())
        destroySubscription = subscribe(body->getDestroyEvent(), this, &MapPreviewView::onBodyDestroyed);
    onResize();
}

MapPreviewView::~MapPreviewView() {
    if (mapDrawer)
        mapDrawer->news = MapDrawerNews();
}

void MapPreviewView::onBodyDestroyed(IEvent*) {
    RefPtr<MapPreviewView> hold(this);
    refreshTimer.stop();
    destroySubscription = nullptr;
    if (mapDrawer)
        mapDrawer->news = MapDrawerNews();
    mapDrawer = nullptr;
    canvas = nullptr;
    editor = nullptr;
}

void MapPreviewView::getTitle(string& out) {
    out = title;
}

NetMapDrawer* MapPreviewView::drawer() const {
    return mapDrawer;
}

void MapPreviewView::forgetEditor() {
    editor = nullptr;
    visibleSize = Point();
    if (canvas)
        canvas->invalidate(false);
}

Rect MapPreviewView::shownRectangle() const {
    if (!mapDrawer || visibleSize == Point())
        return Rect();
    Point origin = mapDrawer->viewState().zoomed(visibleOrigin);
    Point scroll = mapDrawer->viewState().getScroll();
    return Rect(Point(origin.x - scroll.x, origin.y - scroll.y), mapDrawer->viewState().zoomed(visibleSize));
}

void MapPreviewView::showVisibleArea(const Point& origin, const Point& size) {
    if (origin == visibleOrigin && size == visibleSize)
        return;
    visibleOrigin = origin;
    visibleSize = size;
    if (canvas)
        canvas->invalidate(false);
}

void MapPreviewView::onResize() {
    if (!canvas || !mapDrawer)
        return;
    mapDrawer->viewState().setWindowSize(canvas->getClientRect().size());
    stale = true;
    canvas->invalidate(false);
}

void MapPreviewView::fitZoom(const Point& drawingSize, const Point& contentSize) {
    if (!mapDrawer)
        return;
    int64_t width = contentSize.x > 0 ? contentSize.x : 1;
    int64_t height = contentSize.y > 0 ? contentSize.y : 1;
    int64_t byWidth = int64_t(drawingSize.x) * 100 / width;
    int64_t byHeight = int64_t(drawingSize.y) * 100 / height;
    int64_t zoom = byWidth < byHeight ? byWidth : byHeight;
    mapDrawer->viewState().setZoom(int(zoom < 1 ? 1 : zoom > maxMapZoom ? maxMapZoom : zoom), Point());
    // The whole content from its beginning, left of 0 included.
    mapDrawer->getExtent();
    mapDrawer->viewState().setScroll(mapDrawer->getExtentOrigin(), false);
}

void MapPreviewView::mapChanged() {
    stale = true;
    if (!canvas || refreshTimer.pending())
        return;
    // At most one picture a second however often the map changes.
    uint64_t now = getTickMicros() / 1000;
    uint64_t since = now - lastRender;
    uint32_t wait = since >= refreshDelay ? 0 : uint32_t(refreshDelay - since);
    refreshTimer.start(wait, [this] {
        if (canvas)
            canvas->invalidate(false);
    });
}

void MapPreviewView::onPaint(HDC given) {
    RefPtr<IWindow> target = canvas;
    if (!target || !mapDrawer)
        return;
    RefPtr<MapPreviewView> hold(this);
    Rect client = target->getClientRect();
    RefPtr<DC> dc = createPaintOrPrintDC(target, given);
    if (!dc || client.isEmpty())
        return;
    cairo_surface_t* picture = mapDrawer->surface();
    bool sameSize = picture && cairo_image_surface_get_width(picture) == client.width() &&
                    cairo_image_surface_get_height(picture) == client.height();
    if (stale || !sameSize) {
        rendering = true;
        picture = mapDrawer->renderOffscreen(client.size());
        rendering = false;
        stale = false;
        lastRender = getTickMicros() / 1000;
        ++renders;
    }
    CairoCanvas buffer(dc, client);
    cairo_t* cr = buffer.cairo();
    if (picture) {
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint(cr);
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    Rect shown = shownRectangle();
    if (editor && !shown.isEmpty()) {
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
        cairo_rectangle(cr, shown.left + 0.5, shown.top + 0.5, shown.width() - 1, shown.height() - 1);
        cairo_stroke(cr);
    }
}

void MapPreviewView::centreEditorAt(const Point& client) {
    if (!editor || !mapDrawer || mapDrawer->isLoading())
        return;
    RefPtr<NetworkMapEditor> held(editor);
    editor->centreAt(mapDrawer->viewState().unzoomed(client + mapDrawer->viewState().getScroll()));
}

bool MapPreviewView::onMouseDown(const MouseInput& mouse) {
    if (!canvas)
        return false;
    RefPtr<MapPreviewView> hold(this);
    canvas->setCapture();
    centreEditorAt(mouse.point);
    return true;
}

// A second click soon after the first is a click all the same.
bool MapPreviewView::onMouseDoubleClick(const MouseInput& mouse) {
    return onMouseDown(mouse);
}

bool MapPreviewView::onMouseMove(const MouseInput& mouse) {
    if (!canvas)
        return false;
    RefPtr<MapPreviewView> hold(this);
    if (!canvas->hasCapture() || !mouse.leftButton)
        return false;
    centreEditorAt(mouse.point);
    return true;
}

bool MapPreviewView::onMouseUp(const MouseInput&) {
    if (!canvas)
        return false;
    RefPtr<MapPreviewView> hold(this);
    if (canvas->hasCapture())
        canvas->releaseCapture();
    return true;
}
