// The delayed forwarder: a burst of events fires its target once, one delay
// after the first event; nothing starts while nobody listens; dropping the
// forwarder cancels the pending firing.

#include "base/delayedforwarder.h"

#include "base/functionlistener.h"
#include "base/timerharness.h"

#include <doctest/doctest.h>

#include <vector>

using namespace timer_harness;

namespace {

// A target with a listener that records when it fired.
struct CountingTarget {
    RefPtr<Dependee> source = new Dependee;
    std::vector<uint64_t> firedAt;
    RefPtr<EventListener> listener = new FunctionListener([this](IEvent*) { firedAt.push_back(fakeNow); });
    RefPtr<Subscription> subscription;
    void listen() { subscription = subscribe(source, listener); }
};

}  // namespace

TEST_CASE("DelayedForwarder fires its target once per burst, one delay after the first event") {
    Harness h;
    CountingTarget target;
    target.listen();
    RefPtr<DelayedForwarder> forwarder = new DelayedForwarder(target.source, 100, &h.manager);
    for (int i = 0; i < 5; ++i) {
        forwarder->onEvent(nullptr);
        h.advance(20);
    }
    CHECK(target.firedAt == std::vector<uint64_t>{1100});
    CHECK_FALSE(forwarder->timerPending());
    // The next burst starts a new delay.
    forwarder->onEvent(nullptr);
    h.advance(150);
    CHECK(target.firedAt == std::vector<uint64_t>{1100, 1200});
}

TEST_CASE("DelayedForwarder starts nothing while nobody listens to the target") {
    Harness h;
    CountingTarget target;
    RefPtr<DelayedForwarder> forwarder = new DelayedForwarder(target.source, 100, &h.manager);
    forwarder->onEvent(nullptr);
    CHECK(h.manager.pendingCount() == 0);
    target.listen();
    forwarder->onEvent(nullptr);
    CHECK(h.manager.pendingCount() == 1);
}

TEST_CASE("Dropping a DelayedForwarder cancels its pending firing") {
    Harness h;
    CountingTarget target;
    target.listen();
    RefPtr<DelayedForwarder> forwarder = new DelayedForwarder(target.source, 100, &h.manager);
    forwarder->onEvent(nullptr);
    forwarder = nullptr;
    CHECK(h.manager.pendingCount() == 0);
    h.advance(200);
    CHECK(target.firedAt.empty());
}

TEST_CASE("A DelayedForwarder subscribed to a source forwards its events") {
    Harness h;
    CountingTarget target;
    target.listen();
    RefPtr<Dependee> origin = new Dependee;
    RefPtr<DelayedForwarder> forwarder = new DelayedForwarder(target.source, 10, &h.manager);
    RefPtr<Subscription> subscription = subscribe(origin, forwarder);
    origin->fire();
    origin->fire();
    h.advance(10);
    CHECK(target.firedAt.size() == 1);
}
