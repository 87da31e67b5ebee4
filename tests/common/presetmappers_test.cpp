// The preset mappers over real model types: notes of an object, services of
// a device in a status by probe name, devices of a map in a status.

#include "base/convertor.h"
#include "base/enum.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/presetmappers.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// A constant enumeration of model objects, in id order.
class Objects : public IEnum {
public:
    BaseObject* get(uint32_t id) override {
        map<uint32_t, RefPtr<BaseObject>>::iterator found = items.find(id);
        return found == items.end() ? nullptr : found->value.get();
    }
    BaseObject* next(BaseObject* item) override {
        map<uint32_t, RefPtr<BaseObject>>::iterator at = item ? items.find(item->getId()) : items.begin();
        if (item && at != items.end())
            ++at;
        return at == items.end() ? nullptr : at->value.get();
    }
    RefPtr<Subscription> subscribe(const EnumCallback&) override { return nullptr; }

    template <class T>
    T* add(uint32_t id, const char* name) {
        T* object = new T;
        object->id = id;
        object->name = name;
        items[id] = object;
        return object;
    }

    map<uint32_t, RefPtr<BaseObject>> items;
};

}  // namespace

TEST_CASE("notes of an object show one line each") {
    RefPtr<Objects> notes = new Objects;
    notes->add<Note>(1, "first\r\nline")->objID = 7;
    notes->add<Note>(2, "other")->objID = 8;
    notes->add<Note>(3, "second")->objID = 7;
    RefPtr<Convertor> single = createNotesConvertor(notes.get(), false);
    RefPtr<Convertor> multi = createNotesConvertor(notes.get(), true);
    uint32_t object = 7;
    CHECK(text(single->toString(&object)).find("\r\n") == std::string::npos);
    CHECK(text(multi->toString(&object)).find("second") != std::string::npos);
    CHECK(text(multi->toString(&object)).find("\r\nsecond") != std::string::npos);
}

TEST_CASE("services and devices by status") {
    RefPtr<Objects> devices = new Objects;
    RefPtr<Objects> services = new Objects;
    RefPtr<Objects> probes = new Objects;
    probes->add<Probe>(100, "ping");
    probes->add<Probe>(101, "http");
    Service* ping = services->add<Service>(1, "s1");
    ping->deviceID = 5, ping->probeID = 100, ping->status = 2;
    Service* http = services->add<Service>(2, "s2");
    http->deviceID = 5, http->probeID = 101, http->status = 3;
    Service* elsewhere = services->add<Service>(3, "s3");
    elsewhere->deviceID = 6, elsewhere->probeID = 101, elsewhere->status = 2;
    RefPtr<Convertor> down = createServicesByStatusConvertor(devices.get(), services.get(), probes.get(), 2);
    uint32_t device = 5;
    CHECK(text(down->toString(&device)) == "ping");

    RefPtr<Objects> maps = new Objects;
    Device* router = devices->add<Device>(5, "router");
    router->status = 2, router->netMapIDs = vector<uint32_t>{40, 41};
    Device* sw = devices->add<Device>(6, "switch");
    sw->status = 2, sw->netMapIDs = vector<uint32_t>{41};
    Device* up = devices->add<Device>(7, "up");
    up->status = 1, up->netMapIDs = vector<uint32_t>{41};
    RefPtr<Convertor> onMap = createDevicesByStatusConvertor(maps.get(), devices.get(), 2);
    uint32_t map = 41;
    CHECK(text(onMap->toString(&map)) == "router, switch");
    map = 40;
    CHECK(text(onMap->toString(&map)) == "router");
}
