// Speed of template expansion: the map draws the default device label and
// tooltip of the Server Configuration for every device on each refresh.
// 2,000 devices with ten services each (20,000); the goal is well under
// 100 ms a refresh, first refresh (indexes built) and later ones alike.
// Run from an optimised build: tools/bench template_bench.

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/formatstring.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/registertypes.h"
#include "common/templatecontext.h"
#include "common/templateobjectlookup.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>
#include <stdio.h>

#include <chrono>

namespace {

const uint32_t deviceCount = 2000;
const uint32_t servicesPerDevice = 10;
volatile size_t sink;

// Objects numbered 1 to n in order, with an O(1) next, like an object map.
class Numbered : public IEnum {
public:
    Numbered() { CallbackList::create(callbacks); }
    BaseObject* get(uint32_t id) override { return id >= 1 && id <= items.size() ? items[id - 1].get() : nullptr; }
    BaseObject* next(BaseObject* item) override {
        size_t at = item ? size_t(item->getId()) : 0;
        return at < items.size() ? items[at].get() : nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }
    template <class T>
    T* add(const string& name) {
        T* object = new T;
        object->id = uint32_t(items.size() + 1);
        object->name = name;
        items.push_back(RefPtr<BaseObject>(object));
        return object;
    }

    vector<RefPtr<BaseObject>> items;
    RefPtr<CallbackList> callbacks;
};

class Lookup : public TemplateObjectLookup {
public:
    BaseObject* find(ObjectInterface* type, uint32_t id) override {
        if (type == Device::descriptor())
            return devices->get(id);
        if (type == DeviceType::descriptor())
            return deviceTypes->get(id);
        return nullptr;
    }
    RefPtr<Numbered> devices, deviceTypes;
};

double milliseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    registerTypes();
    RefPtr<Config> config = new Config;
    RefPtr<Numbered> devices = new Numbered, deviceTypes = new Numbered, services = new Numbered,
                     probes = new Numbered, notes = new Numbered, netMaps = new Numbered;
    for (uint32_t index = 0; index < 20; ++index)
        deviceTypes->add<DeviceType>(formatString("type %u", index));
    for (uint32_t index = 0; index < 50; ++index)
        probes->add<Probe>(formatString("probe %u", index));
    for (uint32_t index = 0; index < deviceCount; ++index) {
        Device* device = devices->add<Device>(formatString("device %u", index));
        device->typeID = 1 + index % 20;
        device->addresses.push_back(0x0A000000u | index);
        const unsigned char mac[] = {0x00, 0x0C, 0x29, 0x00, uint8_t(index >> 8), uint8_t(index)};
        device->macs.assign(mac, mac + 6);
        for (uint32_t service = 0; service < servicesPerDevice; ++service) {
            Service* row = services->add<Service>(string());
            row->deviceID = device->id;
            row->probeID = 1 + (index + service) % 50;
            row->status = service == 0 && index % 3 == 0 ? 2 : 1;
        }
        if (index % 10 == 0)
            notes->add<Note>(formatString("note of device %u", index))->objID = device->id;
    }
    RefPtr<Lookup> lookup = new Lookup;
    lookup->devices = devices;
    lookup->deviceTypes = deviceTypes;

    TemplateSources sources;
    sources.config = config.get();
    sources.lookup = lookup.get();
    sources.devices = devices.get();
    sources.deviceTypes = deviceTypes.get();
    sources.services = services.get();
    sources.probes = probes.get();
    sources.notes = notes.get();
    sources.netMaps = netMaps.get();
    RefPtr<TemplateContext> context = new TemplateContext(sources);
    TemplateVariableSet* set = context->devices();

    printf("%u devices, %u services; label and tooltip of every device\n", deviceCount,
        deviceCount * servicesPerDevice);
    for (int refresh = 0; refresh < 5; ++refresh) {
        auto start = std::chrono::steady_clock::now();
        for (size_t index = 0; index < devices->items.size(); ++index) {
            BaseObject* device = devices->items[index].get();
            sink = sink + set->substitute(config->mapDeviceLabel, device).size();
            sink = sink + set->substitute(config->mapDeviceTooltip, device).size();
        }
        printf("refresh %d: %.2f ms (goal: under 100 ms)\n", refresh + 1, milliseconds(start));
    }
    printf("example label: %s\n", set->substitute(config->mapDeviceLabel, devices->items[0].get()).c_str());
    return 0;
}
