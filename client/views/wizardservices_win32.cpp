#include "gui/win32.h"

#include "client/views/wizardservices.h"

#include "client/framework/deviceactions.h"
#include "client/maps/mapeditorservices.h"
#include "client/session/clientsession.h"
#include "gui/windowsettings.h"
#include "client/views/addwizards.h"
#include "core/refptr.h"

namespace {

class WizardServices : public StackedMapEditorServices {
public:
    bool offers(Service service) override {
        switch (service) {
        case addDevice:
        case addNetwork:
        case addSubmap:
        case addLink:
            return true;
        default:
            return StackedMapEditorServices::offers(service);
        }
    }
    RefPtr<IBase> openAddWizard(Service kind, ClientSession* session, IBase* parent, NetworkMap* map,
                                const Point& at) override {
        switch (kind) {
        case addDevice:
            return new AddDeviceWizard(session, at, map);
        case addNetwork:
            return new AddNetworkWizard(session, at, map);
        case addSubmap:
            return new SubmapWizard(session, at, map);
        default:
            return StackedMapEditorServices::openAddWizard(kind, session, parent, map, at);
        }
    }
    RefPtr<IBase> openAddLinkWizard(ClientSession* session, IBase*, NetworkMap* map, NetworkMapElement* from,
                                    NetworkMapElement* to) override {
        return new AddLinkWizard(session, map, from, to);
    }
};

class WizardDeviceActions : public DeviceActions {
public:
    explicit WizardDeviceActions(DeviceActions* tools) : tools(tools) {}
    void runTool(ClientSession* session, Device* device, uint32_t toolId, const ToolRunArgs& args) override {
        if (tools)
            tools->runTool(session, device, toolId, args);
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
MapEditorServicesRegistrar<WizardServices> wizardServicesHere;

}  // namespace

void registerWizardServices() {
    wizardServicesHere.push();
}

void unregisterWizardServices() {
    wizardServicesHere.remove();
}

RefPtr<DeviceActions> createWizardDeviceActions(const RefPtr<DeviceActions>& tools) {
    return new WizardDeviceActions(tools);
}
