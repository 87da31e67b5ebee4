#pragma once
// The down devices of every network map, for the map list's "Down" column:
// the names of the devices whose "netMapIDs" hold the map and whose status
// is down (3), joined. The index follows the enumeration of the "Device"
// map one device at a time: a device's change touches only the maps it
// left or joined or whose down set it entered or left, and a map's text is
// joined again only when it is asked for after such a change.

#include "base/function.h"
#include "base/enum.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class Device;

class MapDownIndex : public RefCounted {
public:
    // The enumeration holds Device objects.
    explicit MapDownIndex(IEnum* devices);
    ~MapDownIndex() override;

    // The down devices' names of the map, by name, joined with ", ".
    const string& downText(uint32_t mapId);
    // The down devices of the map.
    size_t downCount(uint32_t mapId) const;
    // Called with each map whose down devices changed, after the change.
    void setListener(const function<void(uint32_t)>& listener) { changed = listener; }
    // Maps whose text was joined since the index was made (tests).
    uint64_t joins() const { return joinCount; }

private:
    struct DeviceEntry {
        string name;
        // The maps where the device counts as down (none unless down).
        vector<uint32_t> downIn;
    };
    struct MapEntry {
        // Down devices' ids, ascending.
        vector<uint32_t> devices;
        string text;
        bool stale = true;
    };

    void onChange(ListChange code, BaseObject* object);
    void update(Device* device);
    void forget(uint32_t deviceId);
    void rebuild();
    void join(uint32_t mapId, uint32_t deviceId);
    void leave(uint32_t mapId, uint32_t deviceId);
    void touch(uint32_t mapId);

    RefPtr<IEnum> devices;
    RefPtr<Subscription> connection;
    map<uint32_t, DeviceEntry> byDevice;
    map<uint32_t, MapEntry> byMap;
    function<void(uint32_t)> changed;
    uint64_t joinCount = 0;
};
