#include "gui/win32.h"

#include "client/views/upgradeservices.h"

#include "client/framework/versionchoices.h"
#include "client/maps/mapeditorservices.h"
#include "client/session/clientsession.h"
#include "client/views/devicecommands.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"

namespace {

class UpgradeServices : public StackedMapEditorServices {
public:
    bool offers(Service service) override {
        return service == upgrade || StackedMapEditorServices::offers(service);
    }
    void upgradeDevice(ClientSession* session, Device* device, uint32_t verID, bool force) override {
        MirrorRegistry* registry = session ? session->registry() : nullptr;
        AMirror* devices = registry ? getMirror<Device>(registry) : nullptr;
        AMirror* versions = registry ? getMirror<Version>(registry) : nullptr;
        // The version must still be known when the choice is made.
        if (!device || !devices || !versions || !hasVersion(versions->enumeration(), verID))
            return;
        sendUpgrade(session, devices->id, device->id, verID, force);
    }
};

MapEditorServicesRegistrar<UpgradeServices> upgradeServicesHere;

}  // namespace

void registerUpgradeServices() {
    upgradeServicesHere.push();
}

void unregisterUpgradeServices() {
    upgradeServicesHere.remove();
}
