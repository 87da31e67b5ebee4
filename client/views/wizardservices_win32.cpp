#include "gui/win32.h"

#include "client/views/wizardservices.h"

#include "client/framework/deviceactions.h"
#include "client/maps/mapeditorservices.h"
#include "client/session/clientsession.h"
#include "gui/windowsettings.h"
#include "client/views/addwizards.h"
#include "refptr.h"

namespace {

class WizardServices : public MapEditorServices {
public:
    explicit WizardServices(MapEditorServices* before) : before(before) {}

    bool offers(Service service) override {
        switch (service) {
        case addDevice:
        case addNetwork:
        case addSubmap:
        case addLink:
            return true;
        default:
            return before && before->offers(service);
        }
    }
    IBase* openAddWizard(Service kind, ClientSession* session, IBase* parent, NetworkMap* map,
                         const Point& at) override {
        switch (kind) {
        case addDevice:
            return new AddDeviceWizard(session, at, map);
        case addNetwork:
            return new AddNetworkWizard(session, at, map);
        case addSubmap:
            return new SubmapWizard(session, at, map);
        default:
            return before ? before->openAddWizard(kind, session, parent, map, at) : nullptr;
        }
    }
    IBase* openAddLinkWizard(ClientSession* session, IBase*, NetworkMap* map, NetworkMapElement* from,
                             NetworkMapElement* to) override {
        return new AddLinkWizard(session, map, from, to);
    }
    IBase* openLayoutDialog(ClientSession* session, IBase* editor, NetworkMap* map, bool startAtOnce) override {
        return before ? before->openLayoutDialog(session, editor, map, startAtOnce) : nullptr;
    }
    IBase* openDiscoverDialog(ClientSession* session, IBase* parent, NetworkMap* map, bool firstConnection) override {
        return before ? before->openDiscoverDialog(session, parent, map, firstConnection) : nullptr;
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
    IDropHandler* createFileDropHandler(ClientSession* session, IBase* editor) override {
        return before ? before->createFileDropHandler(session, editor) : nullptr;
    }

    RefPtr<MapEditorServices> before;
};

class WizardDeviceActions : public DeviceActions {
public:
    explicit WizardDeviceActions(DeviceActions* tools) : tools(tools) {}
    void runTool(ClientSession* session, Device* device, uint32_t toolId) override {
        if (tools)
            tools->runTool(session, device, toolId);
    }
    void showDeviceOnMap(ClientSession* session, uint32_t deviceId) override {
        if (tools)
            tools->showDeviceOnMap(session, deviceId);
    }
    void addDevice(ClientSession* session, uint32_t address, IBase*) override {
        // The wizard holds itself until it is done; the session's tracker
        // places it and closes it at the disconnect, as the map editor's.
        RefPtr<AddDeviceWizard> wizard = new AddDeviceWizard(session, address);
        if (WindowSettings* windows = session ? session->windowSettings() : nullptr)
            windows->addWindow(wizard.get(), "add device wizard", 0, 0);
    }

    RefPtr<DeviceActions> tools;
};

// The services registered here, kept so that their address stays theirs.
RefPtr<WizardServices> registeredHere;

}  // namespace

void registerWizardServices() {
    MapEditorServices* current = getMapEditorServices();
    if (current && current == registeredHere.get())
        return;
    registeredHere = new WizardServices(current);
    setMapEditorServices(registeredHere.get());
}

void unregisterWizardServices() {
    if (!registeredHere || getMapEditorServices() != registeredHere.get()) {
        registeredHere = nullptr;
        return;
    }
    RefPtr<MapEditorServices> before = registeredHere->before;
    registeredHere = nullptr;
    setMapEditorServices(before.get());
}

DeviceActions* createWizardDeviceActions(DeviceActions* tools) {
    return new WizardDeviceActions(tools);
}
