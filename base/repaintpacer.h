#pragma once
// The one point through which a window asks to be repainted when its
// content changes faster than anyone can see: a request starts a repaint
// at once when the last paint is at least the interval ago, otherwise one
// timer brings it at the end of the interval; requests meanwhile are
// absorbed. The window reports each paint (whatever caused it), so no two
// paints asked for here come closer than the interval. The tick counts
// whole milliseconds, so the wait is one tick longer than the interval:
// the real gap is then never shorter than it.

#include "base/function.h"
#include "base/timer.h"
#include "base/timerslot.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class RepaintPacer : public RefCounted {
public:
    // `invalidate` marks the window for repainting; on the process's timer
    // manager, or on the given one (tests).
    RepaintPacer(uint32_t interval, function<void()> invalidate, TimerManager* manager = nullptr);
    // Cancels a waiting repaint.
    ~RepaintPacer() override;

    void request();
    // Called as each paint begins.
    void painted();

    bool waiting() const { return timer.pending(); }
    uint32_t getInterval() const { return interval; }

private:
    void onTimer();

    uint32_t interval;
    function<void()> invalidate;
    TimerManager* manager;
    TimerSlot timer;
    bool paintedOnce = false;
    uint64_t lastPaint = 0;
};
