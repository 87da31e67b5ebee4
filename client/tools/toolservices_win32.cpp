#include "gui/win32.h"

#include "client/tools/toolservices.h"

#include "client/maps/mapeditorservices.h"
#include "client/tools/torchwindow.h"

namespace {

class ToolServices : public StackedMapEditorServices {
public:
    bool offers(Service service) override {
        return service == trafficMonitor || StackedMapEditorServices::offers(service);
    }
    void openTrafficMonitor(ClientSession* session, Device* device, uint32_t interfaceId) override {
        openTorch(session, device, interfaceId);
    }
};

MapEditorServicesRegistrar<ToolServices> toolServicesHere;

}  // namespace

void registerToolServices() {
    toolServicesHere.push();
}

void unregisterToolServices() {
    toolServicesHere.remove();
}
