#pragma once
// A small enumeration that changes as a test says and announces it like an
// object map: 0 added, 1 changed, 2 removed (the object still in it), 4
// reset. Its items carry the kinds of members filters and mappers read.

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/object.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class TestItem : public BaseObject {
public:
    TestItem(uint32_t id, const string& name, uint32_t key = 0, vector<uint32_t> keys = vector<uint32_t>())
        : BaseObject(id, name), key(key), keys(keys) {}

    uint32_t key;
    vector<uint32_t> keys;
    string label;
};

template <class M>
size_t offsetIn(M TestItem::*member) {
    static TestItem probe(0, string());
    return size_t(reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe));
}

inline size_t keyOffset() {
    return offsetIn(&TestItem::key);
}
inline size_t keysOffset() {
    return offsetIn(&TestItem::keys);
}
inline size_t nameOffset() {
    return offsetIn<string>(&BaseObject::name);
}
inline size_t idOffset() {
    return offsetIn<uint32_t>(&BaseObject::id);
}

class MutableEnum : public IEnum {
public:
    MutableEnum() { CallbackList::create(callbacks); }

    BaseObject* get(uint32_t id) override {
        map<uint32_t, RefPtr<TestItem>>::iterator found = items.find(id);
        return found == items.end() ? nullptr : found->value.get();
    }
    BaseObject* next(BaseObject* item) override {
        map<uint32_t, RefPtr<TestItem>>::iterator at = items.begin();
        if (item) {
            at = items.find(item->getId());
            if (at == items.end())
                return nullptr;
            ++at;
        }
        return at == items.end() ? nullptr : at->value.get();
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }

    TestItem* add(TestItem* item) {
        items[item->id] = item;
        callbacks->emit(ListChange::added, item);
        return item;
    }
    // Lets the change happen, then announces it.
    template <class Change>
    void change(uint32_t id, Change change) {
        TestItem* item = static_cast<TestItem*>(get(id));
        change(*item);
        callbacks->emit(ListChange::changed, item);
    }
    void remove(uint32_t id) {
        RefPtr<TestItem> item = static_cast<TestItem*>(get(id));
        callbacks->emit(ListChange::removed, item.get());
        items.erase(id);
    }
    // Changes without telling item by item, then announces a reset.
    template <class Change>
    void resetWith(Change change) {
        change(items);
        callbacks->emit(ListChange::reset, nullptr);
    }

    map<uint32_t, RefPtr<TestItem>> items;

private:
    RefPtr<CallbackList> callbacks;
};
