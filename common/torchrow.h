#pragma once
// `TorchRow`: one row of the traffic-flow monitor as the client lists it,
// with the totals of both directions worked out whenever it is filled.

#include "common/routertypes.h"

#include <stdint.h>

class TorchRow : public ZorvanixTorch {
public:
    TorchRow();
    TorchRow(const ZorvanixTorch& other);
    TorchRow(const TorchRow& other);
    TorchRow& operator=(const TorchRow& other) = default;

    void load(const Message& message, uint32_t mask) override;
    // Rows reach the monitor from the router in this form.
    void fromNv(const nv::message& message) override;
    void computeTotals();

    // 64 bits: the sum of two 32-bit counters must not wrap. Not properties.
    uint64_t totalBytes;
    uint64_t totalPackets;
};
