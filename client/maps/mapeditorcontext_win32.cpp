// The map editor's side of its modes' context (client/maps/mapeditorcontext.h):
// the drawer and its batches of moves, view points, scroll and pan, the
// nodes' places committed, adding at a point or between two nodes; and
// opening the selection and the order of the elements, which the gestures
// and the find bar take.

#include "gui/win32.h"

#include "client/maps/networkmapeditor.h"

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

// ---- the modes' context ----

NetMapDrawer* NetworkMapEditor::canvasDrawer() const {
    return mapDrawer;
}

MapViewState* NetworkMapEditor::canvasView() const {
    return mapDrawer ? &mapDrawer->viewState() : nullptr;
}

void NetworkMapEditor::beginMoves() {
    moveRepaints.begin();
}

void NetworkMapEditor::endMoves() {
    moveRepaints.end(function<void(const Rect&)>(this, &NetworkMapEditor::invalidateCanvas));
}

Point NetworkMapEditor::viewPoint(const Point& client) const {
    return viewport.viewPoint(client);
}

void NetworkMapEditor::scrollView(const Point& by) {
    viewport.scrollByAxis(by.x);
    viewport.scrollByAxis(by.y, AxisScroll().vertical());
}

void NetworkMapEditor::startPan(const Point& client) {
    viewport.startPan(client);
}

void NetworkMapEditor::pan(const Point& client) {
    viewport.pan(client);
}

void NetworkMapEditor::fitScrollBars() {
    viewport.fitBars();
}

// ---- the nodes' places ----

void NetworkMapEditor::moveNodes(const map<uint32_t, Point>& places) {
    if (!mapDrawer)
        return;
    beginMoves();
    for (auto& entry : places)
        if (NodeView* node = mapDrawer->findNode(entry.key))
            mapDrawer->viewState().setLocalPosition(node, boundedMapPoint(entry.value));
    endMoves();
    commitPositions();
}

void NetworkMapEditor::commitPositions() {
    vector<uint32_t> ids;
    for (auto& entry : mapDrawer->viewState().localPositions())
        ids.push_back(entry.key);
    if (ids.empty())
        return;
    if (lockShown) {
        // A locked map takes no new places.
        mapDrawer->viewState().dropLocalPositions(ids);
        return;
    }
    map<uint32_t, Point> sent;
    for (auto& entry : mapDrawer->viewState().localPositions())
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
            if (drawer->viewState().getLocalPosition(entry.key, now) && now == entry.value)
                done.push_back(entry.key);
        }
        drawer->viewState().dropLocalPositions(done);
        if (!taken && !error.empty())
            self->showError("Error", error);
    });
}

// ---- adding ----

void NetworkMapEditor::addAt(const Point& view, MapItemType kind) {
    if (!mapDrawer || !session)
        return;
    Point at = boundedMapPoint(mapDrawer->viewState().unzoomed(view));
    NetworkMap* shown = mapDrawer->mirrors().getMap();
    if (kind == MapItemType::staticItem) {
        // A static element is made here and opened in its editor; applying
        // it adds it to the map.
        AMirror* elements = mapDrawer->mirrors().elementMirror();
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
    companions.track(session, wizard, name, 0);
}

void NetworkMapEditor::addLinkBetween(NodeView* from, NodeView* to) {
    NetworkMap* shown = mapDrawer ? mapDrawer->mirrors().getMap() : nullptr;
    if (!shown || !mapEditorOffers(MapEditorServices::addLink))
        return;
    RefPtr<IBase> wizard =
        getMapEditorServices()->openAddLinkWizard(session, canvas, shown, from->getElement(), to->getElement());
    companions.track(session, wizard, "add link wizard", 0);
}

// ---- opening ----

void NetworkMapEditor::openSelection() {
    ObjectOpener* opener = session ? getObjectOpener(session) : nullptr;
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    if (!opener || !registry || !mapDrawer)
        return;
    vector<RefPtr<MapElementView>> selection = mapDrawer->viewState().getSelection();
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
            BaseObject* submap = mapDrawer->mirrors().mapMirror() ? mapDrawer->mirrors().mapMirror()->find(element->itemID) : nullptr;
            if (submap && replaceCallback) {
                callReplace(submap, BaseObject::noId, this);
                return;
            }
            break;
        }
        case MapItemType::staticItem:
            opener->openById(mapDrawer->mirrors().elementMirror(), element->id, canvas);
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

