#include "base/pacedidlework.h"

#include "base/clock.h"
#include "base/idlework.h"

PacedIdleWork::PacedIdleWork(uint32_t pauseMillis, const function<bool()>& slice)
    : pause(pauseMillis), slice(slice), work(new IdleWork([this] { return runSlice(); })) {}

PacedIdleWork::~PacedIdleWork() {
    work->stop();
}

void PacedIdleWork::feed() {
    if (pending())
        return;
    uint32_t since = getTickMillis() - lastStart;
    if (!begun || since >= pause) {
        work->start();
        return;
    }
    next.start(pause - since, [this] {
        work->start();
    });
}

void PacedIdleWork::now() {
    next.stop();
    work->start();
}

void PacedIdleWork::stop() {
    work->stop();
    next.stop();
    begun = false;
    running = false;
}

void PacedIdleWork::holdOff(uint32_t millis) {
    stop();
    begun = true;
    lastStart = getTickMillis() + (millis < pause ? millis : pause) - pause;
}

bool PacedIdleWork::pending() const {
    return work->started() || next.pending();
}

bool PacedIdleWork::runSlice() {
    if (!running) {
        running = true;
        begun = true;
        lastStart = getTickMillis();
    }
    RefPtr<PacedIdleWork> hold(this);
    bool more = slice();
    if (!more)
        running = false;
    return more;
}
