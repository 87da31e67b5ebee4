#include "common/namesbykey.h"

#include "base/callbacklist.h"
#include "base/object.h"

NamesByKey::NamesByKey(IEnum* rows, KeyOf keyOf) : rows(rows), keyOf(keyOf) {
    CallbackList::create(listeners);
    subscription = rows->subscribe([this](ListChange, BaseObject*) {
        stale = true;
        RefPtr<CallbackList> held = listeners;
        held->emit(ListChange::reset, nullptr);
    });
}

NamesByKey::~NamesByKey() {
    subscription = nullptr;
}

BaseObject* NamesByKey::get(uint32_t id) {
    build();
    auto found = byKey.find(id);
    return found == byKey.end() ? nullptr : items[found->value].get();
}

BaseObject* NamesByKey::next(BaseObject* item) {
    build();
    if (!item)
        return items.empty() ? nullptr : items[0].get();
    auto found = byKey.find(item->getId());
    if (found == byKey.end() || found->value + 1 >= items.size())
        return nullptr;
    return items[found->value + 1].get();
}

RefPtr<Subscription> NamesByKey::subscribe(const EnumCallback& callback) {
    return listeners->connect(callback);
}

void NamesByKey::build() {
    if (!stale)
        return;
    stale = false;
    items.clear();
    byKey.clear();
    for (BaseObject* row = rows->next(nullptr); row; row = rows->next(row)) {
        uint32_t key = keyOf(row);
        if (byKey.find(key) != byKey.end())
            continue;
        byKey[key] = items.size();
        items.push_back(new BaseObject(key, row->name));
    }
}
