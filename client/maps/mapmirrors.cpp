#include "client/maps/mapmirrors.h"

#include "base/functionlistener.h"
#include "client/session/clientsession.h"
#include "client/session/routerrequests.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/routertypes.h"
#include "common/snmprowtypes.h"

MapMirrors::MapMirrors(ClientSession* session, uint32_t mapId)
    : registry(session ? session->registry() : nullptr), mapId(mapId), defaultConfig(new Config) {
    rootList = registry ? registry->rootList() : nullptr;
    configs = getMirror<Config>(registry.get());
    probes = getMirror<Probe>(registry.get());
    deviceTypes = getMirror<DeviceType>(registry.get());
    devices = getMirror<Device>(registry.get());
    networks = getMirror<Network>(registry.get());
    linkTypes = getMirror<LinkType>(registry.get());
    links = getMirror<Link>(registry.get());
    snmpInterfaces = getMirror<SnmpInterface>(registry.get());
    zorvanixInterfaces = routerInterfaceMirror(registry.get());
    labels = getMirror<Label>(registry.get());
    discoverInfos = getMirror<DiscoverInfo>(registry.get());
    maps = getMirror<NetworkMap>(registry.get());
}

MapMirrors::~MapMirrors() {
    stop();
}

void MapMirrors::load(const MapMirrorHandlers& given) {
    handlers = given;
    refresher = createMirrorRefresher();
    auto queue = [this](AMirror* mirror, const EnumCallback& handler) {
        if (mirror)
            refresher->add(mirror, handler);
    };
    queue(rootList, EnumCallback());
    queue(configs, handlers.onConfig);
    queue(probes, handlers.onProbe);
    queue(deviceTypes, handlers.onDeviceType);
    queue(devices, handlers.onDevice);
    queue(networks, handlers.onNetwork);
    queue(linkTypes, handlers.onLinkType);
    queue(links, handlers.onLink);
    queue(snmpInterfaces, handlers.onSnmpInterface);
    queue(zorvanixInterfaces, handlers.onZorvanixInterface);
    queue(labels, handlers.onLabel);
    queue(discoverInfos, handlers.onDiscoverInfo);
    queue(maps, [this](ListChange code, BaseObject* object) {
        if (!netMap)
            findMap();
        else if (handlers.onMap)
            handlers.onMap(code, object);
    });
    mirrorsListener = eventFunction<IEvent>([this](IEvent*) { findMap(); });
    refresher->start(mirrorsListener);
}

void MapMirrors::stop() {
    refresher = nullptr;
    mirrorsListener = nullptr;
    elementsListener = nullptr;
    handlers = MapMirrorHandlers();
}

Config* MapMirrors::config() const {
    BaseObject* loaded = configs ? configs->next(nullptr) : nullptr;
    return loaded ? static_cast<Config*>(loaded) : defaultConfig.get();
}

void MapMirrors::findMap() {
    if (netMap || !refresher || refresher->waiting())
        return;
    NetworkMap* found = maps ? static_cast<NetworkMap*>(maps->find(mapId)) : nullptr;
    if (!found)
        return;
    netMap = found;
    elements = getMirror<NetworkMapElement>(registry.get());
    if (!elements) {
        if (handlers.onLoaded)
            handlers.onLoaded();
        return;
    }
    refresher->add(elements, handlers.onElement);
    elementsListener = eventFunction<IEvent>([this](IEvent*) {
        if (handlers.onLoaded)
            handlers.onLoaded();
    });
    refresher->start(elementsListener);
}
