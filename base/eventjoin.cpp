#include "base/eventjoin.h"

#include "base/membercallback.h"

EventJoin::~EventJoin() {
    vector<RefPtr<Item>> held;
    held.swap(items);
}

void EventJoin::addSource(Dependee* source) {
    if (!source)
        return;
    RefPtr<Item> item(new Item(this, source));
    // In the list before subscribing: a source that has already happened (a
    // fired OneShotEvent) calls the item during the subscribe.
    items.push_back(item);
    RefPtr<Subscription> subscription(subscribe(source, createMemberCallback<EventListener>(item.get(), &Item::onFired)));
    item->subscription = subscription;
}

void EventJoin::arm() {
    armed = true;
    check();
}

size_t EventJoin::pendingCount() const {
    size_t count = 0;
    for (const RefPtr<Item>& item : items) {
        if (!item->done)
            ++count;
    }
    return count;
}

void EventJoin::Item::onFired(IEvent*) {
    done = true;
    // May release this item; nothing of it is touched afterwards.
    join->check();
}

void EventJoin::check() {
    if (!armed)
        return;
    for (const RefPtr<Item>& item : items) {
        if (!item->done)
            return;
    }
    {
        // Released before the firing, so listeners may add new sources.
        vector<RefPtr<Item>> finished;
        finished.swap(items);
    }
    fire(nullptr);
}

RefPtr<EventJoin> createEventJoin() { return new EventJoin; }
