#pragma once
// The process's traffic counters, 64-bit, in the order the main window reads
// them for its receive and transmit rates. The TCP medium adds every send and
// receive and counts every completed connect; the datagram sockets keep
// their own counters (5 to 8). Only the interactive thread touches them.

#include <stdint.h>

struct TrafficCounters {
    enum Index {
        bytesSent = 0,
        bytesReceived = 1,
        tcpConnects = 2,
        tcpBytesSent = 3,
        tcpBytesReceived = 4,
        datagramBytesSent = 5,
        datagramBytesReceived = 6,
        datagramsSent = 7,
        datagramsReceived = 8,
        count = 9,
    };

    uint64_t values[count];

    void add(Index index, uint64_t amount) { values[index] += amount; }
    uint64_t operator[](Index index) const { return values[index]; }
};

// The one set of the process (zero at start, never torn down).
TrafficCounters& getTrafficCounters();
