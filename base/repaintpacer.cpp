#include "base/repaintpacer.h"

RepaintPacer::RepaintPacer(uint32_t interval, function<void()> invalidate, TimerManager* manager)
    : interval(interval), invalidate(invalidate), manager(manager ? manager : getTimerManager()) {}

RepaintPacer::~RepaintPacer() {}

void RepaintPacer::request() {
    if (timer.pending())
        return;
    uint64_t now = manager ? manager->now() : 0;
    uint64_t due = lastPaint + interval + 1;
    if (!paintedOnce || !manager || now >= due) {
        invalidate();
        return;
    }
    timer.start(manager, uint32_t(due - now), function<void()>(this, &RepaintPacer::onTimer));
}

void RepaintPacer::painted() {
    paintedOnce = true;
    lastPaint = manager ? manager->now() : 0;
}

void RepaintPacer::onTimer() {
    // The firing pass keeps the timer alive until this returns.
    timer.stop();
    // Invalidating may let the last reference to this pacer go.
    RefPtr<RepaintPacer> hold(this);
    // A paint meanwhile (the window was uncovered) starts the wait again.
    request();
}
