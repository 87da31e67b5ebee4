// The stack of the map editor's services: each layer answers what it
// offers and hands the rest down; a layer is pushed once, and taken out
// from wherever it stands without losing the layers above or below it.

#include "client/maps/mapeditorservices.h"

#include <doctest/doctest.h>

#include <initializer_list>

namespace {

// A layer offering one service and counting the traffic monitors it opens.
class Layer : public StackedMapEditorServices {
public:
    explicit Layer(Service own) : own(own) {}
    bool offers(Service service) override { return service == own || StackedMapEditorServices::offers(service); }
    void openTrafficMonitor(ClientSession* session, Device* device, uint32_t interfaceId) override {
        if (own == trafficMonitor)
            ++opened;
        else
            StackedMapEditorServices::openTrafficMonitor(session, device, interfaceId);
    }
    Service own;
    int opened = 0;
};

// Services standing alone at the bottom, as a test or an old layer sets them.
class Bottom : public MapEditorServices {
public:
    bool offers(Service service) override { return service == upgrade; }
};

// A layer as a registration makes it, counting those alive.
class Registered : public StackedMapEditorServices {
public:
    Registered() { ++alive; }
    ~Registered() override { --alive; }
    bool offers(Service service) override {
        return service == historyCharts || StackedMapEditorServices::offers(service);
    }
    static int alive;
};
int Registered::alive = 0;

}  // namespace

TEST_CASE("stacked map editor services: offers pass down, a layer goes once and comes out from anywhere") {
    RefPtr<Bottom> bottom = new Bottom;
    RefPtr<Layer> dialogs = new Layer(MapEditorServices::layout);
    RefPtr<Layer> wizards = new Layer(MapEditorServices::addDevice);
    RefPtr<Layer> tools = new Layer(MapEditorServices::trafficMonitor);
    setMapEditorServices(bottom);
    pushMapEditorServices(dialogs);
    pushMapEditorServices(wizards);
    pushMapEditorServices(tools);
    // Again: already in the stack, it stays where it is (no loop of itself).
    pushMapEditorServices(dialogs);
    pushMapEditorServices(tools);
    CHECK(getMapEditorServices() == tools.get());
    for (MapEditorServices::Service service : {MapEditorServices::upgrade, MapEditorServices::layout,
                                               MapEditorServices::addDevice, MapEditorServices::trafficMonitor})
        CHECK(mapEditorOffers(service));
    CHECK_FALSE(mapEditorOffers(MapEditorServices::historyCharts));
    wizards->openTrafficMonitor(nullptr, nullptr, 2);
    CHECK(tools->opened == 0);
    tools->openTrafficMonitor(nullptr, nullptr, 2);
    CHECK(tools->opened == 1);

    // Out of the middle: the layers above reach those below it.
    removeMapEditorServices(wizards);
    CHECK(getMapEditorServices() == tools.get());
    CHECK_FALSE(mapEditorOffers(MapEditorServices::addDevice));
    CHECK(mapEditorOffers(MapEditorServices::layout));
    CHECK(mapEditorOffers(MapEditorServices::upgrade));
    // A layer not in the stack changes nothing.
    removeMapEditorServices(wizards);
    CHECK(mapEditorOffers(MapEditorServices::layout));
    // Off the top.
    removeMapEditorServices(tools);
    CHECK(getMapEditorServices() == dialogs.get());
    CHECK_FALSE(mapEditorOffers(MapEditorServices::trafficMonitor));
    removeMapEditorServices(dialogs);
    CHECK(getMapEditorServices() == bottom.get());

    // Cleared and pushed again: a layer starts over on what is there now.
    pushMapEditorServices(tools);
    setMapEditorServices(nullptr);
    pushMapEditorServices(tools);
    CHECK(mapEditorOffers(MapEditorServices::trafficMonitor));
    CHECK_FALSE(mapEditorOffers(MapEditorServices::upgrade));
    setMapEditorServices(nullptr);
}

TEST_CASE("map editor services registrar: one layer made, pushed once, let go on removal") {
    RefPtr<Bottom> bottom = new Bottom;
    setMapEditorServices(bottom);
    {
        MapEditorServicesRegistrar<Registered> registration;
        registration.push();
        Registered* first = registration.get();
        registration.push();
        CHECK(Registered::alive == 1);
        CHECK(registration.get() == first);
        CHECK(getMapEditorServices() == first);
        CHECK(first->getEarlier() == bottom.get());
        CHECK(mapEditorOffers(MapEditorServices::historyCharts));
        CHECK(mapEditorOffers(MapEditorServices::upgrade));

        registration.remove();
        CHECK(Registered::alive == 0);
        CHECK(registration.get() == nullptr);
        CHECK(getMapEditorServices() == bottom.get());
        CHECK_FALSE(mapEditorOffers(MapEditorServices::historyCharts));
        // Removing again, or before any push, changes nothing.
        registration.remove();
        CHECK(getMapEditorServices() == bottom.get());

        registration.push();
        CHECK(Registered::alive == 1);
        CHECK(mapEditorOffers(MapEditorServices::historyCharts));
        registration.remove();
    }
    CHECK(Registered::alive == 0);
    setMapEditorServices(nullptr);
}
