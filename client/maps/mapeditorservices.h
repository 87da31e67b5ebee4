#pragma once
// What the map editor starts in windows of the layers above it: the add
// wizards, the automatic layout and discovery dialogs, the traffic monitor,
// a router's upgrade and the history charts of element tooltips. Each layer
// that builds some of them stacks a StackedMapEditorServices of its own on
// those registered before (pushMapEditorServices, once at start); until a
// service is offered the editor shows its entries disabled and never calls
// it. The user tools of a device go through the session's DeviceActions;
// notes open in the framework's notes window.

#include "base/geometry.h"
#include "refcounted.h"
#include "refptr.h"

#include <stdint.h>

class BaseObject;
class ClientSession;
class Device;
class IBase;
class Link;
class NetworkMap;
class NetworkMapElement;
class StackedMapEditorServices;

class MapEditorServices : public RefCounted {
public:
    enum Service : uint32_t {
        addDevice,
        addNetwork,
        addSubmap,
        addLink,
        layout,
        discover,
        trafficMonitor,
        upgrade,
        historyCharts,
    };

    // Whether the service is there; the editor asks before it offers one.
    virtual bool offers(Service service) { return false; }
    // The add wizard of a device, network or submap (addDevice, addNetwork,
    // addSubmap) for a node at the point (map units) of the map; answers the
    // wizard (its window is tracked by the caller), or null.
    virtual IBase* openAddWizard(Service kind, ClientSession* session, IBase* parent, NetworkMap* map,
                                 const Point& at) {
        return nullptr;
    }
    // The add-link wizard between the two node elements of the map.
    virtual IBase* openAddLinkWizard(ClientSession* session, IBase* parent, NetworkMap* map,
                                     NetworkMapElement* from, NetworkMapElement* to) {
        return nullptr;
    }
    // The layout dialog of the map shown by `editor` (a NetworkMapEditor),
    // started at once on the whole map when asked (after a discovery), and
    // the discovery dialog (in first-connection mode when asked).
    virtual IBase* openLayoutDialog(ClientSession* session, IBase* editor, NetworkMap* map, bool startAtOnce) {
        return nullptr;
    }
    virtual IBase* openDiscoverDialog(ClientSession* session, IBase* editor, NetworkMap* map, bool firstConnection) {
        return nullptr;
    }
    // The traffic monitor of the router's interface.
    virtual void openTrafficMonitor(ClientSession* session, Device* device, uint32_t interfaceId) {}
    // Upgrades (or with `force` reinstalls) the router to the "Version"
    // object.
    virtual void upgradeDevice(ClientSession* session, Device* device, BaseObject* version, bool force) {}
    // The chart of the last hour under a tooltip: a link's two rates, or a
    // device's service poll times. A pane (anything answering the window
    // interface) made in `parent`, or null.
    virtual IBase* createLinkChart(ClientSession* session, IBase* parent, Link* link) { return nullptr; }
    virtual IBase* createDeviceChart(ClientSession* session, IBase* parent, Device* device) { return nullptr; }

    // This as one layer of a stack, or null for services standing alone.
    virtual StackedMapEditorServices* asStacked() { return nullptr; }
};

// The registered services (none at first: every entry disabled). Setting
// replaces the earlier ones; null takes them away.
void setMapEditorServices(MapEditorServices* services);
MapEditorServices* getMapEditorServices();
// Whether the registered services offer the service.
bool mapEditorOffers(MapEditorServices::Service service);

// One layer's services on the stack: what the layer does not offer goes on
// to the services registered before it, so a layer overrides only its own.
class StackedMapEditorServices : public MapEditorServices {
public:
    StackedMapEditorServices* asStacked() override { return this; }
    bool offers(Service service) override { return before && before->offers(service); }
    IBase* openAddWizard(Service kind, ClientSession* session, IBase* parent, NetworkMap* map,
                         const Point& at) override {
        return before ? before->openAddWizard(kind, session, parent, map, at) : nullptr;
    }
    IBase* openAddLinkWizard(ClientSession* session, IBase* parent, NetworkMap* map, NetworkMapElement* from,
                             NetworkMapElement* to) override {
        return before ? before->openAddLinkWizard(session, parent, map, from, to) : nullptr;
    }
    IBase* openLayoutDialog(ClientSession* session, IBase* editor, NetworkMap* map, bool startAtOnce) override {
        return before ? before->openLayoutDialog(session, editor, map, startAtOnce) : nullptr;
    }
    IBase* openDiscoverDialog(ClientSession* session, IBase* editor, NetworkMap* map, bool firstConnection) override {
        return before ? before->openDiscoverDialog(session, editor, map, firstConnection) : nullptr;
    }
    void openTrafficMonitor(ClientSession* session, Device* device, uint32_t interfaceId) override {
        if (before)
            before->openTrafficMonitor(session, device, interfaceId);
    }
    void upgradeDevice(ClientSession* session, Device* device, BaseObject* version, bool force) override {
        if (before)
            before->upgradeDevice(session, device, version, force);
    }
    IBase* createLinkChart(ClientSession* session, IBase* parent, Link* link) override {
        return before ? before->createLinkChart(session, parent, link) : nullptr;
    }
    IBase* createDeviceChart(ClientSession* session, IBase* parent, Device* device) override {
        return before ? before->createDeviceChart(session, parent, device) : nullptr;
    }

private:
    friend void pushMapEditorServices(StackedMapEditorServices* layer);
    friend void removeMapEditorServices(StackedMapEditorServices* layer);

    RefPtr<MapEditorServices> before;
};

// Puts the layer on top of the registered services; nothing when it is in
// the stack already.
void pushMapEditorServices(StackedMapEditorServices* layer);
// Takes the layer out of the stack wherever it stands; the layers above it
// go on to those below.
void removeMapEditorServices(StackedMapEditorServices* layer);
