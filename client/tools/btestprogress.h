#pragma once
// What a bandwidth test's poll replies mean: the status texts, whether the
// test goes on, and the samples of the rate curves, each element of a
// reply's rates the rate of one more second of the run.

#include "base/function.h"
#include "base/valueset.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

// The status of a poll reply, with its text.
#define BTEST_STATUS_VALUES(row)                                                                          \
    row(connecting, 0, "connecting...") row(cannotStart, 1, "can't start test")                           \
    row(cannotConnect, 2, "can't connect") row(peerBusy, 3, "remote peer is busy")                        \
    row(unsupported, 4, "test unsupported") row(running, 5, "running...") row(disconnected, 6, "disconnected") \
    row(authFailed, 7, "auth. failed") row(done, 8, "done")
VALUE_SET(BtestStatus, btestStatusChoices, BTEST_STATUS_VALUES)

// The status's text; "unknown status N" for a number outside the set.
string btestStatusText(uint32_t status);
// Connecting and running go on; every other status ends the test.
bool btestGoesOn(uint32_t status);

// The samples of one run: times counted in whole seconds from the run's
// start, one a rate.
class BtestRun {
public:
    typedef function<void(double time, double value)> SampleSink;

    BtestRun() : start(0), transmitted(0), receivedCount(0) {}

    // A new run from that time (seconds since 1970): both counts from 0.
    void begin(uint32_t startTime);
    // The rates of one reply: each transmit rate goes to `tx` at start + n
    // seconds, each receive rate to `rx`.
    void add(const vector<uint64_t>& txRates, const vector<uint64_t>& rxRates, const SampleSink& tx,
             const SampleSink& rx);

    uint32_t startTime() const { return start; }
    uint32_t txCount() const { return transmitted; }

private:
    uint32_t start;
    uint32_t transmitted;
    uint32_t receivedCount;
};
