#pragma once
// The subscriptions of one owner (a window, a panel, a service), kept
// together so that everything is unsubscribed when the owner lets go of the
// list.

#include "base/event.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stddef.h>

class SubscriptionList : public RefCounted {
public:
    SubscriptionList() {}
    // Releases the subscriptions from first to last.
    ~SubscriptionList() override;
    // The same now; the list takes new ones after.
    void clear();

    // Subscribes the listener to the source and keeps the subscription at
    // the end of the list; answers it too, for a caller that ends it sooner.
    RefPtr<Subscription> subscribe(Dependee* source, const RefPtr<EventListener>& listener);

    // Subscribes the target's member, which names the event it takes
    // (listenerOf): the way an owner listens.
    template <class Target, class Owner, class Event>
    RefPtr<Subscription> subscribe(Dependee* source, Target* target, void (Owner::*member)(Event*)) {
        return subscribe(source, listenerOf(target, member));
    }

    // Keeps a subscription made elsewhere (a confirm batch's, a file
    // transfer's) at the end of the list; null is skipped.
    void keep(const RefPtr<Subscription>& subscription);

    size_t size() const { return subscriptions.size(); }

private:
    vector<RefPtr<Subscription>> subscriptions;
};

// A new, empty list.
RefPtr<SubscriptionList> createSubscriptionList();
