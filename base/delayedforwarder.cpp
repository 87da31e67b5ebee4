#include "base/delayedforwarder.h"

DelayedForwarder::DelayedForwarder(Dependee* target, uint32_t delay, TimerManager* manager)
    : target(target), delay(delay), manager(manager ? manager : getTimerManager()) {}

DelayedForwarder::~DelayedForwarder() {
    target = nullptr;
}

void DelayedForwarder::onEvent(IEvent*) {
    if (timer.pending() || !target || target->entryCount() == 0)
        return;
    timer.start(manager, delay, function<void()>(this, &DelayedForwarder::onTimer));
}

void DelayedForwarder::onTimer() {
    // The firing pass keeps the timer alive until this returns.
    timer.stop();
    // Firing may let the last reference to this forwarder go.
    RefPtr<Dependee> source = target;
    source->fire(nullptr);
}

RefPtr<DelayedForwarder> createDelayedForwarder(Dependee* target, uint32_t delay) {
    return new DelayedForwarder(target, delay);
}
