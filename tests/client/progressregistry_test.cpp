#include <doctest/doctest.h>

#include "base/event.h"
#include "client/session/progressregistry.h"
#include "tests/base/timerharness.h"

namespace {

struct Counter {
    int fired = 0;
    void onChange(IEvent*) { ++fired; }
};

struct Fixture {
    timer_harness::Harness harness;
    RefPtr<ProgressRegistry> registry{new ProgressRegistry(&harness.manager)};
    Counter counter;
    RefPtr<Subscription> subscription{subscribe(registry->changeEvent(), &counter, &Counter::onChange)};
};

}  // namespace

TEST_CASE("progress: two sets in one step fire once and the lowest id comes first") {
    Fixture f;
    f.registry->set(2, "File upload in progress");
    f.registry->set(1, "File transfer in progress");
    CHECK(f.counter.fired == 0);
    f.harness.advance(1);
    CHECK(f.counter.fired == 1);
    CHECK(f.registry->firstText() == "File transfer in progress");
    CHECK_FALSE(f.registry->isEmpty());
}

TEST_CASE("progress: the same text again fires nothing, a new text does") {
    Fixture f;
    f.registry->set(1, "a");
    f.harness.advance(1);
    f.registry->set(1, "a");
    f.harness.advance(1);
    CHECK(f.counter.fired == 1);
    f.registry->set(1, "b");
    f.harness.advance(1);
    CHECK(f.counter.fired == 2);
    CHECK(f.registry->firstText() == "b");
}

TEST_CASE("progress: remove fires only for a present id and empties the registry") {
    Fixture f;
    f.registry->remove(7);
    f.harness.advance(1);
    CHECK(f.counter.fired == 0);
    f.registry->set(7, "x");
    f.harness.advance(1);
    f.registry->remove(7);
    f.harness.advance(1);
    CHECK(f.counter.fired == 2);
    CHECK(f.registry->isEmpty());
    CHECK(f.registry->firstText() == "");
}

TEST_CASE("progress: a registry dropped with a change pending never fires") {
    Fixture f;
    f.registry->set(1, "a");
    f.subscription = nullptr;
    f.registry = nullptr;
    f.harness.advance(1);
    CHECK(f.counter.fired == 0);
}
