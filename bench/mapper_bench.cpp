// Speed of the mapper convertors over 20,000 objects. A table view draws
// the visible cells (about 50) on every repaint, and sorting a column asks
// for two texts per comparison. Walking the enumeration for every cell (the
// reference measured first) is fine for a repaint but makes sorting take
// minutes, hence the fast mapper's index; the multi mapper's table must
// follow a change notification in far less than a repaint.
// Run from an optimised build: tools/bench mapper_bench.

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/formatstring.h"
#include "base/object.h"
#include "base/textconvertors.h"
#include "common/mapperconvertors.h"
#include "common/objectfilter.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>
#include <stdio.h>

#include <chrono>

namespace {

const uint32_t objectCount = 20000;
const uint32_t keyCount = 2000;  // ten objects per key
volatile size_t sink;

class Service : public BaseObject {
public:
    Service(uint32_t id, uint32_t deviceId) : BaseObject(id, formatString("service %u", id)) {
        this->deviceId = deviceId;
    }
    uint32_t deviceId;
    vector<uint32_t> mapIds;
    size_t index = 0;
};

// Objects in id order with an O(1) next, like an object map.
class Services : public IEnum {
public:
    Services() { CallbackList::create(callbacks); }
    BaseObject* get(uint32_t id) override { return id >= 1 && id <= items.size() ? items[id - 1].get() : nullptr; }
    BaseObject* next(BaseObject* item) override {
        size_t at = item ? static_cast<Service*>(item)->index + 1 : 0;
        return at < items.size() ? items[at].get() : nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }
    void change(Service* item) { callbacks->emit(ListChange::changed, item); }

    vector<RefPtr<Service>> items;
    RefPtr<CallbackList> callbacks;
};

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t offsetOfDevice() {
    static Service probe(0, 0);
    return size_t(reinterpret_cast<char*>(&probe.deviceId) - reinterpret_cast<char*>(&probe));
}
size_t offsetOfMaps() {
    static Service probe(0, 0);
    return size_t(reinterpret_cast<char*>(&probe.mapIds) - reinterpret_cast<char*>(&probe));
}
size_t offsetOfName() {
    static Service probe(0, 0);
    return size_t(reinterpret_cast<char*>(&probe.name) - reinterpret_cast<char*>(&probe));
}

// Seconds per toString, over `cells` keys.
double perCell(Convertor* mapper, uint32_t cells) {
    auto start = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < cells; ++i) {
        uint32_t key = (i * 7919) % keyCount;
        sink = sink + mapper->toString(&key).size();
    }
    return seconds(start) / cells;
}

}  // namespace

int main() {
    RefPtr<Services> services = new Services;
    for (uint32_t i = 0; i < objectCount; ++i) {
        Service* service = new Service(i + 1, i % keyCount);
        service->mapIds.push_back(i % keyCount);
        service->mapIds.push_back((i + 1) % keyCount);
        service->index = i;
        services->items.push_back(service);
    }
    printf("%u objects, %u keys\n", objectCount, keyCount);

    // The walk a mapper without an index does for every cell: the shared
    // filter "device equals the id" tested on every object.
    FilterCaches caches;
    setFilterCaches(&caches);
    auto walkStart = std::chrono::steady_clock::now();
    const uint32_t walks = 200;
    for (uint32_t i = 0; i < walks; ++i) {
        RefPtr<ObjectFilter> filter = fieldEqualsFilter(offsetOfDevice(), (i * 7919) % keyCount);
        for (BaseObject* object = services->next(nullptr); object; object = services->next(object))
            if (filter->matches(object))
                sink = sink + object->name.size();
    }
    double walk = seconds(walkStart) / walks;
    setFilterCaches(nullptr);
    printf("walk per cell: %.3f ms; 50 cells %.1f ms; sorting a column of %u (about %u comparisons, two texts "
           "each) %.0f s\n",
           walk * 1e3, walk * 50e3, objectCount, 15 * objectCount, walk * 2 * 15 * objectCount);

    for (int keyIsList = 0; keyIsList < 2; ++keyIsList) {
        RefPtr<Convertor> fast =
            createFastMapperConvertor(nullptr, services.get(), keyIsList ? offsetOfMaps() : offsetOfDevice(),
                                      offsetOfName(), createTextConvertor(), MapperArgs().keyIsList(keyIsList != 0));
        double first = perCell(fast.get(), 1);
        double cell = perCell(fast.get(), 20000);
        services->change(services->items[0].get());
        double afterChange = perCell(fast.get(), 1);
        printf("fast mapper (%s): first cell %.2f ms (index), then %.2f us per cell; a column of %u cells %.1f ms; "
               "sorting it about %.2f s; first cell after a change %.2f ms\n",
               keyIsList ? "key list" : "key", first * 1e3, cell * 1e6, objectCount, cell * objectCount * 1e3,
               cell * 2 * 15 * objectCount, afterChange * 1e3);
    }

    auto start = std::chrono::steady_clock::now();
    RefPtr<Convertor> multi = createMultiMapperConvertor(nullptr, services.get(), offsetOfMaps(), offsetOfName(),
                                                         createTextConvertor(), MapperArgs().keyIsList());
    double build = seconds(start);
    double cell = perCell(multi.get(), 20000);
    start = std::chrono::steady_clock::now();
    const uint32_t changes = 20000;
    for (uint32_t i = 0; i < changes; ++i) {
        Service* service = services->items[(i * 7919) % objectCount].get();
        service->mapIds[0] = (service->mapIds[0] + 1) % keyCount;
        services->change(service);
    }
    double change = seconds(start) / changes;
    printf("multi mapper: table of %u objects built in %.1f ms; %.2f us per cell; a column of %u cells %.1f ms; "
           "%.2f us per change\n",
           objectCount, build * 1e3, cell * 1e6, objectCount, cell * objectCount * 1e3, change * 1e6);
    return 0;
}
