// The down devices of each map, followed device by device: the joined names,
// which maps a change touches, and that a change away from every map's down
// set joins no text again.

#include "client/maps/mapdownindex.h"

#include "base/convertor.h"
#include "base/functionlistener.h"
#include "client/maps/mapdownconvertor.h"

#include "base/callbacklist.h"
#include "common/devicetypes.h"

#include <doctest/doctest.h>

#include <set>
#include <string>

namespace {

class Devices : public IEnum {
public:
    Devices() { CallbackList::create(callbacks); }

    BaseObject* get(uint32_t id) override {
        auto found = items.find(id);
        return found == items.end() ? nullptr : found->value.get();
    }
    BaseObject* next(BaseObject* item) override {
        auto at = items.begin();
        if (item) {
            at = items.find(item->id);
            if (at == items.end())
                return nullptr;
            ++at;
        }
        return at == items.end() ? nullptr : at->value.get();
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }

    void put(uint32_t id, const char* name, uint32_t status, vector<uint32_t> maps, bool announce = true) {
        RefPtr<Device> device = items.contains(id) ? items[id] : RefPtr<Device>(new Device());
        bool added = !items.contains(id);
        device->id = id;
        device->name = name;
        device->status = status;
        device->netMapIDs = maps;
        items[id] = device;
        if (announce)
            callbacks->emit(added ? ListChange::added : ListChange::changed, device.get());
    }
    void remove(uint32_t id) {
        RefPtr<Device> device = items[id];
        callbacks->emit(ListChange::removed, device.get());
        items.erase(id);
    }
    void reset() { callbacks->emit(ListChange::reset, nullptr); }

    map<uint32_t, RefPtr<Device>> items;

private:
    RefPtr<CallbackList> callbacks;
};

const uint32_t down = uint32_t(DeviceStatus::down);
const uint32_t up = 1;

std::string text(MapDownIndex& index, uint32_t mapId) { return index.downText(mapId).c_str(); }

}  // namespace

TEST_CASE("map down index: the down devices of each map, by name") {
    RefPtr<Devices> devices = new Devices();
    devices->put(1, "router", down, {10, 20});
    devices->put(2, "printer", up, {10});
    devices->put(3, "nas", down, {10, 10});
    devices->put(4, "alpha", down, {});
    RefPtr<MapDownIndex> index = new MapDownIndex(devices.get());
    CHECK(text(*index, 10) == "nas, router");
    CHECK(index->downCount(10) == 2);
    CHECK(text(*index, 20) == "router");
    CHECK(text(*index, 30) == "");

    std::set<uint32_t> touched;
    index->setListener([&touched](uint32_t mapId) { touched.insert(mapId); });
    SUBCASE("a device going down, up, moving, renamed and removed touches only its maps") {
        devices->put(2, "printer", down, {10});
        CHECK(touched == std::set<uint32_t>{10});
        CHECK(text(*index, 10) == "nas, printer, router");
        touched.clear();
        devices->put(1, "router", up, {10, 20});
        CHECK(touched == std::set<uint32_t>{10, 20});
        CHECK(text(*index, 20) == "");
        touched.clear();
        devices->put(3, "nas", down, {20});
        CHECK(touched == std::set<uint32_t>{10, 20});
        CHECK(text(*index, 10) == "printer");
        CHECK(text(*index, 20) == "nas");
        touched.clear();
        devices->put(3, "archive", down, {20});
        CHECK(touched == std::set<uint32_t>{20});
        CHECK(text(*index, 20) == "archive");
        touched.clear();
        devices->remove(2);
        CHECK(touched == std::set<uint32_t>{10});
        CHECK(text(*index, 10) == "");
    }
    SUBCASE("changes that leave every down set as it was touch nothing and join nothing") {
        CHECK(text(*index, 10) == "nas, router");
        uint64_t joins = index->joins();
        devices->put(2, "printer", up, {10, 20});  // up stays up
        devices->put(5, "switch", up, {10});
        devices->put(1, "router", down, {10, 20});  // the same again
        devices->remove(5);
        CHECK(touched.empty());
        CHECK(text(*index, 10) == "nas, router");
        CHECK(text(*index, 20) == "router");
        CHECK(index->joins() == joins);
    }
    SUBCASE("a reset reads every device again and tells the maps that lost theirs") {
        devices->put(1, "router", up, {10, 20}, false);
        devices->put(3, "nas", up, {10}, false);
        devices->put(6, "camera", down, {30}, false);
        devices->reset();
        CHECK(text(*index, 10) == "");
        CHECK(text(*index, 30) == "camera");
        CHECK(touched.count(10) == 1);
        CHECK(touched.count(20) == 1);
        CHECK(touched.count(30) == 1);
    }
}

TEST_CASE("map down index: equal names keep the order of their ids") {
    RefPtr<Devices> devices = new Devices();
    devices->put(9, "same", down, {1});
    devices->put(4, "same", down, {1});
    devices->put(7, "Other", down, {1});
    RefPtr<MapDownIndex> index = new MapDownIndex(devices.get());
    CHECK(text(*index, 1) == "Other, same, same");
    devices->put(9, "earlier", down, {1});
    CHECK(text(*index, 1) == "Other, earlier, same");
}

TEST_CASE("map down column: a map's id shown as its down devices; the table hears each change once") {
    RefPtr<Devices> devices = new Devices();
    devices->put(1, "router", down, {10});
    devices->put(2, "printer", up, {10, 20});
    RefPtr<MapDownIndex> index = new MapDownIndex(devices.get());
    RefPtr<Convertor> column = createMapDownConvertor(index.get());
    uint32_t mapId = 10;
    CHECK(std::string(column->toString(&mapId).c_str()) == "router");
    int fired = 0;
    RefPtr<EventListener> listener = new FunctionListener([&fired](IEvent*) { ++fired; });
    column->getDependee()->addListener(listener.get());
    devices->put(2, "printer", down, {10, 20});
    CHECK(fired == 2);  // maps 10 and 20
    CHECK(std::string(column->toString(&mapId).c_str()) == "printer, router");
    uint64_t joins = index->joins();
    devices->put(2, "printer", down, {10, 20});
    CHECK(fired == 2);
    CHECK(std::string(column->toString(&mapId).c_str()) == "printer, router");
    CHECK(index->joins() == joins);
}
