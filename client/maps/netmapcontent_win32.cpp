#include "gui/win32.h"

#include "client/maps/netmapcontent.h"

#include "base/functionlistener.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/objectopener.h"
#include "client/framework/sessionopener.h"
#include "client/maps/linkview.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"
#include "client/session/clientsession.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/dc.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

#include <string.h>

namespace {

const int lineStep = 40;
const int zoomStep = 125;
const int minZoom = 10;

IPaneContent* createMapContent(ClientSession* session, IWindow* parent, ObjectList* list) {
    if (!list || strcmp(list->getTypeName(), "Network Map") != 0)
        return nullptr;
    return new NetMapContent(session, parent, static_cast<NetworkMap*>(list));
}

}  // namespace

// The drawer of the content: its hooks reach the canvas.
class NetMapContent::MapDrawer : public NetMapDrawer {
public:
    MapDrawer(NetMapContent* owner, ClientSession* session, uint32_t mapId)
        : NetMapDrawer(session, mapId), owner(owner) {}

    void invalidateRect(const Rect& rect) override {
        IWindow* canvas = owner ? owner->canvas.get() : nullptr;
        if (!canvas)
            return;
        if (rect == Rect())
            canvas->invalidate(false);
        else
            canvas->invalidateRect(&rect, false);
    }
    void onExtentChanged() override {
        if (owner)
            owner->updateScrollBars();
    }
    void onLoaded() override {
        if (owner)
            owner->updateScrollBars();
    }

    NetMapContent* owner;
};

Point NetMapContent::CanvasPart::getPreferredSize(int width, int height) {
    if (width == -1 && height == -1)
        return Point(600, 400);
    return Point(width, height);
}

NetMapContent::NetMapContent(ClientSession* session, IWindow* parent, NetworkMap* shown)
    : PaneContent(parent), session(session), paints(0), updatingBars(false) {
    title = shown ? shown->name : string("Network Map");
    map = new MapDrawer(this, session, shown ? shown->id : BaseObject::noId);
    if (shown && shown->defaultZoom >= uint32_t(minZoom) && shown->defaultZoom <= uint32_t(maxMapZoom))
        map->setZoom(int(shown->defaultZoom), Point());
    // The canvas's first messages come before it holds its owner: nothing
    // they do may let the content go.
    retain();
    canvas = createCanvasWindow(bodyPane, &canvasPart, WS_CHILD | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL, 0, true,
                                true);
    --references;
    if (!canvas)
        return;
    if (bodyPane)
        bodyPane->setCenter(canvas);
    canvas->show(true);
    if (IWindow* body = window())
        destroySubscription =
            subscribe(body->getDestroyEvent(), RefPtr<EventListener>(createMemberCallback<EventListener>(
                                                   this, &NetMapContent::onBodyDestroyed)));
    onResize();
}

NetMapContent::~NetMapContent() {
    releaseAll();
}

void NetMapContent::releaseAll() {
    destroySubscription = nullptr;
    if (map)
        map->owner = nullptr;
    map = nullptr;
    session = nullptr;
}

void NetMapContent::onBodyDestroyed(IEvent*) {
    RefPtr<NetMapContent> hold(this);
    releaseAll();
    canvas = nullptr;
}

NetMapDrawer* NetMapContent::drawer() const {
    return map;
}

void NetMapContent::getTitle(string& out) {
    out = title;
}

void NetMapContent::loadState(const Message& state) {
    if (!map)
        return;
    int zoom = int(state.getU32("zoom", uint32_t(map->getZoom())));
    if (zoom >= minZoom && zoom <= maxMapZoom)
        map->setZoom(zoom, Point());
    // A state pushed back after a zoom keeps the layer and its selection.
    int layer = state.getU32("layer", 0) == 1 ? 1 : 0;
    if (layer != map->getLayer())
        map->setLayer(layer);
}

void NetMapContent::saveState(Message& state) {
    if (!map)
        return;
    state.setU32("zoom", uint32_t(map->getZoom()));
    state.setU32("layer", uint32_t(map->getLayer()));
}

void NetMapContent::onResize() {
    if (!canvas || !map)
        return;
    Rect client = canvas->getClientRect();
    map->setWindowSize(client.size());
    updateScrollBars();
}

void NetMapContent::updateScrollBars() {
    if (!canvas || !map || updatingBars)
        return;
    // Showing or hiding a bar resizes the client area, which comes back
    // here.
    updatingBars = true;
    Point extent = map->isLoading() ? Point() : map->getExtent();
    Rect client = canvas->getClientRect();
    Point scroll = map->getScroll();
    Point limit(extent.x - client.width() > 0 ? extent.x - client.width() : 0,
                extent.y - client.height() > 0 ? extent.y - client.height() : 0);
    if (scroll.x > limit.x || scroll.y > limit.y)
        map->setScroll(Point(scroll.x > limit.x ? limit.x : scroll.x, scroll.y > limit.y ? limit.y : scroll.y));
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = (bar == SB_HORZ ? extent.x : extent.y) - 1;
        info.nPage = UINT(bar == SB_HORZ ? client.width() : client.height());
        info.nPos = bar == SB_HORZ ? map->getScroll().x : map->getScroll().y;
        SetScrollInfo(canvas->getHandle(), bar, &info, TRUE);
    }
    Rect after = canvas->getClientRect();
    map->setWindowSize(after.size());
    updatingBars = false;
}

void NetMapContent::scrollTo(const Point& position) {
    if (!canvas || !map)
        return;
    Point before = map->getScroll();
    map->setScroll(position);
    if (map->getScroll() != before)
        updateScrollBars();
}

void NetMapContent::onScroll(int bar, int code) {
    if (!canvas || !map)
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(canvas->getHandle(), bar, &info);
    int position = info.nPos;
    int page = int(info.nPage);
    switch (code) {
    case SB_LINEUP:
        position -= lineStep;
        break;
    case SB_LINEDOWN:
        position += lineStep;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    int limit = info.nMax - page + 1;
    if (position > limit)
        position = limit;
    if (position < 0)
        position = 0;
    Point scroll = map->getScroll();
    scrollTo(bar == SB_HORZ ? Point(position, scroll.y) : Point(scroll.x, position));
}

void NetMapContent::zoomBy(int percent, const Point& anchor) {
    if (!map)
        return;
    int zoom = int(int64_t(map->getZoom()) * percent / 100);
    if (zoom == map->getZoom())
        zoom += percent > 100 ? 1 : -1;
    if (zoom < minZoom)
        zoom = minZoom;
    map->setZoom(zoom, anchor);
    updateScrollBars();
    callState();
}

void NetMapContent::openAt(const Point& point) {
    if (!map || !session)
        return;
    MapElementView* view = map->hitTest(point + map->getScroll());
    ObjectOpener* opener = getObjectOpener(session);
    MirrorRegistry* registry = session->registry();
    if (!view || !opener || !registry)
        return;
    NetworkMapElement* element = view->getElement();
    if (view->asNode()) {
        if (element->itemType == 0)
            opener->openById(getMirror<Device>(registry), element->itemID, canvas);
        else if (element->itemType == 1)
            opener->openById(getMirror<Network>(registry), element->itemID, canvas);
    } else if (view->asLink() && element->linkID != BaseObject::noId) {
        opener->openById(getMirror<Link>(registry), element->linkID, canvas);
    }
}

void NetMapContent::paint(HDC given) {
    RefPtr<IWindow> target = canvas;
    if (!target || !map)
        return;
    Rect client = target->getClientRect();
    RECT update;
    bool partial = !given && GetUpdateRect(target->getHandle(), &update, FALSE);
    RefPtr<DC> dc = createPaintOrPrintDC(target, given);
    if (!dc)
        return;
    ++paints;
    if (partial) {
        lastPainted = Rect(update.left, update.top, update.right, update.bottom);
        map->paintAreaTo(*dc, client.size(), lastPainted);
    } else {
        lastPainted = client;
        map->paintTo(*dc, client.size());
    }
}

bool NetMapContent::onCanvasMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handleSelfPainting(message, wParam, result, [this](HDC dc) { paint(dc); }))
        return true;
    switch (message) {
    case WM_GETDLGCODE:
        *result = DLGC_WANTARROWS;
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
        onScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        *result = 0;
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        if (!map)
            return false;
        // The selection's hooks may reach the panel that holds the content.
        RefPtr<NetMapContent> hold(this);
        if (message == WM_LBUTTONDOWN && canvas)
            SetFocus(canvas->getHandle());
        Point point(static_cast<intptr_t>(lParam));
        map->selectAt(point + map->getScroll(), (wParam & MK_CONTROL) != 0, message == WM_LBUTTONUP);
        *result = 0;
        return true;
    }
    case WM_LBUTTONDBLCLK:
        openAt(Point(static_cast<intptr_t>(lParam)));
        *result = 0;
        return true;
    case WM_MOUSEWHEEL: {
        if (!map || !canvas)
            return false;
        int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        POINT screen = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        ScreenToClient(canvas->getHandle(), &screen);
        if (LOWORD(wParam) & MK_CONTROL) {
            zoomBy(delta > 0 ? zoomStep : 100 * 100 / zoomStep, Point(screen.x, screen.y));
        } else {
            int step = -delta * lineStep * 3 / WHEEL_DELTA;
            Point scroll = map->getScroll();
            scrollTo(LOWORD(wParam) & MK_SHIFT ? Point(scroll.x + step, scroll.y) : Point(scroll.x, scroll.y + step));
        }
        *result = 0;
        return true;
    }
    case WM_KEYDOWN: {
        if (!map || !canvas)
            return false;
        Point scroll = map->getScroll();
        Rect client = canvas->getClientRect();
        switch (wParam) {
        case VK_LEFT:
            scrollTo(Point(scroll.x - lineStep, scroll.y));
            break;
        case VK_RIGHT:
            scrollTo(Point(scroll.x + lineStep, scroll.y));
            break;
        case VK_UP:
            scrollTo(Point(scroll.x, scroll.y - lineStep));
            break;
        case VK_DOWN:
            scrollTo(Point(scroll.x, scroll.y + lineStep));
            break;
        case VK_PRIOR:
            scrollTo(Point(scroll.x, scroll.y - client.height()));
            break;
        case VK_NEXT:
            scrollTo(Point(scroll.x, scroll.y + client.height()));
            break;
        case VK_HOME:
            scrollTo(Point());
            break;
        case VK_ADD:
        case VK_OEM_PLUS:
            zoomBy(zoomStep, Point());
            break;
        case VK_SUBTRACT:
        case VK_OEM_MINUS:
            zoomBy(100 * 100 / zoomStep, Point());
            break;
        default:
            return false;
        }
        updateScrollBars();
        *result = 0;
        return true;
    }
    }
    return false;
}

void registerMapContents() {
    ContentTypeRegistry* registry = getContentTypeRegistry();
    // A map is a list of map elements: its content is the map drawn.
    if (!registry->isRegistered("Network Map Element"))
        registry->registerType("Network Map Element", &createMapContent, false);
}
