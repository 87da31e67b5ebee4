#pragma once
// `Pinger`: the handler of ping calls, ICMP echo over the process's one raw
// ICMP socket, with the request's packet size and time-to-live. Echo
// replies are matched by identifier (the process id) and sequence number,
// and by their source unless the request accepts any; ICMP errors
// (destination unreachable, time exceeded) by the echo request they quote,
// which must have been going to the call's target, and they report the
// router that sent them. A reply's duration runs from the send to the
// system's receive stamp of the answer, so that neither the I/O loop's
// thread nor the GUI thread adds its delays. The code is pure apart from the socket it is given.

#include "base/idallocator.h"
#include "core/map.h"
#include "net/call.h"
#include "net/icmpsocket.h"
#include "core/refptr.h"

#include <stdint.h>

class PingCall;

class Pinger : public CallHandler {
public:
    // Takes a reference to the socket and becomes its receive callback;
    // `identifier` is the process id, whose low 16 bits go into every echo
    // request. A socket with a setup error (or none) fails every call.
    Pinger(IcmpSocket* socket, uint32_t identifier);
    ~Pinger() override;

    RefPtr<CallReply> call(CallRequest* request) override;
    // A PingCallRequest with its defaults (size 32, ttl 64).
    RefPtr<CallRequest> newRequest() override;
    // An empty PingCallReply.
    RefPtr<CallReply> newReply() override;

    // The socket's callback.
    void onDatagram(const IcmpDatagram& datagram);

    // Echo requests sent and not yet released by their callers.
    size_t pendingCount() const { return icmps.size(); }
    uint64_t freeSequenceCount() const { return sequenceIds.freeCount(); }

private:
    friend class PingCall;

    // The call's reply is going away.
    void forget(PingCall* call);

    uint8_t packet[4096];
    uint32_t identifier;
    IdAllocator sequenceIds;
    RefPtr<IcmpSocket> socket;
    // Why the socket cannot be used; empty when it can.
    string setupError;
    map<uint32_t, PingCall*> icmps;
};

// The pinger on the process's ICMP socket, with the process id as its
// identifier.
RefPtr<Pinger> createPinger();
