#include "net/snmpclient.h"

#include "base/assert.h"
#include "base/clock.h"
#include "base/errortext.h"
#include "base/formatstring.h"
#include "base/ipaddress.h"
#include "base/log.h"
#include "net/ber.h"
#include "net/calltypes.h"
#include "net/oid.h"
#include "net/snmpprofile.h"

#include <string.h>

namespace {

// Request ids stay positive 32-bit integers: the PDU's request-id is an
// Integer32 and the version 3 message id (request id + 1) at most 2^31 - 1.
const uint32_t lastRequestId = 0x7FFFFFFE;
const int32_t discoveryMaximumSize = 4000;

const char cannotBuild[] = "could not create request packet";

// usmStats (1.3.6.1.6.3.15.1.1.N.0) and what each means for a call.
const uint32_t usmStatsPrefix[] = {1, 3, 6, 1, 6, 3, 15, 1, 1};
#define USM_STATISTIC_VALUES(row)                                                                          \
    row(unsupportedSecurityLevels, 1, "unsupported security level") row(notInTimeWindows, 2, "not in time window") \
    row(unknownUserNames, 3, "unknown user name") row(unknownEngineIds, 4, "unknown engine id")                \
    row(wrongDigests, 5, "wrong digest") row(decryptionErrors, 6, "decryption error")
VALUE_SET(UsmStatistic, usmStatisticChoices, USM_STATISTIC_VALUES)

// The statistic of a Report's first binding: 1 to 6, or 0 for another OID.
uint32_t usmStatistic(const vector<uint32_t>& oid) {
    const size_t prefixLength = sizeof usmStatsPrefix / sizeof usmStatsPrefix[0];
    if (oid.size() != prefixLength + 2 || oid[prefixLength + 1] != 0)
        return 0;
    for (size_t i = 0; i < prefixLength; ++i)
        if (oid[i] != usmStatsPrefix[i])
            return 0;
    uint32_t statistic = oid[prefixLength];
    return *choiceName(usmStatisticChoices, statistic) ? statistic : 0;
}

// A Report of the agent's security module: the authentication failed, and
// with which profile (its name isolated as gui/displaytext.h's isolatedName
// does, so that a right-to-left name keeps the sentence in its order).
string authenticationFailure(const SnmpProfile* profile, uint32_t statistic) {
    string text = "authentication failed";
    if (profile && !profile->name.empty())
        text += " with profile \xE2\x81\xA8" + profile->name + "\xE2\x81\xA9";
    text += string(": ") + choiceName(usmStatisticChoices, statistic);
    if (statistic == UsmStatistic::wrongDigests)
        text += " (a wrong password?)";
    return text;
}

uint32_t nowSeconds() {
    return getTickMillis() / 1000;
}

// The profile a request carries, when it is one.
SnmpProfile* profileOf(const SnmpCallRequest* request) {
    BaseObject* profile = request->profile.get();
    if (!profile || strcmp(profile->getTypeName(), "Snmp Profile") != 0)
        return nullptr;
    return static_cast<SnmpProfile*>(profile);
}

// The varbind list of a request: one {OID, NULL} per OID.
void putVariables(OutStream& out, const vector<RefPtr<SnmpOidRequest>>& oids) {
    out.openSequence();
    for (const RefPtr<SnmpOidRequest>& oid : oids) {
        out.openSequence();
        out.putOid(oid ? oid->oid : vector<uint32_t>());
        out.putNull();
        out.closeSequence();
    }
    out.closeSequence();
}

void putVariables(OutStream& out, const SnmpCallRequest* request) {
    putVariables(out, request->oids);
}

// Version 1 has no GetBulkRequest.
bool isBulk(uint32_t version, bool getNext, uint32_t repetitions) {
    return version != 0 && getNext && repetitions > 0;
}

// The PDU up to its bindings: the request id, then the error status and
// index (0), or for a bulk its non-repeaters (0) and repetitions.
void openPdu(OutStream& out, uint32_t version, bool getNext, uint32_t repetitions, uint32_t requestId) {
    bool bulk = isBulk(version, getNext, repetitions);
    out.openSequence(bulk ? BER_GET_BULK_REQUEST : getNext ? BER_GET_NEXT_REQUEST : BER_GET_REQUEST);
    out.putUnsigned(requestId, BER_INTEGER);
    if (bulk) {
        out.putInt(0);
        out.putUnsigned(repetitions, BER_INTEGER);
        return;
    }
    out.putErrorStatus(0);
    out.putErrorIndex(0);
}

}  // namespace

void writeCommunityRequest(OutStream& out, uint32_t version, const string& community, uint32_t requestId,
    bool getNext, const vector<RefPtr<SnmpOidRequest>>& oids, uint32_t bulkRepetitions) {
    out.openSequence();
    out.putInt(version == SnmpProfileVersion::v1 ? 0 : 1);
    out.putString(community);
    openPdu(out, version, getNext, bulkRepetitions, requestId);
    putVariables(out, oids);
    out.closeSequence();
    out.closeSequence();
}

void readSnmpBindings(InStream& in, vector<RefPtr<SnmpOidReply>>& replies, const function<void(const char*)>& problem) {
    if (!in.enterSequence())
        return;
    for (;;) {
        // The end of the binding list is no error: stop before trying to
        // enter one more (which would log an overflow).
        if (in.peekTag() < 0)
            break;
        if (!in.enterSequence())
            break;
        vector<uint32_t> oid;
        if (!in.getOid(oid))
            break;
        RefPtr<SnmpOidReply> reply(new SnmpOidReply);
        reply->oid.swap(oid);
        int tag = in.peekTag();
        reply->type = uint32_t(tag < 0 ? 0 : tag);
        const char* failure = nullptr;
        switch (tag) {
        case BER_INTEGER:
        case BER_COUNTER32:
        case BER_GAUGE32:
        case BER_TIME_TICKS:
        case BER_UNSIGNED32:
            if (!in.getInt(reply->valueNumber))
                failure = "no int";
            break;
        case BER_OCTET_STRING:
        case BER_OPAQUE:
            if (!in.getString(reply->valueString))
                failure = "no string";
            break;
        case BER_OID:
            if (!in.getOid(reply->valueOid))
                failure = "no oid";
            break;
        case BER_IP_ADDRESS: {
            vector<uint8_t> bytes;
            if (!in.getString(bytes))
                failure = "no ip";
            else if (bytes.size() != 4)
                failure = "bad ip size";
            else
                memcpy(&reply->valueIP, bytes.data(), 4);
            break;
        }
        case BER_COUNTER64:
            if (!in.getU64(reply->valueBigNumber))
                failure = "no 64";
            break;
        default:
            break;
        }
        if (failure)
            problem(failure);
        in.exitSequence();
        replies.push_back(reply);
    }
}

const char* snmpErrorStatusText(uint32_t status) {
    const char* text = choiceName(snmpErrorStatusChoices, status);
    return *text ? text : choiceName(snmpErrorStatusChoices, uint32_t(SnmpErrorStatus::unknown));
}

// One agent and profile of version 3: the engine found by the discovery,
// the keys localised to it and the header every message sends.
class SnmpV3Peer : public RefCounted {
public:
    SnmpV3Peer(uint32_t address, SnmpProfile* profile)
        : hash(profile->hash),
          address(address),
          version(profile->version),
          community(profile->community),
          port(profile->port),
          level(int(profile->v3Security)),
          digest(int(profile->v3AuthMethod)),
          authPassword(profile->v3AuthPassword),
          privacyPassword(profile->v3CryptPassword),
          tryCount(profile->tryCount),
          tryTimeout(profile->tryTimeout),
          ready(false),
          timeOffset(0),
          lastUse(nowSeconds()) {}

    uint64_t key() const { return (uint64_t(address) << 32) | hash; }

    uint32_t hash;
    uint32_t address;
    uint32_t version;
    string community;
    uint32_t port;
    int level;
    int digest;
    string authPassword;
    string privacyPassword;
    uint32_t tryCount;
    uint32_t tryTimeout;
    bool ready;
    // The agent's engine time minus the local time, in seconds.
    int32_t timeOffset;
    RefPtr<SnmpCall> discovery;
    SnmpUserKeys keys;
    SnmpV3Header header;
    vector<SnmpCall*> waiting;
    uint32_t lastUse;
};

// The reply of one call with what the handler needs to send it and match
// its answer. A caller's call holds the handler; a discovery call is held
// by its peer, which the handler holds, and so holds nothing back.
class SnmpCall : public SnmpCallReply {
public:
    SnmpCall(Snmp* owner, SnmpCallRequest* request, bool discovery)
        : owner(owner),
          holder(discovery ? nullptr : owner),
          discovery(discovery),
          inRequests(false),
          waiting(false),
          resynchronised(false),
          request(request) {}
    ~SnmpCall() override { owner->forget(this); }

    Snmp* owner;
    RefPtr<Snmp> holder;
    bool discovery;
    bool inRequests;
    bool waiting;
    // A "not in time window" Report was answered by resending once.
    bool resynchronised;
    RefPtr<SnmpCallRequest> request;
    OutStream message;
    TimerSlot retransmission;
    RefPtr<SnmpV3Peer> peer;

    SnmpProfile* profile() const { return profileOf(request.get()); }

    // "Snmp: get from 10.0.0.1:161 .1.3.6.1.2.1.1.1.0: " (the text follows).
    ostream& log() {
        ostream& out = debugLog();
        SnmpProfile* settings = profile();
        const char* kind = "get";
        if (request->getNext)
            kind = settings && isBulk(settings->version, true, request->bulkRepetitions) ? "get bulk" : "get next";
        out << "Snmp: " << kind << " from " << ipToString(request->address) << ":"
            << (settings ? settings->port : 0u);
        if (!request->oids.empty() && request->oids[0])
            out << " " << oidToString(request->oids[0]->oid);
        out << ": ";
        return out;
    }
};

Snmp::Snmp(UDP* socket) : socket(socket), ids(1, lastRequestId), starting(false) {
    if (this->socket)
        this->socket->setReceiveCallback([this](const UdpPacket& packet) { onPacket(packet); });
    scheduleHousekeeping();
}

Snmp::~Snmp() {
    // The discovery calls hold no reference to the handler: drop them
    // first; every other call holds one, so none can be left.
    for (auto peer = peers.begin(); peer != peers.end(); ++peer) {
        RefPtr<SnmpCall> discovery = peer->value->discovery;
        peer->value->discovery = nullptr;
        discovery = nullptr;
    }
    peers.clear();
    ASSERT(requests.empty());
    housekeeping.stop();
    if (socket)
        socket->setReceiveCallback(nullptr);
}

RefPtr<CallRequest> Snmp::newRequest() {
    return new SnmpCallRequest;
}

RefPtr<CallReply> Snmp::newReply() {
    return new SnmpCallReply;
}

void Snmp::scheduleHousekeeping() {
    housekeeping.start(housekeepingInterval, [this]() {
        removeIdlePeers();
        scheduleHousekeeping();
    });
}

void Snmp::removeIdlePeers() {
    uint32_t now = nowSeconds();
    for (auto peer = peers.begin(); peer != peers.end();) {
        if (now - peer->value->lastUse > peerLifetime)
            peer = peers.erase(peer);
        else
            ++peer;
    }
}

const vector<uint8_t>& Snmp::passwordKey(const string& password, int digest) {
    map<string, vector<uint8_t>>& cache = keyCache[digest == SNMP_DIGEST_SHA1 ? 1 : 0];
    auto found = cache.find(password);
    if (found != cache.end())
        return found->value;
    return cache.insert(password, passwordToKey(password, digest)).position->value;
}

void Snmp::forget(SnmpCall* call) {
    if (call->inRequests) {
        requests.erase(call->id);
        call->inRequests = false;
    }
    if (call->waiting && call->peer) {
        vector<SnmpCall*>& waiting = call->peer->waiting;
        for (size_t i = 0; i < waiting.size(); ++i)
            if (waiting[i] == call) {
                waiting.erase(waiting.begin() + i);
                break;
            }
        call->waiting = false;
    }
    if (call->id != BaseObject::noId) {
        ids.free(call->id);
        call->id = BaseObject::noId;
    }
}

RefPtr<CallReply> Snmp::call(CallRequest* base) {
    // Failures found from here on come after the call returns.
    struct Starting {
        bool& flag;
        explicit Starting(bool& flag) : flag(flag) { flag = true; }
        ~Starting() { flag = false; }
    } starting(this->starting);
    SnmpCallRequest* request = static_cast<SnmpCallRequest*>(base);
    RefPtr<SnmpCall> call = new SnmpCall(this, request, false);
    if (ids.freeCount() == 0) {
        call->failLater("too many requests", CALL_FAILED);
        return call;
    }
    call->id = ids.alloc();
    requests.insert(call->id, call);
    call->inRequests = true;

    SnmpProfile* profile = call->profile();
    if (!profile) {
        call->failLater("no profile", CALL_FAILED);
        return call;
    }
    if (profile->version != SnmpProfileVersion::v1 && profile->version != SnmpProfileVersion::v2c &&
        profile->version != SnmpProfileVersion::v3) {
        call->failLater("bad profile version", CALL_FAILED);
        return call;
    }
    if (request->oids.empty()) {
        call->failLater("no oids in request", CALL_FAILED);
        return call;
    }
    // A bad OID or a list too long to encode would only show when the
    // message is built, which for a version 3 call may be after the
    // discovery: check them now.
    for (const RefPtr<SnmpOidRequest>& oid : request->oids) {
        OutStream check;
        check.putOid(oid ? oid->oid : vector<uint32_t>());
        if (check.failed()) {
            call->log() << "bad oid in request" << endl;
            call->failLater("bad oid in request", CALL_FAILED);
            return call;
        }
    }
    OutStream variables;
    putVariables(variables, request);
    if (variables.failed()) {
        abandon(call, cannotBuild);
        return call;
    }

    if (profile->version != SnmpProfileVersion::v3) {
        if (buildMessage(call))
            transmit(call);
        return call;
    }

    if (const char* problem = snmpProfileError(int(profile->v3Security), int(profile->v3AuthMethod),
            profile->v3AuthPassword, profile->v3CryptPassword)) {
        call->log() << problem << endl;
        call->failLater(problem, CALL_FAILED);
        return call;
    }

    uint64_t key = (uint64_t(request->address) << 32) | profile->hash;
    auto found = peers.find(key);
    if (found == peers.end()) {
        RefPtr<SnmpV3Peer> peer(new SnmpV3Peer(request->address, profile));
        call->peer = peer;
        call->waiting = true;
        peer->waiting.push_back(call);
        peers.insert(key, peer);
        startDiscovery(peer.get());
        return call;
    }
    SnmpV3Peer* peer = found->value.get();
    peer->lastUse = nowSeconds();
    call->peer = peer;
    if (peer->ready) {
        if (buildMessage(call))
            transmit(call);
    } else {
        call->waiting = true;
        peer->waiting.push_back(call);
    }
    return call;
}

bool Snmp::buildMessage(SnmpCall* call) {
    SnmpCallRequest* request = call->request.get();
    SnmpProfile* profile = call->profile();
    OutStream& out = call->message;
    out = OutStream();
    SnmpV3Peer* peer = call->peer.get();
    if (!peer) {
        writeCommunityRequest(out, profile->version, profile->community, call->id, request->getNext, request->oids,
            request->bulkRepetitions);
        if (out.failed()) {
            abandon(call, cannotBuild);
            return false;
        }
        return true;
    }
    out.openSequence();
    out.putInt(3);
    SnmpV3Header& header = peer->header;
    header.messageId = int32_t(call->id + 1);
    header.engineTime = int32_t(nowSeconds() + uint32_t(peer->timeOffset));
    header.userName = peer->community;
    if (peer->level >= SNMP_LEVEL_PRIVATE)
        nextSalt(header, peer->keys);
    writeHeader(out, header);
    openPdu(out, 3, request->getNext, request->bulkRepetitions, call->id);
    putVariables(out, request);
    out.closeSequence();
    // The scoped PDU.
    out.closeSequence();
    if (peer->level >= SNMP_LEVEL_PRIVATE)
        encryptScopedPdu(out, peer->header, peer->keys);
    out.closeSequence();
    if (peer->level >= SNMP_LEVEL_AUTHENTICATE)
        authenticate(out, peer->keys);
    if (out.failed()) {
        abandon(call, cannotBuild);
        return false;
    }
    return true;
}

void Snmp::startDiscovery(SnmpV3Peer* peer) {
    SnmpCallRequest* request = new SnmpCallRequest;
    RefPtr<SnmpCallRequest> held(request);
    request->address = peer->address;
    request->profile = peer->waiting.empty() ? nullptr : peer->waiting[0]->request->profile;
    request->tries = peer->tryCount;
    request->tryTimeout = peer->tryTimeout;

    RefPtr<SnmpCall> call(new SnmpCall(this, request, true));
    if (ids.freeCount() == 0)
        return;
    call->id = ids.alloc();
    call->peer = peer;
    peer->discovery = call;

    SnmpV3Header header;
    header.messageId = int32_t(call->id + 1);
    header.maximumSize = discoveryMaximumSize;
    header.flags = SNMP_FLAG_REPORTABLE;
    header.securityModel = userSecurityModel;
    OutStream& out = call->message;
    out.openSequence();
    out.putInt(3);
    writeHeader(out, header);
    out.openSequence(BER_GET_REQUEST);
    out.putUnsigned(call->id, BER_INTEGER);
    out.putErrorStatus(0);
    out.putErrorIndex(0);
    out.openSequence();
    out.closeSequence();
    out.closeSequence();
    out.closeSequence();
    out.closeSequence();

    requests.insert(call->id, call.get());
    call->inRequests = true;
    transmit(call.get());
}

void Snmp::transmit(SnmpCall* call) {
    SnmpCallRequest* request = call->request.get();
    if (!call->discovery && call->isCompleted()) {
        call->retransmission.stop();
        return;
    }
    if (request->tries == 0) {
        call->retransmission.stop();
        if (call->discovery)
            discoveryFailed(call, string());
        return;
    }
    --request->tries;
    if (!send(call))
        return;  // the call has ended
    if (request->tryTimeout == 0) {
        call->retransmission.stop();
        if (call->discovery && request->tries == 0)
            discoveryFailed(call, string());
        return;
    }
    call->retransmission.start(request->tryTimeout, [this, call]() { transmit(call); });
}

bool Snmp::send(SnmpCall* call) {
    SnmpProfile* profile = call->profile();
    const vector<uint8_t>& bytes = call->message.bytes();
    if (socket && socket->sendTo(bytes.data(), bytes.size(), call->request->address, profile ? profile->port : 0))
        return true;
    // No retransmission fares better (no route, a datagram too large).
    string text = "send failed: " + getSocketErrorMessage();
    if (call->discovery) {
        call->log() << text << endl;
        discoveryFailed(call, text);
    } else {
        abandon(call, text);
    }
    return false;
}

void Snmp::discoveryFailed(SnmpCall* call, const string& text) {
    if (text.empty())
        call->log() << "no answer to the engine discovery" << endl;
    call->retransmission.stop();
    if (call->inRequests) {
        requests.erase(call->id);
        call->inRequests = false;
    }
    RefPtr<SnmpV3Peer> peer = call->peer;
    auto found = peers.find(peer->key());
    if (found != peers.end() && found->value == peer)
        peers.erase(found);
    // Without an answer the waiting calls end by their own time-outs; a
    // send failure ends them at once.
    if (!text.empty())
        endWaiting(peer.get(), text);
    // Last: this may delete the call.
    peer->discovery = nullptr;
}

void Snmp::endWaiting(SnmpV3Peer* peer, const string& text) {
    vector<SnmpCall*> waiting;
    waiting.swap(peer->waiting);
    for (SnmpCall* call : waiting)
        call->waiting = false;
    // Held, so that a callback that releases another of them leaves none
    // dangling. A call being started has no reference yet, and ends later.
    vector<RefPtr<SnmpCall>> held;
    if (!starting)
        for (SnmpCall* call : waiting)
            held.push_back(RefPtr<SnmpCall>(call));
    for (SnmpCall* call : waiting)
        abandon(call, text);
}

void Snmp::abandon(SnmpCall* call, const string& text) {
    call->log() << text << endl;
    if (!starting) {
        end(call, CALL_FAILED, text);
        return;
    }
    if (call->inRequests) {
        requests.erase(call->id);
        call->inRequests = false;
    }
    call->retransmission.stop();
    call->failLater(text, CALL_FAILED);
}

void Snmp::end(SnmpCall* call, uint32_t error, const string& text) {
    if (call->inRequests) {
        requests.erase(call->id);
        call->inRequests = false;
    }
    call->retransmission.stop();
    call->error = error;
    call->errorString = text;
    call->finish();
}

void Snmp::peerReady(SnmpV3Peer* peer, const SnmpV3Header& report) {
    if (!makeUserKeys(peer->keys, peer->level, peer->digest, passwordKey(peer->authPassword, peer->digest),
            passwordKey(peer->privacyPassword, peer->digest), report.engineId)) {
        debugLog() << "Snmp: " << "cannot make the keys of " << ipToString(peer->address) << endl;
        return;
    }
    makeSendHeader(peer->header, report, peer->level, peer->keys);
    peer->timeOffset = int32_t(uint32_t(report.engineTime) - nowSeconds());
    peer->ready = true;
    vector<SnmpCall*> waiting;
    waiting.swap(peer->waiting);
    // Held first: a call that fails to go out ends at once, and its
    // callback may release another of them.
    vector<RefPtr<SnmpCall>> held;
    for (SnmpCall* call : waiting) {
        call->waiting = false;
        held.push_back(RefPtr<SnmpCall>(call));
    }
    for (SnmpCall* call : waiting)
        if (!call->isCompleted() && buildMessage(call))
            transmit(call);
}

void Snmp::onPacket(const UdpPacket& packet) {
    if (packet.error || packet.length <= 0)
        return;
    string from = ipToString(packet.address);
    InStream in(packet.data, size_t(packet.length));
    int32_t version = 0;
    if (!in.enterSequence() || !in.getInt(version)) {
        debugLog() << "Snmp: " << "recv from " << from << ": no version" << endl;
        return;
    }
    string community;
    SnmpV3Header header;
    SnmpCall* call = nullptr;
    if (uint32_t(version) == SnmpProfileVersion::v1 || uint32_t(version) == SnmpProfileVersion::v2c) {
        if (!in.getString(community)) {
            debugLog() << "Snmp: " << "recv from " << from << ": no community" << endl;
            return;
        }
    } else if (uint32_t(version) == SnmpProfileVersion::v3) {
        if (!readHeader(in, header)) {
            debugLog() << "Snmp: " << "recv from " << from << ": bad v3 info" << endl;
            return;
        }
        auto found = requests.find(uint32_t(header.messageId) - 1);
        if (found == requests.end() || !found->value->peer) {
            debugLog() << "Snmp: " << "recv from " << from << ": unknown v3 id" << endl;
            return;
        }
        call = found->value;
        if (packet.address != call->request->address) {
            call->log() << "address mismatch (" << from << ")" << endl;
            return;
        }
        if (!verify(in, header, call->peer->keys)) {
            debugLog() << "Snmp: " << "recv from " << from << ": signature failed" << endl;
            return;
        }
        community = header.userName;
    } else {
        debugLog() << "Snmp: " << "recv from " << from << ": unsupported version " << version << endl;
        return;
    }

    int tag = in.peekTag();
    uint32_t requestId = 0;
    if (!in.enterSequence() || !in.getInt(requestId)) {
        debugLog() << "Snmp: " << "recv from " << from << ": no request id" << endl;
        return;
    }
    if (!call) {
        auto found = requests.find(requestId);
        if (found == requests.end())
            return;
        call = found->value;
        // Only the agent asked may answer.
        if (packet.address != call->request->address) {
            call->log() << "address mismatch (" << from << ")" << endl;
            return;
        }
    } else if (requestId != call->id && tag != BER_REPORT) {
        // A Report may not know the request id (it could not decrypt it).
        call->log() << "request id mismatch" << endl;
        return;
    }
    // Held: finishing may release the caller's last reference.
    RefPtr<SnmpCall> hold(call);
    SnmpProfile* profile = call->profile();
    if (!profile || uint32_t(version) != profile->version) {
        call->log() << "wrong version" << endl;
        return;
    }
    if (packet.port != profile->port) {
        call->log() << "port mismatch" << endl;
        return;
    }
    uint32_t errorStatus = 0;
    uint32_t errorIndex = 0;
    if (!in.getInt(errorStatus) || !in.getInt(errorIndex)) {
        call->log() << "no error status" << endl;
        return;
    }
    if (tag == BER_RESPONSE) {
        if (call->discovery)
            return;
        if (call->peer) {
            // Nothing below the profile's level answers a request.
            int needed = call->peer->level >= SNMP_LEVEL_PRIVATE     ? SNMP_STATE_ENCRYPTED
                         : call->peer->level >= SNMP_LEVEL_AUTHENTICATE ? SNMP_STATE_AUTHENTICATED
                                                                     : SNMP_STATE_PLAIN;
            if (in.securityState < needed) {
                call->log() << "response below the security level" << endl;
                return;
            }
        }
        if (community != profile->community) {
            call->log() << "community mismatch" << endl;
            return;
        }
        handleResponse(call, in, errorStatus);
    } else if (tag == BER_REPORT && call->peer) {
        handleReport(call, in, in.securityState, header);
    } else {
        debugLog() << "Snmp: " << "recv from " << from << ": unexpected msg " << uint32_t(tag & 0xFF) << endl;
    }
}

void Snmp::handleResponse(SnmpCall* call, InStream& in, uint32_t errorStatus) {
    if (call->isCompleted())
        return;
    vector<RefPtr<SnmpOidReply>> replies;
    uint32_t valueError = 0;
    readSnmpBindings(in, replies, [&](const char* problem) {
        call->log() << problem << endl;
        valueError = 3;
    });
    // An empty answer is left to the retransmissions and the time-out.
    if (replies.empty())
        return;
    call->replies.swap(replies);
    call->profileId = call->profile()->id;
    string text = snmpErrorStatusText(errorStatus);
    end(call, valueError ? valueError : errorStatus, text);
}

void Snmp::handleReport(SnmpCall* call, InStream& in, int securityState, const SnmpV3Header& received) {
    SnmpV3Peer* peer = call->peer.get();
    vector<uint32_t> oid;
    if (in.enterSequence() && in.enterSequence())
        in.getOid(oid);
    uint32_t statistic = usmStatistic(oid);

    if (call->discovery) {
        if (peer->discovery.get() != call || received.engineId.empty()) {
            call->log() << "bad discovery report" << endl;
            return;
        }
        RefPtr<SnmpCall> hold = peer->discovery;
        if (call->inRequests) {
            requests.erase(call->id);
            call->inRequests = false;
        }
        call->retransmission.stop();
        peer->discovery = nullptr;
        peerReady(peer, received);
        return;
    }
    if (call->isCompleted())
        return;
    // An authenticated Report of a clock gone out of step: take the
    // agent's boots and time and send once more.
    if (statistic == UsmStatistic::notInTimeWindows && securityState >= SNMP_STATE_AUTHENTICATED &&
        !call->resynchronised && received.engineId == peer->header.engineId) {
        call->resynchronised = true;
        peer->header.engineBoots = received.engineBoots;
        peer->timeOffset = int32_t(uint32_t(received.engineTime) - nowSeconds());
        call->log() << "not in time window, resynchronised" << endl;
        if (buildMessage(call))
            send(call);
        return;
    }
    // Anything else ends the call; an unauthenticated Report can do no
    // more than that (it changes nothing of the peer).
    string text = statistic ? authenticationFailure(call->profile(), statistic) : "report " + oidToString(oid);
    call->log() << text << endl;
    end(call, CALL_FAILED, text);
}

RefPtr<Snmp> createSnmp() {
    RefPtr<UDP> socket = createUdpSocket();
    socket->bind(0);
    return new Snmp(socket);
}
