#include "client/tools/btestprogress.h"

#include "base/formatstring.h"

namespace {

const char* const statusTexts[] = {
    "connecting...", "can't start test", "can't connect", "remote peer is busy", "test unsupported",
    "running...",    "disconnected",     "auth. failed",  "done",
};

}  // namespace

string btestStatusText(uint32_t status) {
    if (status < sizeof statusTexts / sizeof statusTexts[0])
        return statusTexts[status];
    return formatString("unknown status %u", status);
}

bool btestGoesOn(uint32_t status) {
    return status == 0 || status == 5;
}

void BtestRun::begin(uint32_t startTime) {
    start = startTime;
    transmitted = 0;
    receivedCount = 0;
}

void BtestRun::add(const vector<uint64_t>& txRates, const vector<uint64_t>& rxRates, const SampleSink& tx,
                   const SampleSink& rx) {
    for (uint64_t rate : txRates) {
        ++transmitted;
        tx(double(start) + transmitted, double(rate));
    }
    for (uint64_t rate : rxRates) {
        ++receivedCount;
        rx(double(start) + receivedCount, double(rate));
    }
}
