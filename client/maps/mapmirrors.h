#pragma once
// The lists one network map's views read, loaded and followed: the mirrors
// of the configuration, probes, devices and their types, networks, links and
// their types, interfaces, labels, discovery and maps first, then, once the
// map's row is there, its elements. Each list's pushes go to the handler
// given for it; what a push changes on screen is the drawer's business.

#include "base/callbacklist.h"
#include "base/event.h"
#include "base/function.h"
#include "core/refptr.h"

#include <stdint.h>

class AMirror;
class ClientSession;
class Config;
class MirrorRefresher;
class MirrorRegistry;
class NetworkMap;

// Who hears the pushes: each is told (change code, object) once its list
// has loaded; one left empty is not told.
struct MapMirrorHandlers {
    EnumCallback onConfig;
    EnumCallback onProbe;
    EnumCallback onDeviceType;
    EnumCallback onDevice;
    EnumCallback onNetwork;
    EnumCallback onLinkType;
    EnumCallback onLink;
    EnumCallback onSnmpInterface;
    EnumCallback onZorvanixInterface;
    EnumCallback onLabel;
    EnumCallback onDiscoverInfo;
    // The map list, once the map's row was found (before, its pushes look
    // for the row).
    EnumCallback onMap;
    EnumCallback onElement;
    // The lists and the map's elements are loaded (also when the session
    // has no element list).
    function<void()> onLoaded;
};

class MapMirrors {
public:
    // Takes the session's mirrors (none without a session); nothing loads
    // before load.
    MapMirrors(ClientSession* session, uint32_t mapId);
    ~MapMirrors();
    MapMirrors(const MapMirrors&) = delete;
    MapMirrors& operator=(const MapMirrors&) = delete;

    // Loads the lists one after another and then the map's elements: loaded
    // ones answer at once, so the handlers may be told before it returns.
    void load(const MapMirrorHandlers& handlers);
    // No handler is told from here on; the mirrors stay readable.
    void stop();

    // The server configuration (its defaults while none is loaded).
    Config* config() const;
    // The map's row in its mirror (null before it was found).
    NetworkMap* getMap() const { return netMap.get(); }
    AMirror* deviceMirror() const { return devices.get(); }
    AMirror* deviceTypeMirror() const { return deviceTypes.get(); }
    AMirror* networkMirror() const { return networks.get(); }
    AMirror* mapMirror() const { return maps.get(); }
    AMirror* linkMirror() const { return links.get(); }
    AMirror* linkTypeMirror() const { return linkTypes.get(); }
    AMirror* labelMirror() const { return labels.get(); }
    AMirror* configMirror() const { return configs.get(); }
    AMirror* discoverInfoMirror() const { return discoverInfos.get(); }
    AMirror* snmpInterfaceMirror() const { return snmpInterfaces.get(); }
    AMirror* zorvanixInterfaceMirror() const { return zorvanixInterfaces.get(); }
    // The "Network Map Element" mirror, once the map was found.
    AMirror* elementMirror() const { return elements.get(); }

private:
    // The first lists are loaded, or the map list changed before its row
    // was found: the map's row is looked for and its elements asked for.
    void findMap();

    RefPtr<MirrorRegistry> registry;
    uint32_t mapId;
    MapMirrorHandlers handlers;
    RefPtr<AMirror> rootList;
    RefPtr<AMirror> configs;
    RefPtr<AMirror> probes;
    RefPtr<AMirror> deviceTypes;
    RefPtr<AMirror> devices;
    RefPtr<AMirror> networks;
    RefPtr<AMirror> linkTypes;
    RefPtr<AMirror> links;
    RefPtr<AMirror> snmpInterfaces;
    RefPtr<AMirror> zorvanixInterfaces;
    RefPtr<AMirror> labels;
    RefPtr<AMirror> discoverInfos;
    RefPtr<AMirror> maps;
    RefPtr<AMirror> elements;
    RefPtr<NetworkMap> netMap;
    RefPtr<Config> defaultConfig;
    RefPtr<MirrorRefresher> refresher;
    RefPtr<EventListener> mirrorsListener;
    RefPtr<EventListener> elementsListener;
};
