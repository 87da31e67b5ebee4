#include "client/maps/netmapdrawer.h"

#include "base/log.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "client/framework/fontmanager.h"
#include "client/framework/imagesurface.h"
#include "client/framework/picturecache.h"
#include "client/framework/picturerendering.h"
#include "client/framework/sessionservices.h"
#include "client/maps/dependencyview.h"
#include "client/maps/linkview.h"
#include "client/maps/nodeview.h"
#include "client/session/clientsession.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"

namespace {

template <class T>
void eraseFrom(vector<T>& items, const T& item) {
    for (size_t at = 0; at < items.size(); ++at) {
        if (items[at] == item) {
            items.erase(items.begin() + at);
            return;
        }
    }
}

template <class T, class V>
void eraseView(vector<RefPtr<T>>& items, V* view) {
    for (size_t at = 0; at < items.size(); ++at) {
        if (items[at].get() == view) {
            items.erase(items.begin() + at);
            return;
        }
    }
}

// Whether the map's row differs from the snapshot in anything the map
// draws by: every property but its status and its device counters, which a
// server pushes whenever a device's status changes.
bool settingsDiffer(const NetworkMap* shown, const NetworkMap* snapshot) {
    static const size_t live[] = {memberOffset(&NetworkMap::status),        memberOffset(&NetworkMap::devicesCount),
                                  memberOffset(&NetworkMap::devicesUnknown), memberOffset(&NetworkMap::devicesUp),
                                  memberOffset(&NetworkMap::devicesPartiallyDown),
                                  memberOffset(&NetworkMap::devicesDown),   memberOffset(&NetworkMap::devicesAcked)};
    ObjectInterface* iface = shown->getObjectInterface();
    if (!iface)
        return true;
    string before, after;
    for (size_t index = 0; index < iface->properties.size(); ++index) {
        ObjectProperty* property = iface->properties[index].get();
        bool counted = false;
        for (size_t offset : live)
            counted = counted || property->offset == offset;
        if (counted)
            continue;
        before.clear();
        after.clear();
        property->encode(before, *snapshot);
        property->encode(after, *shown);
        if (before != after)
            return true;
    }
    return false;
}

void copyCounters(NetworkMap* to, const NetworkMap* from) {
    to->devicesCount = from->devicesCount;
    to->devicesUnknown = from->devicesUnknown;
    to->devicesUp = from->devicesUp;
    to->devicesPartiallyDown = from->devicesPartiallyDown;
    to->devicesDown = from->devicesDown;
    to->devicesAcked = from->devicesAcked;
}

}  // namespace

NetMapDrawer::NetMapDrawer(ClientSession* session, uint32_t mapId, const MapDrawerNews& news)
    : news(news),
      session(session),
      mapId(mapId),
      mapMirrors(session, mapId),
      state(viewOwner()),
      backgroundAnswered(false),
      loading(true),
      layer(MapLayer::links),
      furthestKnown(false),
      linkBindings(mapMirrors),
      exporting(false),
      nextOrder(0),
      gridStale(true),
      nodesMeasured(false),
      hitTests(0) {
    fontManager = getSessionFonts(session);
    if (!fontManager)
        fontManager = new FontManager;
    pictureCache = getSessionPictures(session);
    if (!pictureCache)
        pictureCache = new PictureCache;
    picturesRendered = subscribe(pictureCache->renderedEvent(), this, &NetMapDrawer::onPictureRendered);
}

MapViewOwner NetMapDrawer::viewOwner() {
    MapViewOwner owner;
    owner.onRepaintAll = [this] { invalidateAll(); };
    owner.onZoomChanged = [this] { onZoomChanged(); };
    owner.drawnSize = [this] { return lastSize(); };
    owner.onRepaintView = [this](MapElementView* view) { invalidateView(view, false); };
    owner.onSelectionChanged = [this] {
        RefPtr<NetMapDrawer> hold(this);
        if (news.onSelectionChanged)
            news.onSelectionChanged();
    };
    owner.hitTest = [this](const Point& point) { return hitTest(point); };
    owner.bringToFront = [this](MapElementView* view) { bringToFront(view); };
    owner.viewsInBand = [this](const Rect& band, vector<MapElementView*>& out) { viewsInBand(band, out); };
    owner.onPlaceChanged = [this](uint32_t elementId) {
        if (NodeView* view = findNode(elementId)) {
            view->prepare();
            moveView(view);
        }
    };
    return owner;
}

void NetMapDrawer::setUp() {
    typedef void (NetMapDrawer::*Handler)(ListChange, BaseObject*);
    auto held = [this](Handler handler) {
        return EnumCallback([this, handler](ListChange code, BaseObject* object) {
            RefPtr<NetMapDrawer> hold(this);
            (this->*handler)(code, object);
        });
    };
    MapMirrorHandlers handlers;
    handlers.onConfig = held(&NetMapDrawer::onConfigChanged);
    handlers.onProbe = held(&NetMapDrawer::onProbeChanged);
    handlers.onDeviceType = held(&NetMapDrawer::onDeviceTypeChanged);
    handlers.onDevice = held(&NetMapDrawer::onDeviceChanged);
    handlers.onNetwork = held(&NetMapDrawer::onNetworkChanged);
    handlers.onLinkType = held(&NetMapDrawer::onLinkTypeChanged);
    handlers.onLink = held(&NetMapDrawer::onLinkChanged);
    handlers.onSnmpInterface = [this](ListChange code, BaseObject* object) {
        RefPtr<NetMapDrawer> hold(this);
        onInterfaceChanged(code, object, true);
    };
    handlers.onZorvanixInterface = [this](ListChange code, BaseObject* object) {
        RefPtr<NetMapDrawer> hold(this);
        onInterfaceChanged(code, object, false);
    };
    handlers.onLabel = held(&NetMapDrawer::onLabelChanged);
    handlers.onDiscoverInfo = held(&NetMapDrawer::onDiscoverInfo);
    handlers.onMap = held(&NetMapDrawer::onMapChanged);
    handlers.onElement = held(&NetMapDrawer::onElementChanged);
    handlers.onLoaded = [this] {
        RefPtr<NetMapDrawer> hold(this);
        onLoaded();
    };
    mapMirrors.load(handlers);
}

NetMapDrawer::~NetMapDrawer() {
    // No handler runs from here on, and no window hears of the views going.
    news = MapDrawerNews();
    mapMirrors.stop();
    picturesRendered = nullptr;
    cancelBackground();
    removeAllViews();
}

FileStore* NetMapDrawer::fileStore() const {
    return session ? session->fileStore() : nullptr;
}

TemplateContext* NetMapDrawer::templates() const {
    return session ? session->templateContext() : nullptr;
}

NodeView* NetMapDrawer::findNode(uint32_t elementId) const {
    auto found = nodeIndex.find(elementId);
    return found != nodeIndex.end() ? found->value.get() : nullptr;
}

LinkView* NetMapDrawer::findLink(uint32_t elementId) const {
    auto found = linkIndex.find(elementId);
    return found != linkIndex.end() ? found->value.get() : nullptr;
}

void NetMapDrawer::elementOrder(vector<MapElementView*>& out) const {
    out.clear();
    for (auto& entry : nodeIndex)
        out.push_back(entry.value.get());
    for (auto& entry : linkIndex)
        out.push_back(entry.value.get());
}

MapElementView* NetMapDrawer::findLabelView(uint32_t labelId) const {
    auto found = labelIndex.find(labelId);
    return found != labelIndex.end() ? found->value : nullptr;
}

// ---- loading ----

void NetMapDrawer::createAllViews() {
    AMirror* elements = mapMirrors.elementMirror();
    if (!elements)
        return;
    // Nodes first, so that every link finds its ends; each draw list keeps
    // the mirror's order.
    for (int pass = 0; pass < 2; ++pass) {
        for (BaseObject* at = elements->next(nullptr); at; at = elements->next(at)) {
            NetworkMapElement* element = static_cast<NetworkMapElement*>(at);
            if (element->mapID == mapId && element->type == (pass == 0 ? MapElementType::item : MapElementType::link))
                createView(element);
        }
    }
    for (auto& entry : nodeIndex)
        updateDependencies(entry.value, vector<uint32_t>());
}

void NetMapDrawer::onLoaded() {
    NetworkMap* netMap = mapMirrors.getMap();
    if (netMap) {
        snapshot = new NetworkMap;
        *snapshot = *netMap;
    }
    createAllViews();
    if (netMap && netMap->imageID != MapElementView::noId)
        requestBackground();
    loading = false;
    invalidateAll();
    if (news.onLoaded)
        news.onLoaded();
}

// ---- views ----

void NetMapDrawer::createView(NetworkMapElement* element) {
    removeElementViews(element->id);
    MapElementView* view = nullptr;
    if (element->type == MapElementType::item) {
        RefPtr<NodeView> node = new NodeView(this, element);
        node->drawOrder = ++nextOrder;
        nodeIndex.insert(element->id, node);
        nodeList.push_back(node);
        if (!loading) {
            // Links that came before their end.
            for (const RefPtr<LinkView>& link : linkList) {
                NetworkMapElement* ends = link->getElement();
                if (ends->linkFrom == element->id || ends->linkTo == element->id)
                    node->linkViews.push_back(link);
            }
        }
        view = node;
    } else if (element->type == MapElementType::link) {
        RefPtr<LinkView> link = new LinkView(this, element);
        link->drawOrder = ++nextOrder;
        linkIndex.insert(element->id, link);
        linkList.push_back(link);
        NodeView* from = findNode(element->linkFrom);
        NodeView* to = findNode(element->linkTo);
        if (from)
            from->linkViews.push_back(link);
        if (to && to != from)
            to->linkViews.push_back(link);
        linkBindings.bind(link);
        link->relabel();
        view = link;
    } else {
        return;
    }
    if (element->labelID != MapElementView::noId)
        recordLabel(view, element->labelID);
    geometryChanged();
}

void NetMapDrawer::removeElementViews(uint32_t elementId) {
    RefPtr<MapElementView> gone;
    auto node = nodeIndex.find(elementId);
    if (node != nodeIndex.end()) {
        RefPtr<NodeView> view = node->value;
        gone = view;
        eraseView(nodeList, view.get());
        removeDependenciesOf(view);
        removeWaiting(view);
        for (LinkView* link : view->linkViews)
            link->forgetEnd(view);
        view->linkViews.clear();
        nodeIndex.erase(elementId);
    }
    auto link = linkIndex.find(elementId);
    if (link != linkIndex.end()) {
        RefPtr<LinkView> view = link->value;
        gone = view;
        eraseView(linkList, view.get());
        for (NodeView* end : {view->from.get(), view->to.get(), findNode(view->getElement()->linkFrom),
                              findNode(view->getElement()->linkTo)})
            if (end)
                eraseFrom(end->linkViews, view.get());
        linkBindings.drop(view);
        linkIndex.erase(elementId);
    }
    if (!gone)
        return;
    state.forgetView(gone);
    forgetLabel(gone);
    gone->detach();
    geometryChanged();
}

void NetMapDrawer::removeAllViews() {
    for (const RefPtr<DependencyView>& arrow : dependencyList)
        arrow->detach();
    for (const RefPtr<LinkView>& link : linkList)
        link->detach();
    for (const RefPtr<NodeView>& node : nodeList) {
        node->linkViews.clear();
        node->dependencyViews.clear();
        node->detach();
    }
    dependencyList.clear();
    linkList.clear();
    linkIndex.clear();
    nodeList.clear();
    nodeIndex.clear();
    labelIndex.clear();
    waiting.clear();
    state.forgetAllViews();
    linkBindings.clear();
    geometryChanged();
}

void NetMapDrawer::recordLabel(MapElementView* view, uint32_t labelId) {
    if (view->indexedLabel == labelId)
        return;
    forgetLabel(view);
    if (labelId == MapElementView::noId)
        return;
    labelIndex[labelId] = view;
    view->indexedLabel = labelId;
}

void NetMapDrawer::forgetLabel(MapElementView* view) {
    if (view->indexedLabel == MapElementView::noId)
        return;
    auto found = labelIndex.find(view->indexedLabel);
    if (found != labelIndex.end() && found->value == view)
        labelIndex.erase(found);
    view->indexedLabel = MapElementView::noId;
}

void NetMapDrawer::refreshAllViews() {
    for (const RefPtr<NodeView>& node : nodeList)
        node->refresh();
    for (const RefPtr<LinkView>& link : linkList)
        link->refresh();
    for (const RefPtr<DependencyView>& arrow : dependencyList)
        arrow->refresh();
    geometryChanged();
}

// ---- mirror handlers ----

void NetMapDrawer::onConfigChanged(ListChange, BaseObject*) {
    if (loading)
        return;
    refreshAllViews();
    furthestKnown = false;
    invalidateAll();
}

void NetMapDrawer::onProbeChanged(ListChange, BaseObject*) {
    if (loading)
        return;
    for (const RefPtr<NodeView>& node : nodeList)
        if (node->isDeviceItem())
            node->relabel();
}

void NetMapDrawer::onDeviceTypeChanged(ListChange code, BaseObject* object) {
    if (loading || !object)
        return;
    for (const RefPtr<NodeView>& node : nodeList) {
        if (node->deviceTypeId != object->id)
            continue;
        node->setDeviceType(code == ListChange::removed ? nullptr : static_cast<DeviceType*>(object));
        node->updateImage();
    }
}

void NetMapDrawer::repaintView(MapElementView* view, bool withLinks) {
    // The old bounds, then the new ones: a status change repaints the node
    // alone, and a row pushed as it was (a server pushes a device whenever
    // something of it changes) nothing.
    MapElementLook before = view->shownLook();
    Rect old = viewArea(view, withLinks);
    view->refresh();
    view->prepare();
    if (view->currentLook() == before)
        return;
    invalidateArea(old);
    invalidateView(view, withLinks);
}

void NetMapDrawer::onDeviceChanged(ListChange code, BaseObject* object) {
    if (loading || !object || code == ListChange::moved)
        return;
    if (code == ListChange::reset) {
        refreshAllViews();
        invalidateAll();
        return;
    }
    Device* device = static_cast<Device*>(object);
    if (code == ListChange::removed) {
        // Every node of the device goes, whatever its row last listed: a
        // server may drop the map from the row before it removes the device.
        vector<RefPtr<NodeView>> shown;
        for (const RefPtr<NodeView>& node : nodeList)
            if (node->isDeviceItem() && (node->device == device || node->getElement()->itemID == device->id))
                shown.push_back(node);
        for (const RefPtr<NodeView>& view : shown) {
            removeDependenciesOf(view);
            view->markDeviceRemoved();
            view->relabel();
            repaintView(view, false);
        }
        return;
    }
    size_t count = device->netMapIDs.size() < device->netMapElementIDs.size() ? device->netMapIDs.size()
                                                                               : device->netMapElementIDs.size();
    for (size_t at = 0; at < count; ++at) {
        if (device->netMapIDs[at] != mapId)
            continue;
        RefPtr<NodeView> view = findNode(device->netMapElementIDs[at]);
        if (!view || !view->isDeviceItem() || view->getElement()->itemID != device->id)
            continue;
        view->setDevice(device);
        if (device->typeID != view->deviceTypeId) {
            view->deviceTypeId = device->typeID;
            AMirror* types = mapMirrors.deviceTypeMirror();
            view->setDeviceType(types ? static_cast<DeviceType*>(types->find(device->typeID)) : nullptr);
        }
        view->relabel();
        repaintView(view, false);
        if (view->parents != device->parentIDs)
            updateDependencies(view, vector<uint32_t>(view->parents));
    }
}

void NetMapDrawer::onNetworkChanged(ListChange code, BaseObject* object) {
    if (loading || !object || code == ListChange::reset)
        return;
    Network* network = static_cast<Network*>(object);
    if (network->netMapID != mapId)
        return;
    if (NodeView* view = findNode(network->netMapElementID))
        view->relabel();
}

void NetMapDrawer::onLinkTypeChanged(ListChange code, BaseObject* object) {
    if (loading || !object)
        return;
    for (const RefPtr<LinkView>& view : linkList) {
        if (view->linkTypeId != object->id)
            continue;
        view->linkType = code == ListChange::removed ? nullptr : static_cast<LinkType*>(object);
        repaintView(view, false);
    }
}

void NetMapDrawer::onLinkChanged(ListChange code, BaseObject* object) {
    if (loading || !object || code == ListChange::moved || code == ListChange::reset)
        return;
    Link* link = static_cast<Link*>(object);
    RefPtr<LinkView> view = findLink(link->netMapElementID);
    if (!view || view->getElement()->linkID != link->id)
        return;
    if (code == ListChange::removed) {
        linkBindings.unbind(view);
        view->link = nullptr;
        view->relabel();
        return;
    }
    view->link = link;
    if (link->typeID != view->linkTypeId) {
        view->linkTypeId = link->typeID;
        AMirror* types = mapMirrors.linkTypeMirror();
        view->linkType = types ? static_cast<LinkType*>(types->find(link->typeID)) : nullptr;
    }
    MapElementLook before = view->shownLook();
    Rect old = viewArea(view, false);
    view->refresh();
    linkBindings.unbind(view);
    linkBindings.bind(view);
    // The label as the bound interface gives it.
    view->prepare();
    if (view->currentLook() == before)
        return;
    invalidateArea(old);
    invalidateView(view, false);
}

void NetMapDrawer::onInterfaceChanged(ListChange code, BaseObject* iface, bool snmp) {
    if (!iface)
        return;
    linkBindings.interfacesChanged(snmp);
    if (loading)
        return;
    RefPtr<LinkView> view = linkBindings.boundTo(iface->id, snmp);
    if (code == ListChange::changed && view) {
        view->relabel();
        // The load colours the line and the label box.
        invalidateView(view, false);
    } else if (code == ListChange::added) {
        for (const RefPtr<LinkView>& candidate : linkList) {
            Link* link = candidate->link;
            if (!link || link->netMapID != mapId || (snmp ? candidate->snmpInterface : candidate->zorvanixInterface))
                continue;
            if (link->masteringType != (snmp ? LinkMasteringType::snmp : LinkMasteringType::zorvanix))
                continue;
            linkBindings.bind(candidate);
            if ((snmp ? candidate->snmpInterface : candidate->zorvanixInterface) == iface) {
                candidate->relabel();
                invalidateView(candidate, false);
                break;
            }
        }
    } else if (code == ListChange::removed && view) {
        linkBindings.drop(view);
        view->relabel();
        invalidateView(view, false);
    }
}

void NetMapDrawer::onLabelChanged(ListChange, BaseObject* object) {
    // Also while loading: the views that exist read their labels anew.
    if (!object)
        return;
    if (MapElementView* view = findLabelView(object->id))
        view->relabel();
}

void NetMapDrawer::onDiscoverInfo(ListChange code, BaseObject* object) {
    if (news.onDiscoverInfoChanged)
        news.onDiscoverInfoChanged(code, object);
}

void NetMapDrawer::onMapChanged(ListChange code, BaseObject* object) {
    if (loading || !object || code == ListChange::moved || code == ListChange::reset)
        return;
    for (const RefPtr<NodeView>& node : nodeList) {
        NetworkMapElement* element = node->getElement();
        if (element->itemType != MapItemType::submap || element->itemID != object->id)
            continue;
        node->setSubmap(code == ListChange::removed ? nullptr : static_cast<NetworkMap*>(object));
        node->relabel();
        repaintView(node, false);
    }
    if (object->id != mapId || code == ListChange::removed || !snapshot)
        return;
    NetworkMap* shown = static_cast<NetworkMap*>(object);
    if (!settingsDiffer(shown, snapshot)) {
        // The counters of a status change, or the row pushed as it was:
        // nothing the map draws.
        copyCounters(snapshot, shown);
        snapshot->status = shown->status;
        return;
    }
    // A change of the map's settings: the views draw by them from now on.
    *snapshot = *shown;
    refreshAllViews();
    furthestKnown = false;
    if (news.onMapSettingsChanged)
        news.onMapSettingsChanged();
    if (mapMirrors.getMap()->imageID == MapElementView::noId) {
        cancelBackground();
        background = nullptr;
        backgroundRendering = nullptr;
        backgroundRenderedFor = Point();
        backgroundPending = nullptr;
        backgroundZoomless = Point();
        backgroundNote.clear();
        invalidateAll();
    } else {
        requestBackground();
    }
}

void NetMapDrawer::onElementChanged(ListChange code, BaseObject* object) {
    if (loading)
        return;
    if (code == ListChange::reset) {
        removeAllViews();
        createAllViews();
        invalidateAll();
        return;
    }
    if (!object || code == ListChange::moved)
        return;
    NetworkMapElement* element = static_cast<NetworkMapElement*>(object);
    if (element->mapID != mapId) {
        // An element that left this map.
        if (code == ListChange::changed && (findNode(element->id) || findLink(element->id))) {
            invalidateElement(element->id);
            removeElementViews(element->id);
        }
        return;
    }
    switch (code) {
    case ListChange::changed:
        changeElement(element);
        break;
    case ListChange::added: {
        createView(element);
        RefPtr<NodeView> node = findNode(element->id);
        if (node)
            updateDependencies(node, vector<uint32_t>());
        invalidateElement(element->id);
        break;
    }
    case ListChange::removed:
        invalidateElement(element->id);
        removeElementViews(element->id);
        break;
    case ListChange::moved:
    case ListChange::reset:
        // Both were answered above.
        break;
    }
}

void NetMapDrawer::invalidateElement(uint32_t elementId) {
    if (RefPtr<NodeView> node = findNode(elementId)) {
        node->prepare();
        invalidateView(node, true);
    } else if (RefPtr<LinkView> link = findLink(elementId)) {
        link->prepare();
        invalidateView(link, false);
    }
}

void NetMapDrawer::changeElement(NetworkMapElement* element) {
    if (element->type == MapElementType::item) {
        RefPtr<NodeView> view = findNode(element->id);
        if (!view) {
            debugLog() << "NetMapDrawer: no such element" << endl;
            return;
        }
        recordLabel(view, element->labelID);
        repaintView(view, true);
        return;
    }
    RefPtr<LinkView> view = findLink(element->id);
    if (!view) {
        debugLog() << "NetMapDrawer: no such element" << endl;
        return;
    }
    NodeView* from = view->from ? view->from.get() : findNode(element->linkFrom);
    NodeView* to = view->to ? view->to.get() : findNode(element->linkTo);
    bool rewired = (from && from->getElement()->id != element->linkFrom) ||
                   (to && to->getElement()->id != element->linkTo) ||
                   (view->link ? view->link->id : MapElementView::noId) != element->linkID;
    if (rewired) {
        // Other ends or another link: a view of its own.
        invalidateView(view, false);
        createView(element);
        invalidateElement(element->id);
        return;
    }
    recordLabel(view, element->labelID);
    repaintView(view, false);
}
