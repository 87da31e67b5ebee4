#pragma once
// What the ping and traceroute windows count and show of their probes:
// the ping statistics and their line, and the time texts of both windows.

#include "core/text.h"

#include <stdint.h>

struct PingStatistics {
    // No reply yet.
    static constexpr uint32_t noMinimum = 0x40000000u;

    uint32_t transmitted = 0;
    uint32_t received = 0;
    uint32_t minimum = noMinimum;
    uint32_t total = 0;
    uint32_t maximum = 0;

    void reset() { *this = PingStatistics(); }
    // A probe about to be sent: counted before it goes, so that no answer
    // is ever counted against nothing sent.
    void sent() { ++transmitted; }
    // A reply after that many milliseconds.
    void answered(uint32_t duration);
    // "4 transmitted, 3 received, 25% packet loss, round trip min/avg/max =
    // 1/2.3/5 ms"; without a reply only the counts and the loss.
    string line() const;
};

// "17 ms"; "<1 ms" for a reply faster than a millisecond.
string pingTimeText(uint32_t duration);
// The traceroute's: the same as the ping window's.
string traceTimeText(uint32_t duration);
