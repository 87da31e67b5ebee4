#pragma once
// The handle of a subscription, of whatever kind: a listener on an event
// source (base/event.h), a function connected to a list's changes
// (base/callbacklist.h), an enumeration's subscription. The subscription
// lasts exactly as long as the handle: releasing its last reference ends it.

#include "core/refcounted.h"

class Subscription : public RefCounted {
public:
    ~Subscription() override {}

protected:
    Subscription() {}
};
