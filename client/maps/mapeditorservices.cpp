#include "client/maps/mapeditorservices.h"

namespace {

RefPtr<MapEditorServices>& registered() {
    static RefPtr<MapEditorServices> services;
    return services;
}

}  // namespace

void setMapEditorServices(MapEditorServices* services) {
    registered() = services;
}

MapEditorServices* getMapEditorServices() {
    return registered();
}

bool mapEditorOffers(MapEditorServices::Service service) {
    MapEditorServices* services = registered();
    return services && services->offers(service);
}

StackedMapEditorServices::StackedMapEditorServices(MapEditorServices* earlier) : earlier(earlier) {}

StackedMapEditorServices::~StackedMapEditorServices() = default;

bool StackedMapEditorServices::offers(Service service) {
    return earlier && earlier->offers(service);
}

RefPtr<IBase> StackedMapEditorServices::openAddWizard(Service kind, ClientSession* session, IBase* parent,
                                                      NetworkMap* map, const Point& at) {
    return earlier ? earlier->openAddWizard(kind, session, parent, map, at) : nullptr;
}

RefPtr<IBase> StackedMapEditorServices::openAddLinkWizard(ClientSession* session, IBase* parent, NetworkMap* map,
                                                          NetworkMapElement* from, NetworkMapElement* to) {
    return earlier ? earlier->openAddLinkWizard(session, parent, map, from, to) : nullptr;
}

IBase* StackedMapEditorServices::openLayoutDialog(ClientSession* session, IBase* editor, NetworkMap* map,
                                                  bool startAtOnce) {
    return earlier ? earlier->openLayoutDialog(session, editor, map, startAtOnce) : nullptr;
}

IBase* StackedMapEditorServices::openDiscoverDialog(ClientSession* session, IBase* editor, NetworkMap* map,
                                                    bool firstConnection) {
    return earlier ? earlier->openDiscoverDialog(session, editor, map, firstConnection) : nullptr;
}

void StackedMapEditorServices::openTrafficMonitor(ClientSession* session, Device* device, uint32_t interfaceId) {
    if (earlier)
        earlier->openTrafficMonitor(session, device, interfaceId);
}

void StackedMapEditorServices::upgradeDevice(ClientSession* session, Device* device, uint32_t verID, bool force) {
    if (earlier)
        earlier->upgradeDevice(session, device, verID, force);
}

RefPtr<IBase> StackedMapEditorServices::createLinkChart(ClientSession* session, IBase* parent, Link* link) {
    return earlier ? earlier->createLinkChart(session, parent, link) : nullptr;
}

RefPtr<IBase> StackedMapEditorServices::createDeviceChart(ClientSession* session, IBase* parent, Device* device) {
    return earlier ? earlier->createDeviceChart(session, parent, device) : nullptr;
}

RefPtr<IDropHandler> StackedMapEditorServices::createFileDropHandler(ClientSession* session, IBase* editor) {
    return earlier ? earlier->createFileDropHandler(session, editor) : nullptr;
}

void pushMapEditorServices(StackedMapEditorServices* layer) {
    if (!layer)
        return;
    for (MapEditorServices* at = getMapEditorServices(); at;) {
        if (at == layer)
            return;
        StackedMapEditorServices* stacked = at->asStacked();
        at = stacked ? stacked->earlier.get() : nullptr;
    }
    layer->earlier = getMapEditorServices();
    setMapEditorServices(layer);
}

void removeMapEditorServices(StackedMapEditorServices* layer) {
    if (!layer)
        return;
    RefPtr<StackedMapEditorServices> hold(layer);
    if (getMapEditorServices() == layer) {
        setMapEditorServices(layer->earlier.get());
        layer->earlier = nullptr;
        return;
    }
    for (MapEditorServices* at = getMapEditorServices(); at && at->asStacked();) {
        StackedMapEditorServices* above = at->asStacked();
        if (above->earlier.get() == layer) {
            above->earlier = layer->earlier;
            layer->earlier = nullptr;
            return;
        }
        at = above->earlier.get();
    }
}
