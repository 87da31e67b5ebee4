#pragma once
// `Resolver`: the handler of DNS calls, an asynchronous stub resolver. It
// asks one DNS server over UDP for the IPv4 addresses of a name (following
// CNAME chains within the answer) or, given an address, for its names (PTR).
// It never retries and never tries a second server: the call's time-out
// ends an unanswered query.
//
// Answers are matched by query id, which is drawn at random among the ids
// not in use, by the server's address and port, and by the question; a
// malformed, foreign, looping or mismatching answer is logged or ignored and
// the call waits on. The code is pure apart from the socket it is given.

#include "base/function.h"
#include "base/idallocator.h"
#include "core/map.h"
#include "net/call.h"
#include "net/udpsocket.h"
#include "core/refptr.h"

#include <stdint.h>

class DnsCallRequest;
class DnsMessage;
class ResolverCall;

class Resolver : public CallHandler {
public:
    // Takes a reference to the socket and becomes its receive callback.
    explicit Resolver(UDP* socket);
    ~Resolver() override;

    RefPtr<CallReply> call(CallRequest* request) override;
    // A DnsCallRequest with its defaults (port 53).
    RefPtr<CallRequest> newRequest() override;
    // An empty DnsCallReply.
    RefPtr<CallReply> newReply() override;

    // Every query goes to this server instead of the request's (tests point
    // the resolver at a local server); an address of 0 ends the override.
    void setServerOverride(uint32_t address, uint32_t port);
    // Where a request whose server is 0 goes: the system's first DNS server
    // (createResolver sets it). Without one such a request fails.
    void setSystemServerLookup(const function<uint32_t()>& lookup);
    // The source of query ids (16 random bits a call); randomId16 by default.
    void setIdSource(const function<uint32_t()>& source);

    // The socket's callback.
    void onPacket(const UdpPacket& packet);

    // Queries sent and not yet released by their callers.
    size_t pendingCount() const { return dnsids.size(); }
    uint64_t freeIdCount() const { return ids.freeCount(); }

private:
    friend class ResolverCall;

    bool allocateId(uint32_t& id);
    // The call's reply is going away.
    void forget(ResolverCall* call);
    void complete(ResolverCall* call, const DnsMessage& answer);

    IdAllocator ids;
    RefPtr<UDP> socket;
    map<uint32_t, ResolverCall*> dnsids;
    function<uint32_t()> idSource;
    function<uint32_t()> systemServer;
    uint32_t overrideAddress;
    uint32_t overridePort;
};

// A resolver on a new socket bound to any local port, asking the system's
// first DNS server for requests that name none (Win32 only).
RefPtr<Resolver> createResolver();
// The system's first DNS server (network order), 0 when the system has
// none (logged) (Win32 only).
uint32_t getDnsServer();
