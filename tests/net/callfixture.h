#pragma once
// The process state that network calls run in, with a driven clock: the
// process globals (timer manager and message window), a recording alarm
// under the process's timer manager, and the network state.

#include "base/processglobals.h"
#include "base/timer.h"
#include "base/timerharness.h"
#include "net/call.h"

#include <algorithm>

struct CallFixture {
    // First, so that the timer manager starts on the driven clock.
    struct DrivenClock {
        ClockSource old;
        DrivenClock() : old((timer_harness::fakeNow = 1000, setTickSource(&timer_harness::fakeTick))) {}
        ~DrivenClock() { setTickSource(old); }
    } clock;
    ProcessGlobals globals;
    timer_harness::FakeAlarm* alarm;
    NetState* state;

    CallFixture() : alarm(new timer_harness::FakeAlarm), state(createNetState()) {
        getTimerManager()->setAlarm(alarm);
    }
    ~CallFixture() { destroyNetState(); }

    // The main loop's timer part: moves the clock on by `ms`, firing what
    // comes due on the way.
    void advance(uint64_t ms) {
        uint64_t until = timer_harness::fakeNow + ms;
        while (alarm->isSet && alarm->fireAt <= until) {
            timer_harness::fakeNow = std::max(timer_harness::fakeNow, alarm->fireAt);
            alarm->isSet = false;
            getTimerManager()->onTimer();
        }
        timer_harness::fakeNow = std::max(timer_harness::fakeNow, until);
    }
};
