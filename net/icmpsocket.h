#pragma once
// `IcmpSocket`: the IPv4 ICMP socket of the pinger. What it receives
// starts with the IP header. What arrives reaches the GUI thread in the
// batches of the native I/O loop (net/ioloop.h); sends and receipts count
// in the datagram traffic counters. The pinger holds the interface, so that
// its matching runs against a scripted socket in tests.

#include "base/function.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

// One datagram, valid only during the callback.
struct IcmpDatagram {
    const uint8_t* data;
    size_t length;
    // The sender, network order.
    uint32_t address;
    // When it arrived (ioClockMicros): the system's receive stamp, else when
    // the I/O loop's thread read it; 0 when not known.
    uint64_t received;
};

class IcmpSocket : public RefCounted {
public:
    // Empty when the socket is usable, else why it could not be set up.
    virtual string setupError() = 0;
    // The time-to-live of the datagrams sent from now on.
    virtual bool setTimeToLive(uint32_t ttl) = 0;
    // Sends one ICMP message (the system adds the IP header); true when all
    // of it went.
    virtual bool sendTo(const void* data, size_t length, uint32_t address) = 0;
    // Replaces the receive callback (an empty one drops what arrives).
    virtual void setReceiveCallback(const function<void(const IcmpDatagram&)>& callback) = 0;
};

// The process's ICMP socket on the native I/O loop, for echo requests with
// the identifier given (net/icmpsocket.cpp tells how it is made). Always
// made; setupError says when it cannot be used.
RefPtr<IcmpSocket> createIcmpSocket(uint32_t identifier);
