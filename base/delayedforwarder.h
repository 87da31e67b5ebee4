#pragma once
// A listener that turns a burst of events into one delayed firing of its
// target: the first event starts a timer, events while it is pending are
// absorbed, and when it fires the target fires with a null event. Nothing
// happens while nobody listens to the target.

#include "base/event.h"
#include "base/timer.h"
#include "base/timerslot.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class DelayedForwarder : public Counted<EventListener> {
public:
    // On the process's timer manager, or on the given one (tests).
    DelayedForwarder(Dependee* target, uint32_t delay, TimerManager* manager = nullptr);
    // Cancels a pending timer.
    ~DelayedForwarder() override;

    void onEvent(IEvent* event) override;

    bool timerPending() const { return timer.pending(); }

private:
    void onTimer();

    RefPtr<Dependee> target;
    uint32_t delay;
    TimerSlot timer;
    TimerManager* manager;
};

// A new forwarder; the caller subscribes it to the source whose
// events are to be forwarded.
RefPtr<DelayedForwarder> createDelayedForwarder(Dependee* target, uint32_t delay);
