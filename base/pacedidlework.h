#pragma once
// `PacedIdleWork`: idle work fed in bursts (a walk hands over its replies
// every few ms) whose runs begin at most once a pause while the bursts
// come, since each run ends in a repaint that costs more than the work
// itself. The first burst after a stop begins at once (after `holdOff`,
// once its time has passed), and so does `now` (nothing more comes to wait
// for). A run is the idle slices from its
// start until a slice answers that nothing is left.
//   builds = new PacedIdleWork(100, [this] { return buildSlice(); });
//   builds->feed();   // on every burst

#include "base/function.h"
#include "base/timerslot.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class IdleWork;

class PacedIdleWork : public RefCounted {
public:
    PacedIdleWork(uint32_t pauseMillis, const function<bool()>& slice);
    ~PacedIdleWork() override;

    // More to do: a run begins at the loop's next idle turn, or a pause
    // after the last run began.
    void feed();
    // A run begins at the loop's next idle turn, pause or not.
    void now();
    // No run and none waiting; the next feed begins at once.
    void stop();
    // As stop, but the next feed begins no sooner than `millis` (at most
    // the pause) from now, as if a run had begun then: a fast job's bursts
    // all come within it and make one run.
    void holdOff(uint32_t millis);
    // Running, or waiting for its pause.
    bool pending() const;

private:
    bool runSlice();

    uint32_t pause;
    function<bool()> slice;
    RefPtr<IdleWork> work;
    TimerSlot next;
    // When the last run began, if one began since the last stop.
    uint32_t lastStart = 0;
    bool begun = false;
    bool running = false;
};
