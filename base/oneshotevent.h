#pragma once
// An event for something that happens once: listeners that come after it
// happened are told at once instead of waiting for ever.

#include "base/event.h"

class OneShotEvent : public Dependee {
public:
    OneShotEvent() : hasFired(false) {}

    // Before the trigger: added to the list. After it: called at once with
    // a null event and not kept.
    void addListener(const RefPtr<EventListener>& listener) override;
    void removeListener(EventListener* listener) override;

    // The first call fires every listener with a null event and lets go of
    // them all; later calls do nothing.
    void trigger();
    bool fired() const { return hasFired; }

private:
    bool hasFired;
};
