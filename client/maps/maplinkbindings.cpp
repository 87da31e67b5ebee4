#include "client/maps/maplinkbindings.h"

#include "client/maps/linkview.h"
#include "client/maps/mapmirrors.h"
#include "common/amirror.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "common/routertypes.h"
#include "common/snmprowtypes.h"

MapLinkBindings::MapLinkBindings(const MapMirrors& mirrors)
    : mirrors(mirrors), snmpIndexStale(true), zorvanixIndexStale(true) {}

void MapLinkBindings::rebuildIndexes() {
    if (snmpIndexStale) {
        snmpIndex.clear();
        if (AMirror* snmpInterfaces = mirrors.snmpInterfaceMirror()) {
            for (BaseObject* at = snmpInterfaces->next(nullptr); at; at = snmpInterfaces->next(at)) {
                SnmpInterface* iface = static_cast<SnmpInterface*>(at);
                // The first in the mirror's order wins.
                snmpIndex.insert(MapInterfaceKey{iface->agentID, iface->addr, iface->ifIndex}, iface);
            }
        }
        snmpIndexStale = false;
    }
    if (zorvanixIndexStale) {
        zorvanixIndex.clear();
        if (AMirror* zorvanixInterfaces = mirrors.zorvanixInterfaceMirror()) {
            for (BaseObject* at = zorvanixInterfaces->next(nullptr); at; at = zorvanixInterfaces->next(at)) {
                ZorvanixInterface* iface = static_cast<ZorvanixInterface*>(at);
                zorvanixIndex.insert(MapInterfaceKey{iface->deviceID, iface->oid, 0}, iface);
            }
        }
        zorvanixIndexStale = false;
    }
}

bool MapLinkBindings::snmpKeyOf(Link* link, MapInterfaceKey& key) {
    AMirror* devices = mirrors.deviceMirror();
    Device* device = devices ? static_cast<Device*>(devices->find(link->masterDevice)) : nullptr;
    if (!device || device->addresses.empty())
        return false;
    uint32_t agent = device->agentID == MapElementView::noId ? mirrors.config()->agentID : device->agentID;
    key = MapInterfaceKey{agent, device->addresses[0], link->masterInterface};
    return true;
}

void MapLinkBindings::bind(LinkView* view) {
    Link* link = view->link;
    if (!link)
        return;
    rebuildIndexes();
    MapInterfaceKey key;
    if (link->masteringType == LinkMasteringType::snmp && snmpKeyOf(link, key)) {
        auto found = snmpIndex.find(key);
        if (found != snmpIndex.end()) {
            view->snmpInterface = found->value;
            bySnmpInterface[found->value->id] = view;
        }
    } else if (link->masteringType == LinkMasteringType::zorvanix) {
        auto found = zorvanixIndex.find(MapInterfaceKey{link->masterDevice, link->masterInterface, 0});
        if (found != zorvanixIndex.end()) {
            view->zorvanixInterface = found->value;
            byZorvanixInterface[found->value->id] = view;
        }
    }
}

void MapLinkBindings::drop(LinkView* view) {
    if (view->snmpInterface) {
        auto found = bySnmpInterface.find(view->snmpInterface->id);
        if (found != bySnmpInterface.end() && found->value == view)
            bySnmpInterface.erase(found);
        view->snmpInterface = nullptr;
    }
    if (view->zorvanixInterface) {
        auto found = byZorvanixInterface.find(view->zorvanixInterface->id);
        if (found != byZorvanixInterface.end() && found->value == view)
            byZorvanixInterface.erase(found);
        view->zorvanixInterface = nullptr;
    }
}

void MapLinkBindings::unbind(LinkView* view) {
    bool bound = view->snmpInterface || view->zorvanixInterface;
    drop(view);
    if (bound)
        view->relabel();
}

void MapLinkBindings::clear() {
    bySnmpInterface.clear();
    byZorvanixInterface.clear();
}

void MapLinkBindings::interfacesChanged(bool snmp) {
    (snmp ? snmpIndexStale : zorvanixIndexStale) = true;
}

LinkView* MapLinkBindings::boundTo(uint32_t interfaceId, bool snmp) const {
    const map<uint32_t, RefPtr<LinkView>>& bound = snmp ? bySnmpInterface : byZorvanixInterface;
    auto found = bound.find(interfaceId);
    return found != bound.end() ? found->value.get() : nullptr;
}
