#pragma once
// `UDP`: the datagram socket of the network clients, a non-blocking IPv4
// UDP socket of the native I/O loop (net/ioloop.h), whose datagrams reach
// the GUI thread in the loop's batches. Each datagram is handed to the
// receive callback as a `UdpPacket`. Sends and receipts are counted in the
// process's traffic counters (net/trafficcounters.h).
//
// Clients hold the interface, so that the pure code above the socket (the
// resolver) runs against a scripted socket in tests.

#include "base/function.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stddef.h>
#include <stdint.h>

// One datagram, valid only during the callback.
struct UdpPacket {
    // True when the socket reported an error or the read failed; the other
    // fields are then zero.
    bool error;
    int32_t length;
    const uint8_t* data;
    // The sender: address in network order, port in host order.
    uint32_t address;
    uint32_t port;
};

class UDP : public RefCounted {
public:
    // Binds to any local address and the port (0: the system picks one).
    virtual bool bind(uint32_t port) = 0;
    // Fixes the peer (address in network order, port in host order).
    virtual bool connect(uint32_t address, uint32_t port) = 0;
    // Sends one datagram to the connected peer; true when all of it went.
    virtual bool send(const void* data, size_t length) = 0;
    // Sends one datagram to the peer given.
    virtual bool sendTo(const void* data, size_t length, uint32_t address, uint32_t port) = 0;
    // Replaces the receive callback (an empty one drops what arrives).
    virtual void setReceiveCallback(const function<void(const UdpPacket&)>& callback) = 0;
    // The local port in host order, 0 while unbound or without a socket.
    virtual uint32_t localPort() = 0;
};

// Datagrams are read whole up to this size, the largest UDP payload.
const size_t udpReceiveLimit = 65536;

// A new socket. Without a free message number or a socket it is
// still made, and every later operation fails.
RefPtr<UDP> createUdpSocket();
