// The traffic monitor's list of flows: the flows of the bound device and
// torch with their totals, following the mirror; flows the router stopped
// reporting and those of an earlier torch leave it, and it is capped.

#include "base/timerharness.h"

#include "client/tools/torchflows.h"
#include "common/typedmirror.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

struct Mirror {
    RefPtr<TypedMirror<ZorvanixTorch>> torches = new TypedMirror<ZorvanixTorch>(false);

    // Adds or changes the flow as a push would.
    void report(uint32_t id, uint32_t device, uint32_t torch, uint32_t tx, uint32_t rx) {
        ZorvanixTorch* flow = static_cast<ZorvanixTorch*>(torches->find(id));
        bool known = flow != nullptr;
        if (!known) {
            flow = new ZorvanixTorch;
            flow->id = id;
            torches->insertObj(flow);
        }
        flow->deviceID = device;
        flow->sessionID = torch;
        flow->txBytes = tx;
        flow->rxBytes = rx;
        flow->txPackets = tx / 100;
        flow->rxPackets = rx / 100;
        torches->notify(known ? ListChange::changed : ListChange::added, flow);
    }
};

std::vector<uint32_t> ids(TorchFlows* flows) {
    std::vector<uint32_t> out;
    for (BaseObject* item = flows->next(nullptr); item; item = flows->next(item))
        out.push_back(item->id);
    return out;
}

}  // namespace

TEST_CASE("Flows of the bound device and torch, with totals held at 32 bits for the charts") {
    timer_harness::Harness timers;
    Mirror mirror;
    mirror.report(1, 11, 5, 100, 200);
    mirror.report(2, 11, 4, 100, 200);
    RefPtr<TorchFlows> flows = new TorchFlows(mirror.torches);
    std::vector<ListChange> changes;
    RefPtr<Subscription> watch = flows->subscribe([&](ListChange code, BaseObject*) { changes.push_back(code); });
    flows->bind(11, 5);
    CHECK(ids(flows) == std::vector<uint32_t>{1});
    mirror.report(3, 12, 5, 1, 1);
    mirror.report(4, 11, 5, 0xFFFFFFF0u, 0x20);
    mirror.report(1, 11, 5, 300, 400);
    CHECK(ids(flows) == std::vector<uint32_t>{1, 4});
    TorchFlow* big = static_cast<TorchFlow*>(flows->get(4));
    CHECK(big->totalBytes == 0x100000010ull);
    CHECK(big->chartBytes == 0xFFFFFFFFu);
    CHECK(static_cast<TorchFlow*>(flows->get(1))->chartBytes == 700);
    CHECK(changes == std::vector<ListChange>{ListChange::reset, ListChange::added, ListChange::changed});
}

TEST_CASE("Flows the router stopped reporting leave; a new torch's binding drops the old torch's flows") {
    timer_harness::Harness timers;
    Mirror mirror;
    RefPtr<TorchFlows> flows = new TorchFlows(mirror.torches, 100, 3000);
    flows->bind(11, 5);
    mirror.report(1, 11, 5, 1, 1);
    mirror.report(2, 11, 5, 1, 1);
    timers.advance(2000);
    mirror.report(2, 11, 5, 2, 2);
    timers.advance(1500);
    flows->prune();
    CHECK(ids(flows) == std::vector<uint32_t>{2});
    flows->bind(11, 6);
    CHECK(flows->size() == 0);
    mirror.report(2, 11, 5, 3, 3);
    CHECK(flows->size() == 0);
    mirror.report(7, 11, 6, 3, 3);
    CHECK(ids(flows) == std::vector<uint32_t>{7});
}

TEST_CASE("The list is capped: a new flow beyond it replaces the longest unreported one") {
    timer_harness::Harness timers;
    Mirror mirror;
    RefPtr<TorchFlows> flows = new TorchFlows(mirror.torches, 3, 60000);
    flows->bind(11, 5);
    for (uint32_t id = 1; id <= 3; ++id) {
        mirror.report(id, 11, 5, id, id);
        timers.advance(10);
    }
    mirror.report(1, 11, 5, 9, 9);
    timers.advance(10);
    mirror.report(4, 11, 5, 4, 4);
    CHECK(ids(flows) == std::vector<uint32_t>{1, 3, 4});
    for (uint32_t id = 10; id < 200; ++id)
        mirror.report(id, 11, 5, id, id);
    CHECK(flows->size() == 3);
}
