#include "common/torchrow.h"

TorchRow::TorchRow() : totalBytes(0), totalPackets(0) {}

TorchRow::TorchRow(const ZorvanixTorch& other) : ZorvanixTorch(other), totalBytes(0), totalPackets(0) {
    computeTotals();
}

TorchRow::TorchRow(const TorchRow& other) : ZorvanixTorch(other), totalBytes(0), totalPackets(0) {
    computeTotals();
}

void TorchRow::load(const Message& message, uint32_t mask) {
    ZorvanixTorch::load(message, mask);
    computeTotals();
}

void TorchRow::fromNv(const nv::message& message) {
    ZorvanixTorch::fromNv(message);
    computeTotals();
}

void TorchRow::computeTotals() {
    totalBytes = uint64_t(txBytes) + rxBytes;
    totalPackets = uint64_t(txPackets) + rxPackets;
}
