// Dependee: the firing walk and the erasing of entries removed meanwhile.
//
// Entries are never unlinked while a firing of their source is in progress,
// so the walk (and every outer walk of a nested firing) can always step on
// from the entry it stands on. Entries that go are first moved to a local
// list and dropped from there, so that a listener whose last reference goes
// (and whatever its destructor does) never sees a half-edited list.

#include "base/event.h"

#include "base/assert.h"

#include "core/platform/platform.h"

Dependee::Dependee() : infire(0) {}

Dependee::~Dependee() { listeners.clear(); }

void Dependee::addListener(const RefPtr<EventListener>& listener) {
    if (!listener)
        return;
    listeners.push_back(Entry{RefPtr<EventListener>(listener), false});
}

void Dependee::addListenerOnce(const RefPtr<EventListener>& listener) {
    if (!listener)
        return;
    // An entry removed during the current firing does not count: it is
    // about to be erased, and skipping the add would lose the listener.
    for (const Entry& entry : listeners) {
        if (entry.listener.get() == listener && !entry.removed)
            return;
    }
    addListener(listener);
}

void Dependee::removeListener(EventListener* listener) {
    list<Entry> gone;
    for (list<Entry>::iterator position = listeners.begin(); position != listeners.end();) {
        list<Entry>::iterator following = position;
        ++following;
        if (position->listener.get() == listener) {
            if (infire)
                position->removed = true;
            else
                gone.splice(gone.end(), position, following);
        }
        position = following;
    }
}

void Dependee::fire(IEvent* event) {
    RefPtr<Dependee> keep(this);
    ++infire;
    for (list<Entry>::iterator position = listeners.begin(); position != listeners.end(); ++position) {
        if (!position->removed)
            position->listener->onEvent(event);
    }
    if (--infire == 0)
        eraseRemoved();
}

void Dependee::clear() {
    // Clearing under a running walk would free the entry it stands on. When
    // a test hook lets the assertion return, the entries are only marked and
    // go when the firing ends.
    ASSERT(!infire);
    removeAll();
}

void Dependee::removeAll() {
    if (infire) {
        for (Entry& entry : listeners)
            entry.removed = true;
        return;
    }
    list<Entry> gone;
    gone.splice(gone.end(), listeners);
}

void Dependee::eraseRemoved() {
    list<Entry> gone;
    for (list<Entry>::iterator position = listeners.begin(); position != listeners.end();) {
        list<Entry>::iterator following = position;
        ++following;
        if (position->removed)
            gone.splice(gone.end(), position, following);
        position = following;
    }
}

EventSubscription::EventSubscription(Dependee* source, EventListener* listener)
    : eventSource(source), eventListener(listener) {
    if (!source)
        platform::fatal("subscribe: no source");
    eventSource->addListener(listener);
}

EventSubscription::~EventSubscription() {
    if (eventSource) {
        eventSource->removeListener(eventListener);
        eventSource = nullptr;
    }
    eventListener = nullptr;
}

RefPtr<EventSubscription> subscribe(Dependee* source, const RefPtr<EventListener>& listener) {
    return new EventSubscription(source, listener);
}
