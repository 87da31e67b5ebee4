#pragma once
// The subscriptions of one owner (a window, a panel, a service), kept
// together so that everything is unsubscribed when the owner lets go of the
// list.

#include "base/event.h"
#include "refcounted.h"
#include "refptr.h"
#include "vector.h"

#include <stddef.h>

class SubscriptionList : public RefCounted {
public:
    SubscriptionList() {}
    // Releases the subscriptions from first to last.
    ~SubscriptionList() override;

    // Subscribes the listener to the source and keeps the subscription at
    // the end of the list; answers it (borrowed).
    Subscription* subscribe(Dependee* source, EventListener* listener);

    size_t size() const { return subscriptions.size(); }

private:
    vector<RefPtr<Subscription>> subscriptions;
};

// A new, empty list with count 0.
SubscriptionList* createSubscriptionList();
