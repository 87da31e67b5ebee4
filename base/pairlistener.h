#pragma once
// Two member functions of an owner subscribed to the two events that one
// object hands out (say, "changed" and "removed"), as one thing that the
// owner keeps and drops.

#include "base/event.h"
#include "base/membercallback.h"
#include "core/refcounted.h"
#include "core/refptr.h"

class PairListener : public RefCounted {
public:
    // A null source is not subscribed to.
    PairListener(Dependee* firstSource, EventListener* firstListener, Dependee* secondSource,
                 EventListener* secondListener);
    // Drops both subscriptions.
    ~PairListener() override;

    // A new pair that calls owner->onFirst for the event that
    // (source->*firstEvent)() answers and owner->onSecond for the one of
    // (source->*secondEvent)().
    template <class Owner, class FirstMember, class SecondMember, class Source, class FirstEvent, class SecondEvent>
    static RefPtr<PairListener> create(Owner* owner, FirstMember onFirst, SecondMember onSecond, Source* source,
                                FirstEvent firstEvent, SecondEvent secondEvent) {
        RefPtr<EventListener> firstListener = createMemberCallback<EventListener>(owner, onFirst);
        RefPtr<EventListener> secondListener = createMemberCallback<EventListener>(owner, onSecond);
        return new PairListener((source->*firstEvent)(), firstListener, (source->*secondEvent)(), secondListener);
    }

private:
    RefPtr<Subscription> first;
    RefPtr<Subscription> second;
};
