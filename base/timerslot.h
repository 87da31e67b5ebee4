#pragma once
// The one way an object keeps a timer of its own: a member that starts,
// restarts and stops it and tells whether it waits. The slot cancels its
// timer when it goes, so the owner's end cancels it without a line in a
// destructor (PuTTY's timer context, for one timer of one owner).
//   TimerSlot pollTimer;
//   pollTimer.start(pause, [this] { poll(); });

#include "base/function.h"
#include "base/timer.h"
#include "core/refptr.h"

#include <stdint.h>

#include <utility>

class TimerSlot {
public:
    TimerSlot() {}
    // Cancels the pending timer.
    ~TimerSlot() {}
    TimerSlot(const TimerSlot&) = delete;
    TimerSlot& operator=(const TimerSlot&) = delete;

    // Calls the callback once after the delay, in place of any pending
    // call. May be called from the slot's own callback.
    void start(uint32_t delay, function<void()> callback) { timer = new Timer(delay, std::move(callback)); }
    // The same on the given manager (tests, benchmarks).
    void start(TimerManager* manager, uint32_t delay, function<void()> callback) {
        timer = new Timer(manager, delay, std::move(callback));
    }
    // Cancels the pending call, if any.
    void stop() { timer = nullptr; }
    // A call is waiting (started, neither fired nor stopped).
    bool pending() const { return timer && timer->pending(); }

private:
    // The manager takes its own reference while the callback runs, so a
    // restart from inside the callback is safe.
    RefPtr<Timer> timer;
};
