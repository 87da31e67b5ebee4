#include "client/maps/mapdownconvertor.h"

#include "base/convertor.h"
#include "base/event.h"
#include "client/maps/mapdownindex.h"

#include <string.h>

namespace {

class MapDownConvertor : public Convertor {
public:
    explicit MapDownConvertor(MapDownIndex* index) : index(index), changed(new Dependee) {
        RefPtr<Dependee> source = changed;
        index->setListener([source](uint32_t) { source->fire(); });
    }
    ~MapDownConvertor() override { index->setListener(function<void(uint32_t)>()); }

    string toString(const void* value) override {
        uint32_t mapId;
        memcpy(&mapId, value, sizeof mapId);
        return index->downText(mapId);
    }
    Dependee* getDependee() override { return changed.get(); }

private:
    RefPtr<MapDownIndex> index;
    RefPtr<Dependee> changed;
};

}  // namespace

RefPtr<Convertor> createMapDownConvertor(MapDownIndex* index) {
    return new MapDownConvertor(index);
}
