// The timer queue over a driven tick and a recording alarm: order of firing,
// cancelling (also from inside callbacks), timers made in callbacks, the
// 32-bit wrap, delays beyond 2^31 ms, nested loops inside a callback, and a
// random run against the rule that every timer fires at its due time, in
// (due time, order added) order.

#include "base/assert.h"
#include "base/timer.h"

#include "base/clock.h"
#include "base/timerslot.h"
#include "base/log.h"
#include "core/platform/platform.h"
#include "core/text.h"

#include "base/log_capture.h"
#include "base/timerharness.h"
#include "fatalrecord.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace timer_harness;

namespace {

// Collects what the callbacks saw: name and time of each firing.
struct Journal {
    std::vector<std::string> names;
    std::vector<uint64_t> times;
    void note(const char* name) {
        names.push_back(name);
        times.push_back(fakeNow);
    }
};

}  // namespace

TEST_CASE("Timers fire at their due time, in due order, equal due times in the order added") {
    Harness h;
    Journal journal;
    RefPtr<Timer> a = h.start(30, [&] { journal.note("a"); });
    RefPtr<Timer> b = h.start(10, [&] { journal.note("b"); });
    RefPtr<Timer> c = h.start(10, [&] { journal.note("c"); });
    RefPtr<Timer> d = h.start(10, [&] { journal.note("d"); });
    RefPtr<Timer> e = h.start(20, [&] { journal.note("e"); });
    CHECK(h.manager.pendingCount() == 5);
    h.advance(9);
    CHECK(journal.names.empty());
    h.advance(100);
    CHECK(journal.names == std::vector<std::string>{"b", "c", "d", "e", "a"});
    CHECK(journal.times == std::vector<uint64_t>{1010, 1010, 1010, 1020, 1030});
    CHECK(h.manager.pendingCount() == 0);
    CHECK_FALSE(a->pending());
    // Nothing pending: the platform timer is cancelled, not left repeating.
    CHECK_FALSE(h.alarm->isSet);
}

TEST_CASE("A cancelled timer never fires; cancelling from a callback stops a timer of the same pass") {
    Harness h;
    Journal journal;
    RefPtr<Timer> later;
    RefPtr<Timer> sameTime;
    RefPtr<Timer> first = h.start(10, [&] {
        journal.note("first");
        sameTime = nullptr;
    });
    sameTime = h.start(10, [&] { journal.note("sameTime"); });
    RefPtr<Timer> cancelled = h.start(15, [&] { journal.note("cancelled"); });
    later = h.start(20, [&] { journal.note("later"); });
    h.advance(12);
    cancelled = nullptr;
    CHECK(h.manager.pendingCount() == 1);
    h.advance(100);
    CHECK(journal.names == std::vector<std::string>{"first", "later"});
}

TEST_CASE("A callback that drops the last reference to its own timer completes first") {
    Harness h;
    RefPtr<Timer> self;
    int calls = 0;
    std::string seen;
    std::string text = "still here";
    self = h.start(5, [&self, &calls, &seen, text] {
        self = nullptr;
        // The captures live in the timer: still valid until the call returns.
        seen = text;
        ++calls;
    });
    h.advance(10);
    CHECK(calls == 1);
    CHECK(seen == "still here");
    CHECK(self.get() == nullptr);
}

TEST_CASE("A fired timer lets go of its callback: an owner its own slot's callback holds goes once it fired") {
    struct KeptByItsTimer : RefCounted {
        explicit KeptByItsTimer(bool* gone) : gone(gone) {}
        ~KeptByItsTimer() override { *gone = true; }
        TimerSlot slot;
        bool* gone;
    };
    Harness h;
    bool gone = false;
    int calls = 0;
    {
        RefPtr<KeptByItsTimer> owner = new KeptByItsTimer(&gone);
        owner->slot.start(&h.manager, 5, [owner, &calls] { ++calls; });
    }
    CHECK_FALSE(gone);
    h.advance(10);
    CHECK(calls == 1);
    CHECK(gone);
}

TEST_CASE("A zero-delay timer made in a callback fires in the next pass, after the callback returns") {
    Harness h;
    Journal journal;
    RefPtr<Timer> made;
    bool inFirst = false;
    bool madeRanInsideFirst = false;
    RefPtr<Timer> first = h.start(5, [&] {
        inFirst = true;
        made = h.start(0, [&] {
            madeRanInsideFirst = inFirst;
            journal.note("made");
        });
        journal.note("first");
        inFirst = false;
    });
    h.advance(5);
    CHECK(journal.names == std::vector<std::string>{"first", "made"});
    CHECK_FALSE(madeRanInsideFirst);
    CHECK(journal.times == std::vector<uint64_t>{1005, 1005});
    CHECK(h.passes == 2);
}

TEST_CASE("A chain of zero-delay timers gives the loop back between links") {
    Harness h;
    RefPtr<Timer> link;
    int links = 0;
    function<void()> next = [&] {
        if (++links < 50)
            link = h.start(0, next);
    };
    link = h.start(0, next);
    h.advance(0);
    CHECK(links == 50);
    // One link per pass: the main loop saw its other work 50 times.
    CHECK(h.passes == 50);
}

TEST_CASE("Only a new earliest timer moves the alarm") {
    Harness h;
    RefPtr<Timer> a = h.start(100, [] {});
    CHECK(h.alarm->sets == 1);
    CHECK(h.alarm->fireAt == 1100);
    RefPtr<Timer> b = h.start(200, [] {});
    RefPtr<Timer> c = h.start(100, [] {});
    CHECK(h.alarm->sets == 1);
    RefPtr<Timer> d = h.start(50, [] {});
    CHECK(h.alarm->sets == 2);
    CHECK(h.alarm->fireAt == 1050);
    // Cancelling does not touch the alarm: the next pass finds nothing due
    // and sets it for the earliest left.
    d = nullptr;
    CHECK(h.alarm->sets == 2);
    h.advance(60);
    CHECK(h.alarm->isSet);
    CHECK(h.alarm->fireAt == 1100);
}

TEST_CASE("Timers keep their order across the 32-bit wrap of the tick") {
    Harness h(0xFFFFFF00u);
    Journal journal;
    RefPtr<Timer> afterWrap = h.start(0x200, [&] { journal.note("afterWrap"); });
    RefPtr<Timer> atWrap = h.start(0x100, [&] { journal.note("atWrap"); });
    RefPtr<Timer> beforeWrap = h.start(0x80, [&] { journal.note("beforeWrap"); });
    h.advance(0x7F);
    CHECK(journal.names.empty());
    h.advance(0x1000);
    CHECK(journal.names == std::vector<std::string>{"beforeWrap", "atWrap", "afterWrap"});
    CHECK(journal.times == std::vector<uint64_t>{0xFFFFFF80u, 0x100000000u, 0x100000100u});
}

TEST_CASE("Delays beyond 2^31 ms never fire early") {
    for (uint32_t delay : {0x80000000u, 0x80000001u, 0xC0000000u, 0xFFFFFFFFu}) {
        CAPTURE(delay);
        LogCapture log(debugLog());
        Harness h(0xF0000000u);
        bool fired = false;
        RefPtr<Timer> farTimer = h.start(delay, [&] { fired = true; });
        RefPtr<Timer> nearTimer = h.start(1000, [] {});
        h.advance(uint64_t(delay) - 1);
        CHECK_FALSE(fired);
        CHECK(farTimer->pending());
        h.advance(1);
        CHECK(fired);
        // The platform timer is never asked to wait longer than it can.
        CHECK(h.alarm->longestAsked <= TimerAlarm::longestDelay);
    }
}

TEST_CASE("A delay above 2,000,000,000 ms is logged and still pending") {
    Harness h;
    LogCapture log(debugLog());
    RefPtr<Timer> farTimer = h.start(2000000001u, [] {});
    RefPtr<Timer> nearTimer = h.start(2000000000u, [] {});
    CHECK(log.text() == "TIMER: adding timer very far in future 2000000001\n");
    CHECK(farTimer->pending());
    CHECK(h.manager.pendingCount() == 2);
}

TEST_CASE("A nested loop inside a callback still runs the other timers") {
    Harness h;
    Journal journal;
    RefPtr<Timer> inner;
    RefPtr<Timer> outer = h.start(10, [&] {
        journal.note("outer begins");
        // A modal loop: the alarm must be set for what is left.
        CHECK(h.alarm->isSet);
        h.runUntil(1025);
        journal.note("outer ends");
    });
    inner = h.start(20, [&] { journal.note("inner"); });
    RefPtr<Timer> after = h.start(40, [&] { journal.note("after"); });
    h.advance(100);
    CHECK(journal.names == std::vector<std::string>{"outer begins", "inner", "outer ends", "after"});
    CHECK(journal.times == std::vector<uint64_t>{1010, 1020, 1025, 1040});
}

TEST_CASE("A platform timer that cannot be set is fatal") {
    Harness h;
    AssertHook old = setAssertHook(&recordFatal);
    lastFatal.clear();
    h.alarm->refuse = true;
    RefPtr<Timer> t = h.start(10, [] {});
    setAssertHook(old);
    CHECK(lastFatal.find("ASSERT SetTimer(handle, 0, timeout, NULL) failed in ") != std::string::npos);
}

TEST_CASE("A timer outlives a destroyed manager without firing") {
    ClockSource oldSource = setTickSource(&fakeTick);
    RefPtr<Timer> t;
    {
        TimerManager manager(new FakeAlarm);
        t = new Timer(&manager, 10, [] { FAIL("fired"); });
        CHECK(t->pending());
    }
    CHECK_FALSE(t->pending());
    t = nullptr;
    setTickSource(oldSource);
}

TEST_CASE("Random runs: every timer fires once, exactly at its due time, in (due, added) order") {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        CAPTURE(seed);
        LogCapture log(debugLog());
        std::mt19937 random(seed);
        uint64_t start = seed % 2 ? 0xFFFF0000u + random() % 0x10000 : random();
        Harness h(start);
        h.alarm->repeating = seed % 3 == 0;

        struct Record {
            uint64_t due;
            uint64_t order;
            bool cancelled = false;
            int fired = 0;
            uint64_t firedAt = 0;
        };
        std::vector<Record> records;
        std::map<size_t, RefPtr<Timer>> live;
        std::vector<size_t> firingOrder;
        uint64_t order = 0;

        auto randomDelay = [&]() -> uint32_t {
            switch (random() % 6) {
            case 0: return 0;
            case 1: return random() % 5;
            case 2: return random() % 1000;
            case 3: return random() % 100000;
            case 4: return 0x7FFFFF00u + random() % 0x200;
            default: return random();
            }
        };
        std::function<void(uint32_t)> add = [&](uint32_t delay) {
            size_t index = records.size();
            records.push_back(Record{fakeNow + delay, order++});
            live[index] = h.start(delay, [&, index] {
                Record& r = records[index];
                ++r.fired;
                r.firedAt = fakeNow;
                firingOrder.push_back(index);
                live.erase(index);
                // Callbacks make and cancel timers too.
                if (random() % 4 == 0)
                    add(random() % 3 == 0 ? 0 : randomDelay());
                if (random() % 6 == 0 && !live.empty()) {
                    auto victim = live.begin();
                    std::advance(victim, random() % live.size());
                    records[victim->first].cancelled = true;
                    live.erase(victim);
                }
            });
        };

        for (int step = 0; step < 300; ++step) {
            switch (random() % 4) {
            case 0:
            case 1:
                add(randomDelay());
                break;
            case 2:
                if (!live.empty()) {
                    auto victim = live.begin();
                    std::advance(victim, random() % live.size());
                    records[victim->first].cancelled = true;
                    live.erase(victim);
                }
                break;
            default:
                h.advance(random() % 3 == 0 ? uint64_t(random()) * 4 : random() % 2000);
                break;
            }
        }
        // Run until everything has fired.
        h.advance(uint64_t(1) << 34);
        REQUIRE(live.empty());
        REQUIRE(h.manager.pendingCount() == 0);

        for (size_t i = 0; i < records.size(); ++i) {
            CAPTURE(i);
            const Record& r = records[i];
            if (r.cancelled) {
                CHECK(r.fired == 0);
            } else {
                CHECK(r.fired == 1);
                CHECK(r.firedAt == r.due);
            }
        }
        for (size_t i = 1; i < firingOrder.size(); ++i) {
            const Record& before = records[firingOrder[i - 1]];
            const Record& after = records[firingOrder[i]];
            bool ordered = before.due < after.due || (before.due == after.due && before.order < after.order);
            CHECK(ordered);
        }
        CHECK(h.alarm->longestAsked <= TimerAlarm::longestDelay);
    }
}
