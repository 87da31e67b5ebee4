#include "gui/win32.h"

#include "client/tools/toolactions.h"

#include "base/log.h"
#include "client/framework/deviceactions.h"
#include "client/framework/panelwindow.h"
#include "client/session/clientsession.h"
#include "client/tools/toollauncher.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "gui/mainwindow.h"

namespace {

class ToolActions : public DeviceActions {
public:
    void runTool(ClientSession* session, Device* device, uint32_t toolId, const ToolRunArgs& args) override {
        ::runTool(session, device, toolId, args);
    }
    void showDeviceOnMap(ClientSession* session, uint32_t deviceId) override {
        ::showDeviceOnMap(session, deviceId);
    }
    void addDevice(ClientSession*, uint32_t, IBase*) override {
        // The program entry wraps these actions with the object views' wizard
        // (createWizardDeviceActions); alone they add nothing.
        debugLog() << "add device: no wizard in this version" << endl;
    }
};

}  // namespace

RefPtr<DeviceActions> createToolActions() {
    return new ToolActions;
}

void showDeviceOnMap(ClientSession* session, uint32_t deviceId) {
    if (!session || deviceId == BaseObject::noId)
        return;
    AMirror* devices = getMirror<Device>(session->registry());
    Device* device = devices ? static_cast<Device*>(devices->find(deviceId)) : nullptr;
    if (!device || device->netMapIDs.empty() || device->netMapElementIDs.empty())
        return;
    openPanelWindow(session, session->windowSettings(), getMainWindow(), device->netMapIDs[0]);
}
