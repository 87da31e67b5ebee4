#pragma once
// What the map editor starts in windows of the layers above it: the add
// wizards, the automatic layout and discovery dialogs, the traffic monitor,
// a router's upgrade and the history charts of element tooltips. The layer
// that builds one of them implements it here and registers itself once at
// start (setMapEditorServices); until a service is offered the editor shows
// its entries disabled and never calls it. The user tools of a device go
// through the session's DeviceActions; notes open in the framework's notes
// window.

#include "base/geometry.h"
#include "gui/dropref.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class BaseObject;
class ClientSession;
class Device;
class IBase;
class Link;
class NetworkMap;
class NetworkMapElement;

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
    virtual RefPtr<IBase> openAddWizard(Service kind, ClientSession* session, IBase* parent, NetworkMap* map,
                                        const Point& at) {
        return nullptr;
    }
    // The add-link wizard between the two node elements of the map.
    virtual RefPtr<IBase> openAddLinkWizard(ClientSession* session, IBase* parent, NetworkMap* map,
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
    // Upgrades (or with `force` reinstalls) the router to the version known
    // by the verID.
    virtual void upgradeDevice(ClientSession* session, Device* device, uint32_t verID, bool force) {}
    // The chart of the last hour under a tooltip: a link's two rates, or a
    // device's service poll times. A pane (anything answering the window
    // interface) made in `parent`, or null.
    virtual RefPtr<IBase> createLinkChart(ClientSession* session, IBase* parent, Link* link) { return nullptr; }
    virtual RefPtr<IBase> createDeviceChart(ClientSession* session, IBase* parent, Device* device) { return nullptr; }
    // What takes files dropped on the map shown by `editor` (a
    // NetworkMapEditor): a new handler, or null for none.
    virtual RefPtr<IDropHandler> createFileDropHandler(ClientSession* session, IBase* editor) { return nullptr; }
    // The stacked layer this is, when it is one.
    virtual class StackedMapEditorServices* asStacked() { return nullptr; }
};

// Services of one layer stacked on those registered before it: what the
// layer does not build itself goes to the earlier ones (none: nothing).
class StackedMapEditorServices : public MapEditorServices {
public:
    explicit StackedMapEditorServices(MapEditorServices* earlier = nullptr);
    ~StackedMapEditorServices() override;

    bool offers(Service service) override;
    RefPtr<IBase> openAddWizard(Service kind, ClientSession* session, IBase* parent, NetworkMap* map,
                                const Point& at) override;
    RefPtr<IBase> openAddLinkWizard(ClientSession* session, IBase* parent, NetworkMap* map, NetworkMapElement* from,
                                    NetworkMapElement* to) override;
    IBase* openLayoutDialog(ClientSession* session, IBase* editor, NetworkMap* map, bool startAtOnce) override;
    IBase* openDiscoverDialog(ClientSession* session, IBase* editor, NetworkMap* map, bool firstConnection) override;
    void openTrafficMonitor(ClientSession* session, Device* device, uint32_t interfaceId) override;
    void upgradeDevice(ClientSession* session, Device* device, uint32_t verID, bool force) override;
    RefPtr<IBase> createLinkChart(ClientSession* session, IBase* parent, Link* link) override;
    RefPtr<IBase> createDeviceChart(ClientSession* session, IBase* parent, Device* device) override;
    RefPtr<IDropHandler> createFileDropHandler(ClientSession* session, IBase* editor) override;

    StackedMapEditorServices* asStacked() override { return this; }
    MapEditorServices* getEarlier() const { return earlier; }

private:
    friend void pushMapEditorServices(StackedMapEditorServices* layer);
    friend void removeMapEditorServices(StackedMapEditorServices* layer);
    RefPtr<MapEditorServices> earlier;
};

// Puts the layer on top of the registered services; nothing when it is in
// the stack already.
void pushMapEditorServices(StackedMapEditorServices* layer);
// Takes the layer out of the stack wherever it stands; the layers above it
// go on to those below.
void removeMapEditorServices(StackedMapEditorServices* layer);

// One layer's place in the stack, as a register/unregister pair keeps it:
// push() makes the layer when there is none and pushes it (once), remove()
// takes it out and lets it go, so the next push starts a fresh one.
template <class Layer>
class MapEditorServicesRegistrar {
public:
    void push() {
        if (!layer)
            layer = new Layer;
        pushMapEditorServices(layer.get());
    }
    void remove() {
        removeMapEditorServices(layer.get());
        layer = nullptr;
    }
    Layer* get() const { return layer.get(); }

private:
    RefPtr<Layer> layer;
};

// The registered services (none at first: every entry disabled). Setting
// replaces the earlier ones; null takes them away.
void setMapEditorServices(MapEditorServices* services);
MapEditorServices* getMapEditorServices();
// Whether the registered services offer the service.
bool mapEditorOffers(MapEditorServices::Service service);
