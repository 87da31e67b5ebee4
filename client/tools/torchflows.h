#pragma once
// The flows of one running torch as the traffic monitor lists them: copies
// of the "Zorvanix Torch" mirror's objects of that device and torch, each
// with its totals, kept up to date from the mirror. A flow the router has
// not reported for a while leaves the list, the flows of an earlier torch
// leave when another is bound, and the list holds at most a fixed number of
// flows (the longest unreported goes first): the mirror keeps every flow
// it was ever sent, the view does not.

#include "base/enum.h"
#include "common/torchrow.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class AMirror;

class TorchFlow : public TorchRow {
public:
    explicit TorchFlow(const ZorvanixTorch& flow);
    void update(const ZorvanixTorch& flow);

    // The totals for the charts, which sum 32-bit members: held at the
    // largest 32-bit number rather than wrapped.
    uint32_t chartBytes = 0;
    uint32_t chartPackets = 0;
    // Tick microseconds of the last report.
    uint64_t reported = 0;
};

class TorchFlows : public IEnum {
public:
    enum : uint32_t { defaultMaxAgeMs = 5000 };
    enum : size_t { defaultCapacity = 2000 };

    explicit TorchFlows(AMirror* torches, size_t capacity = defaultCapacity, uint32_t maxAgeMs = defaultMaxAgeMs);
    ~TorchFlows() override;

    // Lists the flows of that device's torch from now on (a reset).
    void bind(uint32_t deviceId, uint32_t torchId);
    // Drops the flows not reported within the age (on the tick clock).
    void prune();
    size_t size() const { return rows.size(); }

    BaseObject* get(uint32_t id) override;
    BaseObject* next(BaseObject* item) override;
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override;

private:
    bool matches(BaseObject* object) const;
    void onMirrorChange(ListChange code, BaseObject* object);
    void take(ZorvanixTorch* flow);
    void drop(size_t at);
    size_t indexOf(uint32_t id) const;

    AMirror* torches;
    size_t capacity;
    uint32_t maxAgeMs;
    uint32_t device;
    uint32_t torch;
    bool bound;
    RefPtr<Subscription> mirrorConnection;
    RefPtr<CallbackList> listeners;
    vector<RefPtr<TorchFlow>> rows;
};
