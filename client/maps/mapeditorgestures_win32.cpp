// What the mouse and the keys do on the map editor's canvas: the left
// button's gestures go to the current mode (client/maps/mapeditormode.h);
// here are what every mode shares (the middle button's pan, the wheel, the
// double click, the right click, the auto-scroll at the edges, committing
// the nodes' places), adding at a point, opening and the keyboard. The
// handlers see typed pointers and keys (the window's messages are read in
// networkmapeditor_win32.cpp).

#include "gui/win32.h"

#include "client/maps/networkmapeditor.h"

#include "client/maps/mapeditorcontextmenu.h"

#include "client/maps/mapeditormode.h"

#include "base/log.h"
#include "client/framework/objectopener.h"
#include "client/framework/sessionopener.h"
#include "client/maps/dependencyview.h"
#include "client/maps/linkview.h"
#include "client/maps/mapedits.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"
#include "client/session/clientsession.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "client/framework/templatepopup.h"
#include "gui/menu.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

namespace {

// Beyond the canvas's edge shrunk by this much the view scrolls by itself.
const int edgeMargin = 5;

}  // namespace

// ---- the modes' context ----

NetMapDrawer* NetworkMapEditor::canvasDrawer() const {
    return mapDrawer;
}

void NetworkMapEditor::beginMoves() {
    moveRepaints.begin();
}

void NetworkMapEditor::endMoves() {
    moveRepaints.end(function<void(const Rect&)>(this, &NetworkMapEditor::invalidateCanvas));
}

Point NetworkMapEditor::viewPoint(const Point& client) const {
    Point scroll = mapDrawer ? mapDrawer->getScroll() : Point();
    return Point(client.x + scroll.x, client.y + scroll.y);
}

void NetworkMapEditor::scrollView(const Point& scroll) {
    scrollByAxis(scroll.x);
    scrollByAxis(scroll.y, AxisScroll().vertical());
}

void NetworkMapEditor::startPan(const Point& client) {
    panReference = client;
}

// ---- press, move, release ----

void NetworkMapEditor::onPress(const MapPointer& pointer) {
    if (isBusy())
        return;
    if (canvas)
        canvas->setFocus();
    Point p = viewPoint(pointer.client);
    lastClient = pointer.client;
    RefPtr<MapEditorMode> mode = currentMode;
    mode->onMouseDown(pointer, p);
    buttonDown = true;
    captureMouse();
    updateCursor();
}

void NetworkMapEditor::onMove(const MapPointer& pointer) {
    updateCursor();
    if (isBusy() || !hasCapture())
        return;
    Point p = viewPoint(pointer.client);
    lastClient = pointer.client;
    if (buttonDown && canvas) {
        edge = edgeDistance(canvas->getClientRect(), pointer.client, edgeMargin);
        if (edge != Point() && !autoScrollTimer.pending())
            startAutoScroll();
    }
    if (pointer.middle) {
        pan(pointer.client);
        return;
    }
    if (!buttonDown)
        return;
    RefPtr<MapEditorMode> mode = currentMode;
    mode->onMouseMove(pointer, p);
}

void NetworkMapEditor::onRelease(const MapPointer& pointer) {
    if (isBusy())
        return;
    RefPtr<NetworkMapEditor> hold(this);
    if (!pointer.left && !pointer.middle)
        releaseMouse();
    Point p = viewPoint(pointer.client);
    stopAutoScroll();
    if (!buttonDown) {
        updateCursor();
        return;
    }
    RefPtr<MapEditorMode> mode = currentMode;
    if (mode->onMouseUp(pointer, p)) {
        // The gesture goes on with the next press.
        releaseMouse();
        buttonDown = false;
        updateCursor();
        return;
    }
    if (mode->runsOnce())
        backToSelect();
    buttonDown = false;
    updateCursor();
}

void NetworkMapEditor::onMiddleDown(const MapPointer& pointer) {
    if (isBusy())
        return;
    captureMouse();
    startPan(pointer.client);
    updateCursor();
}

void NetworkMapEditor::onMiddleUp(const MapPointer& pointer) {
    if (isBusy())
        return;
    if (!pointer.left && !pointer.middle)
        releaseMouse();
    updateCursor();
}

void NetworkMapEditor::onDoubleClick(const MapPointer& pointer) {
    if (isBusy())
        return;
    openSelection();
    updateCursor();
}

void NetworkMapEditor::onRightClick(const MapPointer& pointer) {
    if (isBusy() || hasCapture())
        return;
    RefPtr<NetworkMapEditor> hold(this);
    if (currentMode->runsOnce()) {
        RefPtr<MapEditorMode> mode = currentMode;
        mode->cancel();
        backToSelect();
        return;
    }
    mapDrawer->selectAt(viewPoint(pointer.client), false, false);
    menu->open(pointer.client);
}

void NetworkMapEditor::onWheel(int delta, const Point& client) {
    if (isBusy())
        return;
    zoomStep(int(int16_t(delta)) / WHEEL_DELTA, client);
}

// ---- what every mode shares ----

void NetworkMapEditor::pan(const Point& client) {
    Point wanted = minus(panReference, client);
    int dx = scrollByAxis(wanted.x);
    int dy = scrollByAxis(wanted.y, AxisScroll().vertical());
    // A scroll stopped at an edge keeps the rest for the way back.
    panReference = minus(panReference, Point(dx, dy));
}

void NetworkMapEditor::moveNodes(const map<uint32_t, Point>& places) {
    if (!mapDrawer)
        return;
    beginMoves();
    for (auto& entry : places)
        if (NodeView* node = mapDrawer->findNode(entry.key))
            mapDrawer->setLocalPosition(node, boundedMapPoint(entry.value));
    endMoves();
    commitPositions();
}

void NetworkMapEditor::commitPositions() {
    vector<uint32_t> ids;
    for (auto& entry : mapDrawer->localPositions())
        ids.push_back(entry.key);
    if (ids.empty())
        return;
    if (lockShown) {
        // A locked map takes no new places.
        mapDrawer->dropLocalPositions(ids);
        return;
    }
    map<uint32_t, Point> sent;
    for (auto& entry : mapDrawer->localPositions())
        sent.insert(entry.key, entry.value);
    RefPtr<NetworkMapEditor> self(this);
    mapedits::commitPositions(mapDrawer, ids, window(), [self, sent](bool taken, const string& error) {
        NetMapDrawer* drawer = self->mapDrawer;
        if (!drawer)
            return;
        // Taken: the pushes put the elements there already. Refused: back
        // to where the server has them. A newer move of a node stays.
        vector<uint32_t> done;
        for (auto& entry : sent) {
            Point now;
            if (drawer->getLocalPosition(entry.key, now) && now == entry.value)
                done.push_back(entry.key);
        }
        drawer->dropLocalPositions(done);
        if (!taken && !error.empty())
            self->showError("Error", error);
    });
}

// ---- auto-scroll ----

void NetworkMapEditor::startAutoScroll() {
    edgeScroller.reset();
    autoScrollTimer.start(autoScrollTick, [this] {
        RefPtr<NetworkMapEditor> hold(this);
        autoScroll();
    });
}

void NetworkMapEditor::stopAutoScroll() {
    autoScrollTimer.stop();
    edge = Point();
}

void NetworkMapEditor::autoScroll() {
    if (isBusy() || !buttonDown || edge == Point())
        return;
    Point scroll = edgeScroller.tick(edge);
    if (scroll != Point()) {
        RefPtr<MapEditorMode> mode = currentMode;
        mode->scrollAtEdge(scroll, lastClient);
    }
    if (edge != Point())
        autoScrollTimer.start(autoScrollTick, [this] {
            RefPtr<NetworkMapEditor> hold(this);
            autoScroll();
        });
}

// ---- adding ----

void NetworkMapEditor::addAt(const Point& view, MapItemType kind) {
    if (!mapDrawer || !session)
        return;
    Point at = boundedMapPoint(mapDrawer->unzoomed(view));
    NetworkMap* shown = mapDrawer->getMap();
    if (kind == MapItemType::staticItem) {
        // A static element is made here and opened in its editor; applying
        // it adds it to the map.
        AMirror* elements = mapDrawer->elementMirror();
        ObjectOpener* opener = getObjectOpener(session);
        if (!elements || !opener || !shown)
            return;
        RefPtr<NetworkMapElement> element = static_cast<NetworkMapElement*>(elements->createObject().get());
        element->type = uint32_t(MapElementType::item);
        element->itemType = uint32_t(MapItemType::staticItem);
        element->mapID = shown->id;
        element->itemX = uint32_t(at.x);
        element->itemY = uint32_t(at.y);
        element->itemUpColor = shown->staticColor;
        element->itemShape = shown->staticShape;
        element->itemFont = shown->staticFont;
        opener->openObject(elements, element, canvas);
        return;
    }
    MapEditorServices::Service service = MapEditorServices::addDevice;
    const char* name = "add device wizard";
    if (kind == MapItemType::network) {
        service = MapEditorServices::addNetwork;
        name = "add network wizard";
    } else if (kind == MapItemType::submap) {
        service = MapEditorServices::addSubmap;
        name = "add submap wizard";
    }
    if (!mapEditorOffers(service) || !shown)
        return;
    RefPtr<IBase> wizard = getMapEditorServices()->openAddWizard(service, session, canvas, shown, at);
    trackOpened(wizard, name, 0);
}

void NetworkMapEditor::addLinkBetween(NodeView* from, NodeView* to) {
    NetworkMap* shown = mapDrawer ? mapDrawer->getMap() : nullptr;
    if (!shown || !mapEditorOffers(MapEditorServices::addLink))
        return;
    RefPtr<IBase> wizard =
        getMapEditorServices()->openAddLinkWizard(session, canvas, shown, from->getElement(), to->getElement());
    trackOpened(wizard, "add link wizard", 0);
}

// ---- opening ----

void NetworkMapEditor::openSelection() {
    ObjectOpener* opener = session ? getObjectOpener(session) : nullptr;
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    if (!opener || !registry || !mapDrawer)
        return;
    vector<RefPtr<MapElementView>> selection = mapDrawer->getSelection();
    for (const RefPtr<MapElementView>& view : selection) {
        NetworkMapElement* element = view->getElement();
        if (view->asLink()) {
            if (element->linkID != BaseObject::noId)
                opener->openById(getMirror<Link>(registry), element->linkID, canvas);
            continue;
        }
        if (!view->asNode())
            continue;
        switch (MapItemType(element->itemType)) {
        case MapItemType::device:
            opener->openById(getMirror<Device>(registry), element->itemID, canvas);
            break;
        case MapItemType::network:
            opener->openById(getMirror<Network>(registry), element->itemID, canvas);
            break;
        case MapItemType::submap: {
            // A submap opens in place of this map when the panel offers it.
            BaseObject* submap = mapDrawer->mapMirror() ? mapDrawer->mapMirror()->find(element->itemID) : nullptr;
            if (submap && replaceCallback) {
                callReplace(submap, BaseObject::noId, this);
                return;
            }
            break;
        }
        case MapItemType::staticItem:
            opener->openById(mapDrawer->elementMirror(), element->id, canvas);
            break;
        default:
            break;
        }
    }
}

// ---- the keyboard ----

MapElementView* NetworkMapEditor::nextElementView(MapElementView* view, bool backward) {
    if (!mapDrawer)
        return nullptr;
    // Nodes by element id, then links by element id.
    vector<MapElementView*> order;
    mapDrawer->elementOrder(order);
    if (order.empty())
        return nullptr;
    if (!view)
        return backward ? order.back() : order.front();
    for (size_t at = 0; at < order.size(); ++at) {
        if (order[at] != view)
            continue;
        if (backward)
            return at > 0 ? order[at - 1] : nullptr;
        return at + 1 < order.size() ? order[at + 1] : nullptr;
    }
    return nullptr;
}

bool NetworkMapEditor::wantsKey(uint32_t virtualKey, bool shift) {
    if (isBusy())
        return false;
    switch (virtualKey) {
    case VK_TAB: {
        MapElementView* current = mapDrawer->getSelection().empty() ? nullptr : mapDrawer->getSelection()[0].get();
        return nextElementView(current, shift) != nullptr;
    }
    case VK_RETURN:
        return !mapDrawer->getSelection().empty();
    default:
        return false;
    }
}

bool NetworkMapEditor::onKey(uint32_t virtualKey, bool ctrl, bool shift) {
    if (!mapDrawer)
        return false;
    RefPtr<NetworkMapEditor> hold(this);
    Point scroll = mapDrawer->getScroll();
    switch (virtualKey) {
    case VK_DELETE:
        runCommand(itemRemove);
        return true;
    case 'C':
        runCommand(itemCopy);
        return true;
    case 'V':
        runCommand(itemPaste);
        return true;
    case 'F':
        runCommand(itemFind);
        return true;
    case VK_ADD:
    case VK_OEM_PLUS:
        zoomStep(1, Point());
        return true;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        zoomStep(-1, Point());
        return true;
    case VK_LEFT:
        scrollByAxis(-keyScrollStep);
        return true;
    case VK_RIGHT:
        scrollByAxis(keyScrollStep);
        return true;
    case VK_UP:
        scrollByAxis(-keyScrollStep, AxisScroll().vertical());
        return true;
    case VK_DOWN:
        scrollByAxis(keyScrollStep, AxisScroll().vertical());
        return true;
    case VK_PRIOR:
        scrollByAxis(-visibleSize.y, AxisScroll().vertical());
        return true;
    case VK_NEXT:
        scrollByAxis(visibleSize.y, AxisScroll().vertical());
        return true;
    case VK_HOME: {
        Point origin = mapDrawer->getExtentOrigin();
        scrollTo(Point(origin.x - scroll.x, origin.y - scroll.y), false);
        return true;
    }
    case VK_TAB: {
        if (isBusy())
            return false;
        MapElementView* current = mapDrawer->getSelection().empty() ? nullptr : mapDrawer->getSelection()[0].get();
        MapElementView* next = nextElementView(current, shift);
        if (!next)
            return false;
        mapDrawer->setSelection(vector<MapElementView*>({next}));
        scrollToView(next);
        return true;
    }
    case VK_RETURN:
        openSelection();
        return true;
    case VK_APPS:
        menu->openAtSelection();
        return true;
    default:
        return false;
    }
}
