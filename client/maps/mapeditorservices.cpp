#include "client/maps/mapeditorservices.h"

#include "refptr.h"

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

void removeMapEditorServices(MapEditorServices* layer) {
    if (!layer)
        return;
    RefPtr<MapEditorServices> hold(layer);
    ForwardingMapEditorServices* own = layer->asLayer();
    MapEditorServices* under = own ? own->getBefore() : nullptr;
    if (registered() == layer) {
        registered() = under;
        return;
    }
    for (MapEditorServices* at = registered(); at && at->asLayer(); at = at->asLayer()->getBefore()) {
        ForwardingMapEditorServices* above = at->asLayer();
        if (above->getBefore() == layer) {
            above->before = under;
            return;
        }
    }
}

bool mapEditorOffers(MapEditorServices::Service service) {
    MapEditorServices* services = registered();
    return services && services->offers(service);
}

bool ForwardingMapEditorServices::offers(Service service) {
    return before && before->offers(service);
}

IBase* ForwardingMapEditorServices::openAddWizard(Service kind, ClientSession* session, IBase* parent,
                                                  NetworkMap* map, const Point& at) {
    return before ? before->openAddWizard(kind, session, parent, map, at) : nullptr;
}

IBase* ForwardingMapEditorServices::openAddLinkWizard(ClientSession* session, IBase* parent, NetworkMap* map,
                                                      NetworkMapElement* from, NetworkMapElement* to) {
    return before ? before->openAddLinkWizard(session, parent, map, from, to) : nullptr;
}

IBase* ForwardingMapEditorServices::openLayoutDialog(ClientSession* session, IBase* editor, NetworkMap* map,
                                                     bool startAtOnce) {
    return before ? before->openLayoutDialog(session, editor, map, startAtOnce) : nullptr;
}

IBase* ForwardingMapEditorServices::openDiscoverDialog(ClientSession* session, IBase* editor, NetworkMap* map,
                                                       bool firstConnection) {
    return before ? before->openDiscoverDialog(session, editor, map, firstConnection) : nullptr;
}

void ForwardingMapEditorServices::openTrafficMonitor(ClientSession* session, Device* device, uint32_t interfaceId) {
    if (before)
        before->openTrafficMonitor(session, device, interfaceId);
}

void ForwardingMapEditorServices::upgradeDevice(ClientSession* session, Device* device, uint32_t verID, bool force) {
    if (before)
        before->upgradeDevice(session, device, verID, force);
}

IBase* ForwardingMapEditorServices::createLinkChart(ClientSession* session, IBase* parent, Link* link) {
    return before ? before->createLinkChart(session, parent, link) : nullptr;
}

IBase* ForwardingMapEditorServices::createDeviceChart(ClientSession* session, IBase* parent, Device* device) {
    return before ? before->createDeviceChart(session, parent, device) : nullptr;
}
