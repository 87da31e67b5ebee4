#include "base/subscriptionlist.h"

SubscriptionList::~SubscriptionList() {
    clear();
}

void SubscriptionList::clear() {
    // Taken out first: releasing a subscription may run listener
    // destructors, which must not find the array half destroyed.
    vector<RefPtr<Subscription>> held;
    held.swap(subscriptions);
    for (RefPtr<Subscription>& subscription : held)
        subscription = nullptr;
}

RefPtr<Subscription> SubscriptionList::subscribe(Dependee* source, const RefPtr<EventListener>& listener) {
    RefPtr<Subscription> subscription = ::subscribe(source, listener);
    subscriptions.push_back(subscription);
    return subscription;
}

void SubscriptionList::keep(const RefPtr<Subscription>& subscription) {
    if (subscription)
        subscriptions.push_back(RefPtr<Subscription>(subscription));
}

RefPtr<SubscriptionList> createSubscriptionList() { return new SubscriptionList; }
