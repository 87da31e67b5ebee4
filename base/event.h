#pragma once
// Event sources and subscriptions. A Dependee calls its listeners, in the
// order they were added, each time it fires; an EventSubscription keeps one
// listener on one source for exactly its own lifetime. Firing is safe
// against listeners that fire the source again, add or remove listeners
// (themselves included) or drop the last outside reference to the source.

#include "base/membercallback.h"
#include "base/subscription.h"
#include "core/list.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

// The base of the objects that carry data to listeners. Events are not
// counted: the code that fires builds one on the stack, and listeners must
// not keep it. Most sources fire with no event at all (null).
class IEvent {
public:
    virtual ~IEvent() {}
};

class EventListener : public IBase {
public:
    // The event may be null.
    virtual void onEvent(IEvent* event) = 0;
};

// A MemberCallback that listens calls a member taking a pointer to the
// event class it expects, e.g. void TimerManager::onTimer(IMsgEvent*).
template <>
struct CallbackOperation<EventListener> {
    template <class Callback>
    class Implementation : public Counted<EventListener> {
    public:
        void onEvent(IEvent* event) override { static_cast<Callback*>(this)->forward(event); }
    };
};

class Dependee : public RefCounted {
public:
    Dependee();
    // Drops every listener still in the list.
    ~Dependee() override;

    // Appends the listener (taking a reference); a listener added twice is
    // called twice. Added during a firing, it is called in that firing.
    virtual void addListener(const RefPtr<EventListener>& listener);
    // Every entry of the listener goes. During a firing of this source the
    // entries are only marked, are no longer called, and are erased once no
    // firing of this source is in progress.
    virtual void removeListener(EventListener* listener);

    // Like addListener, unless the listener is already in the list and not
    // removed.
    void addListenerOnce(const RefPtr<EventListener>& listener);
    // Calls every listener with the event (which may be null). The source
    // must be held by a RefPtr: firing takes and drops a reference.
    void fire(IEvent* event = nullptr);
    // Erases every entry; not allowed while this source is firing.
    void clear();

    // Entries in the list, removed ones not yet erased included.
    size_t entryCount() const { return listeners.size(); }
    bool firing() const { return infire != 0; }

protected:
    // Erases every entry, or marks them all when this source is firing.
    void removeAll();

private:
    struct Entry {
        RefPtr<EventListener> listener;
        bool removed;
    };
    void eraseRemoved();

    list<Entry> listeners;
    int32_t infire;
};

// Keeps a listener on a source while it lives.
class EventSubscription : public Subscription {
public:
    EventSubscription(Dependee* source, EventListener* listener);
    ~EventSubscription() override;

    Dependee* source() const { return eventSource; }
    EventListener* listener() const { return eventListener; }

private:
    RefPtr<Dependee> eventSource;
    RefPtr<EventListener> eventListener;
};

// A listener that calls the target's member with the event, cast back to the
// class the member names (IEvent when the source fires none). This is the one
// place an event is cast back: a listener names the event it takes instead of
// casting inside.
//   subscriptions->subscribe(table->getContextMenuEvent(), this, &DeviceList::onMenu);
//   void DeviceList::onMenu(MenuEvent* event);
template <class Target, class Owner, class Event>
RefPtr<EventListener> listenerOf(Target* target, void (Owner::*member)(Event*)) {
    static_assert(std::is_base_of<IEvent, Event>::value, "a listener takes IEvent or a class derived from it");
    return RefPtr<EventListener>(createMemberCallback<EventListener>(target, member));
}

// A new subscription that has added the listener to the source; releasing
// its last reference removes the listener again. The source must not be
// null.
[[nodiscard]] RefPtr<EventSubscription> subscribe(Dependee* source, const RefPtr<EventListener>& listener);

// Subscribes the target's member (see listenerOf).
template <class Target, class Owner, class Event>
[[nodiscard]] RefPtr<EventSubscription> subscribe(Dependee* source, Target* target, void (Owner::*member)(Event*)) {
    return subscribe(source, listenerOf(target, member));
}
