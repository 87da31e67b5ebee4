#pragma once
// `Snmp`: the handler of SNMP calls. One call sends a GetRequest or a
// GetNextRequest for a list of OIDs to one agent with the agent's profile
// (version 1, 2c or 3), retransmits on its own timer and turns the Response
// into a list of `SnmpOidReply`. A get-next with `bulkRepetitions` goes as a
// GetBulkRequest where the version has one (2c, 3). For version 3 the agent's engine is
// discovered once per agent and profile (an empty request answered by a
// Report); the calls that come meanwhile wait for it.
//
// A request whose message cannot be built ("could not create request
// packet", as when it would be longer than 65,535 bytes) or that the socket
// refuses ("send failed: " and the socket's error) ends at once; no
// retransmission would fare better.
//
// Answers are matched by request id (version 3: message id), by the
// agent's address and port, by version and community or user name; a
// version 3 answer must come at the profile's security level, except for
// the Reports that end a call or answer the discovery. Anything else is
// logged and dropped. The code is pure apart from the socket it is given.

#include "base/function.h"
#include "base/idallocator.h"
#include "base/timerslot.h"
#include "base/valueset.h"
#include "core/map.h"
#include "net/call.h"
#include "net/snmpusm.h"
#include "net/udpsocket.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class InStream;
class SnmpCall;
class SnmpCallRequest;
class SnmpV3Peer;

class OutStream;
class SnmpOidReply;
class SnmpOidRequest;

// The error status of a Response, as the texts say it.
#define SNMP_ERROR_STATUS_VALUES(row)                                                                         \
    row(unknown, 0, "unknown") row(tooBig, 1, "too big") row(noSuchName, 2, "no such oid")                   \
    row(badValue, 3, "bad value") row(readOnly, 4, "read only") row(genErr, 5, "generic error")              \
    row(noAccess, 6, "no access") row(wrongType, 7, "wrong type") row(wrongLength, 8, "wrong length")        \
    row(wrongEncoding, 9, "wrong encoding") row(wrongValue, 10, "wrong value")                               \
    row(noCreation, 11, "no creation") row(inconsistentValue, 12, "inconsistent value")                      \
    row(resourceUnavailable, 13, "resource unavailable") row(commitFailed, 14, "commit failed")              \
    row(undoFailed, 15, "undo failed") row(authorizationError, 16, "authorization error")                    \
    row(notWritable, 17, "not writeable") row(inconsistentName, 18, "inconsistent name")
VALUE_SET(SnmpErrorStatus, snmpErrorStatusChoices, SNMP_ERROR_STATUS_VALUES)

// The text of an error status of a Response ("unknown" outside 1 to 18).
const char* snmpErrorStatusText(uint32_t status);

// A GetRequest (or GetNextRequest) of version 1 (profile version 0) or 2c
// (1) with the community and one binding {OID, NULL} per OID. A get-next
// with repetitions of version 2c is a GetBulkRequest of that many (no
// non-repeaters); version 1 has none and asks by get-next.
void writeCommunityRequest(OutStream& out, uint32_t version, const string& community, uint32_t requestId,
    bool getNext, const vector<RefPtr<SnmpOidRequest>>& oids, uint32_t bulkRepetitions = 0);
// The bindings of a Response, the stream at its binding list: every
// variable whose OID could be read, in order. A value that cannot be read
// keeps its variable (with the type) and is named to `problem` ("no int",
// "no string", "no oid", "no ip", "bad ip size", "no 64").
void readSnmpBindings(InStream& in, vector<RefPtr<SnmpOidReply>>& replies, const function<void(const char*)>& problem);

class Snmp : public CallHandler {
public:
    // Takes a reference to the socket and becomes its receive callback.
    explicit Snmp(UDP* socket);
    ~Snmp() override;

    RefPtr<CallReply> call(CallRequest* request) override;
    // An SnmpCallRequest with its defaults.
    RefPtr<CallRequest> newRequest() override;
    // An empty SnmpCallReply.
    RefPtr<CallReply> newReply() override;

    // The socket's callback.
    void onPacket(const UdpPacket& packet);
    // Drops the version 3 peers unused for longer than peerLifetime seconds.
    void removeIdlePeers();

    size_t pendingCount() const { return requests.size(); }
    size_t peerCount() const { return peers.size(); }
    // Password-derived keys computed so far (both digests).
    size_t cachedKeyCount() const { return keyCache[0].size() + keyCache[1].size(); }

    static const uint32_t housekeepingInterval = 60000;
    static const uint32_t peerLifetime = 600;

private:
    friend class SnmpCall;

    // The call's reply is going away.
    void forget(SnmpCall* call);
    void transmit(SnmpCall* call);
    // Sends the call's message once; false when the socket refused it, and
    // the call (or a discovery with the calls waiting for it) has ended.
    bool send(SnmpCall* call);
    bool buildMessage(SnmpCall* call);
    void startDiscovery(SnmpV3Peer* peer);
    // A discovery without answer (empty text) or whose send failed.
    void discoveryFailed(SnmpCall* call, const string& text);
    void endWaiting(SnmpV3Peer* peer, const string& text);
    // Ends a call that cannot go on: at once, or while it is being started
    // through a 0 ms timer, after `call` returns.
    void abandon(SnmpCall* call, const string& text);
    void peerReady(SnmpV3Peer* peer, const SnmpV3Header& report);
    void handleReport(SnmpCall* call, InStream& in, int securityState, const SnmpV3Header& received);
    void handleResponse(SnmpCall* call, InStream& in, uint32_t errorStatus);
    void end(SnmpCall* call, uint32_t error, const string& text);
    const vector<uint8_t>& passwordKey(const string& password, int digest);
    void scheduleHousekeeping();

    RefPtr<UDP> socket;
    map<string, vector<uint8_t>> keyCache[2];
    map<uint32_t, SnmpCall*> requests;
    map<uint64_t, RefPtr<SnmpV3Peer>> peers;
    TimerSlot housekeeping;
    IdAllocator ids;
    // Inside `call`, whose caller gets no callback before it returns.
    bool starting;
};

// The handler on a new socket bound to any local port.
RefPtr<Snmp> createSnmp();
