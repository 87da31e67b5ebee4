#include "base/oneshotevent.h"

#include "core/refptr.h"

void OneShotEvent::addListener(const RefPtr<EventListener>& listener) {
    if (!listener)
        return;
    if (hasFired) {
        RefPtr<EventListener> keep(listener);
        listener->onEvent(nullptr);
        return;
    }
    Dependee::addListener(listener);
}

void OneShotEvent::removeListener(EventListener* listener) { Dependee::removeListener(listener); }

void OneShotEvent::trigger() {
    if (hasFired)
        return;
    hasFired = true;
    RefPtr<OneShotEvent> keep(this);
    fire(nullptr);
    removeAll();
}
