// The registry of content factories by element type name: replacing and
// removing factories, the listed set, and what create hands a factory.

#include "client/framework/contenttyperegistry.h"
#include "client/framework/ipanecontent.h"

#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "common/registertypes.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

namespace {

struct Call {
    int factory = 0;
    ClientSession* session = nullptr;
    IWindow* parent = nullptr;
    ObjectList* list = nullptr;
};
Call lastCall;
char firstMark;
char secondMark;

// A content that only tells which factory made it.
class RegistryMarkContent : public Counted<IPaneContent> {
public:
    explicit RegistryMarkContent(int factory) : factory(factory) {}
    void getTitle(string&) override {}
    uint32_t getOptions() override { return 0; }
    void setVisible(bool) override {}
    void setDragCallback(EventListener*) override {}
    void setOpenCallback(EventListener*) override {}
    void setStateCallback(const RefPtr<EventListener>& ) override {}
    void setReplaceCallback(EventListener*) override {}
    void setAsideCallback(EventListener*) override {}
    RefPtr<IPaneContent> createAside(IWindow*) override { return nullptr; }
    int factory;
};

int registryMarkOf(const RefPtr<IPaneContent>& content) {
    return content ? static_cast<RegistryMarkContent*>(content.get())->factory : 0;
}

RefPtr<IPaneContent> firstFactory(ClientSession* session, IWindow* parent, ObjectList* list) {
    lastCall = Call{1, session, parent, list};
    return new RegistryMarkContent(1);
}

RefPtr<IPaneContent> secondFactory(ClientSession* session, IWindow* parent, ObjectList* list) {
    lastCall = Call{2, session, parent, list};
    return new RegistryMarkContent(2);
}

RefPtr<IPaneContent> refusingFactory(ClientSession*, IWindow*, ObjectList*) {
    return nullptr;
}

}  // namespace

TEST_CASE("the content registry creates through the factory of the list's element type, the last one registered") {
    RefPtr<ContentTypeRegistry> registry = new ContentTypeRegistry;
    RefPtr<ObjectList> devices = new ObjectList;
    devices->type = "Device";
    ClientSession* session = reinterpret_cast<ClientSession*>(&firstMark);
    IWindow* parent = reinterpret_cast<IWindow*>(&secondMark);

    CHECK(registry->create(session, parent, devices) == nullptr);
    CHECK(registry->create(session, parent, nullptr) == nullptr);

    registry->registerType("Device", &firstFactory, true);
    lastCall = Call();
    CHECK(registryMarkOf(registry->create(session, parent, devices)) == 1);
    CHECK(lastCall.factory == 1);
    CHECK(lastCall.session == session);
    CHECK(lastCall.parent == parent);
    CHECK(lastCall.list == devices.get());

    registry->registerType("Device", &secondFactory, false);
    CHECK(registryMarkOf(registry->create(session, parent, devices)) == 2);
    CHECK(registry->isListed("Device"));

    // Names are compared byte for byte.
    devices->type = "device";
    lastCall = Call();
    CHECK(registry->create(session, parent, devices) == nullptr);
    CHECK(lastCall.factory == 0);

    registry->registerType("Service", &refusingFactory, false);
    RefPtr<ObjectList> services = new ObjectList;
    services->type = "Service";
    CHECK(registry->create(session, parent, services) == nullptr);
    CHECK(!registry->isListed("Service"));
}

TEST_CASE("unregistering takes a name out of the factories and the listed set") {
    RefPtr<ContentTypeRegistry> registry = new ContentTypeRegistry;
    registry->registerType("Chart", &firstFactory, true);
    registry->registerType("Data Source", &firstFactory, false);
    registry->unregisterType("Data Source");  // never listed
    registry->unregisterType("Mib Node");     // never registered
    CHECK(!registry->isRegistered("Data Source"));
    CHECK(registry->isRegistered("Chart"));
    registry->unregisterType("Chart");
    CHECK(!registry->isListed("Chart"));
    RefPtr<ObjectList> charts = new ObjectList;
    charts->type = "Chart";
    CHECK(registry->create(nullptr, nullptr, charts) == nullptr);
}

TEST_CASE("only object lists are handed to content factories") {
    static bool registered = false;
    if (!registered) registerTypes();
    registered = true;
    RefPtr<ObjectList> list = new ObjectList;
    RefPtr<Panel> panel = new Panel;
    RefPtr<NetworkMap> map = new NetworkMap;
    RefPtr<Device> device = new Device;
    RefPtr<PanelElement> element = new PanelElement;
    CHECK(asObjectList(list) == list.get());
    CHECK(asObjectList(panel) == panel.get());
    CHECK(asObjectList(map) == map.get());
    CHECK(asObjectList(device) == nullptr);
    CHECK(asObjectList(element) == nullptr);
    CHECK(asObjectList(nullptr) == nullptr);
}
