#pragma once
// Waits for several events: once armed, the join fires its own event each
// time every source added since its last firing has fired, and then starts
// again with no sources.

#include "base/event.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

class EventJoin : public Dependee {
public:
    EventJoin() : armed(false) {}
    // Unsubscribes from the sources still pending.
    ~EventJoin() override;

    // Waits for one firing of the source (null is ignored).
    void addSource(Dependee* source);
    // From now on, fires as soon as no source is pending (at once when
    // there is none).
    void arm();

    size_t pendingCount() const;

private:
    class Item : public RefCounted {
    public:
        Item(EventJoin* join, Dependee* source) : join(join), source(source), done(false) {}
        void onFired(IEvent*);

        EventJoin* join;
        RefPtr<Dependee> source;
        RefPtr<Subscription> subscription;
        bool done;
    };
    void check();

    vector<RefPtr<Item>> items;
    bool armed;
};

// A new join.
RefPtr<EventJoin> createEventJoin();
