#pragma once
// The choice list of another type's objects by name (the device type of a
// device, the profile of a probe): one item (id, name) per distinct id found
// in a source enumeration, read at two byte offsets inside its objects (a
// u32 id and a string name). It follows the source's changes and passes
// them on to its own subscribers with the codes of the maps (0 added,
// 1 changed, 2 removed, 4 reset).
//
// Instances are shared: every request with the same source and offsets gets
// the same enumeration while somebody holds it; the last release deletes it.

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/object.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class OtherIdEnum : public ForwardingEnum {
public:
    // The shared enumeration for the key, made and filled on first request.
    static RefPtr<OtherIdEnum> get(IEnum* source, uint32_t idOffset, uint32_t nameOffset);

    BaseObject* get(uint32_t id) override;
    // Ascending id.
    BaseObject* next(BaseObject* item) override;
    uint32_t getParentId(BaseObject* item) override;
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override;

    // The number of source objects that carry the id; 0 when there is none.
    int useCount(uint32_t id);
    size_t size() const { return items.size(); }

    void retain() override;
    void release() override;

    void onSourceChange(ListChange code, BaseObject* object);

private:
    class Item : public BaseObject {
    public:
        Item(uint32_t id, const string& name) : BaseObject(id, name), uses(1) {}
        int uses;
    };

    OtherIdEnum(IEnum* source, uint32_t idOffset, uint32_t nameOffset);
    ~OtherIdEnum() override;

    uint32_t idOf(BaseObject* object) const;
    const string& nameOf(BaseObject* object) const;
    void add(BaseObject* object, bool notifying);
    void change(BaseObject* object);
    void remove(BaseObject* object);
    void rebuild();

    uint32_t idOffset;
    uint32_t nameOffset;
    RefPtr<CallbackList> listeners;
    RefPtr<Subscription> sourceSubscription;
    map<uint32_t, RefPtr<Item>> items;
};
