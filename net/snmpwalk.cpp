#include "net/snmpwalk.h"

#include "base/log.h"
#include "core/platform/nativesockets.h"
#include "net/ber.h"
#include "net/randomid.h"
#include "net/oid.h"
#include "net/snmpclient.h"
#include "net/snmpprofile.h"
#include "net/trafficcounters.h"

#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>

namespace {

const char cannotBuild[] = "could not create request packet";
// Request ids stay positive 32-bit integers.
const uint32_t lastRequestId = 0x7FFFFFFE;
// Variables wait on the loop's thread at most this long (microseconds)
// before they go to the GUI thread unless the walk says otherwise: a fast
// walk hands them on in batches, each a wake-up of both threads. The first
// batch of a walk never waits longer, so that its rows begin at once
// whatever the later batches wait.
const uint32_t walkReportDelay = 10000;

// Arc by arc; a prefix comes before the OIDs under it.
bool isBefore(const vector<uint32_t>& first, const vector<uint32_t>& second) {
    for (size_t i = 0; i < first.size() && i < second.size(); ++i)
        if (first[i] != second[i])
            return first[i] < second[i];
    return first.size() < second.size();
}

bool isPrefix(const vector<uint32_t>& prefix, const vector<uint32_t>& oid) {
    if (prefix.size() > oid.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (prefix[i] != oid[i])
            return false;
    return true;
}

// The profile a request carries, when it is one.
SnmpProfile* profileOf(const SnmpCallRequest* request) {
    BaseObject* profile = request->profile.get();
    if (!profile || strcmp(profile->getTypeName(), "Snmp Profile") != 0)
        return nullptr;
    return static_cast<SnmpProfile*>(profile);
}

// What the loop's thread hands to the GUI thread: variables, and at the
// end the outcome.
class WalkReport : public IoReport {
public:
    WalkReport() : ended(false), error(0), sendError(0) {}

    vector<RefPtr<SnmpOidReply>> variables;
    bool ended;
    uint32_t error;
    string status;
    // A send the system refused (errno), whose text the GUI thread makes.
    int sendError;
};

// One walk of version 1 or 2c on the loop's thread.
class WalkExchange : public IoExchange {
public:
    WalkExchange(const SnmpWalkRules& rules, uint32_t address, const SnmpProfile& profile, uint32_t tries,
        uint32_t tryTimeout, uint32_t reportDelay)
        : rules(rules),
          address(address),
          port(profile.port),
          version(profile.version),
          community(profile.community),
          tries(tries),
          tryTimeout(tryTimeout),
          reportDelay(reportDelay),
          triesLeft(0),
          requestId(randomId16() + 1),
          pending(nullptr),
          reportSince(0),
          retransmitAt(0) {}
    ~WalkExchange() override { delete pending; }

    void start(IoExchangeContext& context) override { sendCurrent(context); }

    void onDeadline(IoExchangeContext& context) override;

    void onDatagram(IoExchangeContext& context, const IoEvent& datagram) override;

private:
    void sendCurrent(IoExchangeContext& context);
    void transmit(IoExchangeContext& context);
    // The next deadline: the retransmission, or earlier the hand-over of
    // the variables gathered.
    void armDeadline(IoExchangeContext& context);
    void flush(IoExchangeContext& context);
    void end(IoExchangeContext& context, uint32_t error, const string& status, int sendError = 0);
    WalkReport* report() {
        if (!pending)
            pending = new WalkReport;
        return pending;
    }
    // When the variables of `pending` go.
    uint64_t reportDue() const {
        return reportSince + (reported || reportDelay < walkReportDelay ? reportDelay : walkReportDelay);
    }

    SnmpWalkRules rules;
    uint32_t address;
    uint32_t port;
    uint32_t version;
    string community;
    uint32_t tries;
    uint32_t tryTimeout;
    uint64_t reportDelay;
    uint32_t triesLeft;
    uint32_t requestId;
    // The request out is a bulk.
    bool askedBulk = false;
    vector<uint8_t> message;
    WalkReport* pending;
    // When the oldest variable of `pending` came; 0 for none.
    uint64_t reportSince;
    // A batch went to the GUI thread.
    bool reported = false;
    uint64_t retransmitAt;
};

void WalkExchange::sendCurrent(IoExchangeContext& context) {
    requestId = requestId >= lastRequestId ? 1 : requestId + 1;
    vector<RefPtr<SnmpOidRequest>> oids;
    RefPtr<SnmpOidRequest> oid(new SnmpOidRequest);
    oid->oid = rules.current();
    oids.push_back(oid);
    OutStream out;
    out.quiet = true;
    askedBulk = rules.repetitions() > 0;
    writeCommunityRequest(out, version, community, requestId, rules.getNext(), oids, rules.repetitions());
    if (out.failed()) {
        end(context, CALL_FAILED, cannotBuild);
        return;
    }
    message.swap(out.bytes());
    triesLeft = tries;
    transmit(context);
}

void WalkExchange::transmit(IoExchangeContext& context) {
    if (triesLeft == 0) {
        end(context, CALL_TIMEOUT, errorText(CALL_TIMEOUT));
        return;
    }
    --triesLeft;
    if (!context.sendTo(message.data(), message.size(), address, port)) {
        // No retransmission fares better (no route, a datagram too large).
        end(context, CALL_FAILED, string(), errno);
        return;
    }
    retransmitAt = context.now() + uint64_t(tryTimeout) * 1000u;
    armDeadline(context);
}

void WalkExchange::armDeadline(IoExchangeContext& context) {
    uint64_t next = retransmitAt;
    if (pending && reportSince && reportDue() < next)
        next = reportDue();
    uint64_t now = context.now();
    context.setDeadline(next <= now ? 0 : uint32_t((next - now + 999) / 1000));
}

void WalkExchange::flush(IoExchangeContext& context) {
    if (!pending)
        return;
    context.report(pending);
    pending = nullptr;
    reportSince = 0;
    reported = true;
}

void WalkExchange::onDeadline(IoExchangeContext& context) {
    uint64_t now = context.now();
    if (pending && reportSince && now >= reportDue())
        flush(context);
    if (now >= retransmitAt)
        transmit(context);
    else
        armDeadline(context);
}

void WalkExchange::end(IoExchangeContext& context, uint32_t error, const string& status, int sendError) {
    WalkReport* last = report();
    pending = nullptr;
    last->ended = true;
    last->error = error;
    last->status = status;
    last->sendError = sendError;
    context.finish();
    context.report(last);
}

void WalkExchange::onDatagram(IoExchangeContext& context, const IoEvent& datagram) {
    // Only an answer from the agent asked counts.
    if (datagram.kind != IoEvent::datagram || datagram.address != address || datagram.port != port)
        return;
    InStream in(datagram.data, datagram.length);
    in.quiet = true;
    int32_t answerVersion = 0;
    string answerCommunity;
    if (!in.enterSequence() || !in.getInt(answerVersion) || uint32_t(answerVersion) != version ||
        !in.getString(answerCommunity))
        return;
    int tag = in.peekTag();
    uint32_t answerId = 0;
    uint32_t errorStatus = 0;
    uint32_t errorIndex = 0;
    if (!in.enterSequence() || !in.getInt(answerId) || answerId != requestId || !in.getInt(errorStatus) ||
        !in.getInt(errorIndex) || tag != BER_RESPONSE || answerCommunity != community)
        return;
    vector<RefPtr<SnmpOidReply>> replies;
    uint32_t valueError = 0;
    readSnmpBindings(in, replies, [&](const char*) { valueError = 3; });
    // An empty answer is left to the retransmissions and the time-out.
    if (replies.empty())
        return;
    context.clearDeadline();
    vector<RefPtr<SnmpOidReply>> delivered;
    uint32_t endError = 0;
    string status;
    uint32_t error = valueError ? valueError : errorStatus;
    bool goOn;
    if (askedBulk) {
        goOn = rules.onBulkReply(error, replies, delivered, status);
    } else {
        RefPtr<SnmpOidReply> deliver;
        goOn = rules.onReply(error, snmpErrorStatusText(errorStatus), replies, deliver, endError, status);
        if (deliver)
            delivered.push_back(deliver);
    }
    if (!delivered.empty()) {
        vector<RefPtr<SnmpOidReply>>& variables = report()->variables;
        variables.insert(variables.end(), delivered.begin(), delivered.end());
        if (!reportSince)
            reportSince = context.now();
    }
    if (!goOn) {
        end(context, endError, status);
        return;
    }
    if (pending && context.now() >= reportDue())
        flush(context);
    sendCurrent(context);
}

}  // namespace

// Rules ----------------------------------------------------------------------

SnmpWalkRules::SnmpWalkRules(SnmpWalkType type, const vector<uint32_t>& oid, uint32_t repetitions)
    : walkType(type), bulkRepetitions(type == SnmpWalkType::specific ? 0 : repetitions) {
    if (type != SnmpWalkType::all) {
        startOid = oid;
        currentOid = oid;
    }
    while (currentOid.size() < 2)
        currentOid.push_back(0);
}

bool SnmpWalkRules::onReply(uint32_t error, const string& errorText, const vector<RefPtr<SnmpOidReply>>& replies,
    RefPtr<SnmpOidReply>& deliver, uint32_t& endError, string& status) {
    deliver = nullptr;
    endError = 0;
    // "no such oid" and "bad value" still carry a variable.
    if (error != 0 && error != 2 && error != 3) {
        endError = error;
        status = errorText;
        return false;
    }
    if (replies.empty() || !replies[0]) {
        status = "no response";
        return false;
    }
    SnmpOidReply* variable = replies[0].get();
    // An OID that does not advance would walk forever: the same one is how
    // agents say the end, an earlier one is an agent that loops.
    if (walkType != SnmpWalkType::specific) {
        if (variable->oid == currentOid) {
            status = "end of mib";
            return false;
        }
        if (isBefore(variable->oid, currentOid)) {
            endError = CALL_FAILED;
            status = "oid not increasing: " + oidToString(variable->oid) + " after " + oidToString(currentOid);
            return false;
        }
    }
    currentOid = variable->oid;
    if (walkType == SnmpWalkType::subtree && !isPrefix(startOid, currentOid)) {
        status = "done";
        return false;
    }
    deliver = variable;
    if (walkType == SnmpWalkType::specific) {
        status = "done";
        return false;
    }
    return true;
}

bool SnmpWalkRules::onBulkReply(uint32_t error, const vector<RefPtr<SnmpOidReply>>& replies,
    vector<RefPtr<SnmpOidReply>>& delivered, string& status) {
    // Trusted as get-next's answers would be: no error, no more variables
    // than asked, each after the one before it (the first after the OID
    // asked); an endOfMibView ends the list.
    bool trusted = error == 0 && !replies.empty() && replies.size() <= bulkRepetitions;
    const vector<uint32_t>* previous = &currentOid;
    size_t usable = 0;
    bool atEnd = false;
    for (; trusted && usable < replies.size(); ++usable) {
        const SnmpOidReply* variable = replies[usable].get();
        if (variable && variable->type == BER_END_OF_MIB_VIEW) {
            atEnd = true;
            break;
        }
        if (!variable || !isBefore(*previous, variable->oid))
            trusted = false;
        else
            previous = &variable->oid;
    }
    if (!trusted) {
        bulkRepetitions = 0;
        return true;
    }
    for (size_t i = 0; i < usable; ++i) {
        currentOid = replies[i]->oid;
        if (walkType == SnmpWalkType::subtree && !isPrefix(startOid, currentOid)) {
            status = "done";
            return false;
        }
        delivered.push_back(replies[i]);
    }
    if (atEnd) {
        status = "end of mib";
        return false;
    }
    return true;
}

// The walk -------------------------------------------------------------------

SnmpWalk::SnmpWalk()
    : isWalking(false),
      inLoop(false),
      batchMicros(walkReportDelay),
      variables(0),
      tries(0),
      tryTimeout(0),
      rules(SnmpWalkType::all, vector<uint32_t>()) {
    caller = [](CallRequest* call, function<void(CallReply*)> done) -> RefPtr<CallReply> {
        NetState* state = getNetState();
        return state ? state->call(call, static_cast<function<void(CallReply*)>&&>(done)) : nullptr;
    };
}

SnmpWalk::~SnmpWalk() {
    stop();
}

void SnmpWalk::setHandlers(const VariablesHandler& variablesReceived, const EndHandler& ended) {
    variablesHandler = variablesReceived;
    endHandler = ended;
}

void SnmpWalk::setCaller(const Caller& call) {
    caller = call;
}

void SnmpWalk::stop() {
    isWalking = false;
    outstanding = nullptr;
    endTimer.stop();
    endpoint.close();
}

void SnmpWalk::start(SnmpCallRequest* given, SnmpWalkType type, const vector<uint32_t>& oid) {
    stop();
    isWalking = true;
    inLoop = false;
    variables = 0;
    rules = SnmpWalkRules(type, oid);
    // A copy: the steps set its OID, and the caller's request stays as it is.
    request = new SnmpCallRequest;
    request->address = given->address;
    request->profile = given->profile;
    request->agentID = given->agentID;
    request->getNext = rules.getNext();
    SnmpProfile* profile = profileOf(given);
    if (!profile) {
        endLater(CALL_FAILED, "no profile");
        return;
    }
    tries = given->tries ? given->tries : profile->tryCount;
    tryTimeout = given->tryTimeout ? given->tryTimeout : profile->tryTimeout;
    if (profile->version != SnmpProfileVersion::v1 && profile->version != SnmpProfileVersion::v2c &&
        profile->version != SnmpProfileVersion::v3) {
        endLater(CALL_FAILED, "bad profile version");
        return;
    }
    OutStream check;
    check.putOid(rules.current());
    if (check.failed()) {
        endLater(CALL_FAILED, "bad oid in request");
        return;
    }
    // The server and the agents ask by get-next: the request carries no
    // repetitions to them.
    if (profile->version != SnmpProfileVersion::v1 && !stepping)
        rules = SnmpWalkRules(type, oid, snmpBulkRepetitions);
    if (profile->version == SnmpProfileVersion::v3 || stepping) {
        sendStep();
        return;
    }
    startInLoop(profile);
}

void SnmpWalk::startInLoop(SnmpProfile* profile) {
    if (!endpoint.open([this](IoEvent& event) { onEvent(event); })) {
        endLater(CALL_FAILED, "socket failed");
        return;
    }
    int fd = platform::native::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        endLater(CALL_FAILED, "socket failed: " + nativeSocketErrorText(errno));
        return;
    }
    endpoint.watch(fd, IoWatchKind::datagrams);
    inLoop = true;
    endpoint.loop()->startExchange(
        fd, new WalkExchange(rules, request->address, *profile, tries, tryTimeout, batchMicros));
}

void SnmpWalk::sendStep() {
    // Each step anew: the handler counts the tries down in the request.
    request->tries = tries;
    request->tryTimeout = tryTimeout;
    request->timeout = tries * tryTimeout;
    request->oids.clear();
    RefPtr<SnmpOidRequest> oid(new SnmpOidRequest);
    oid->oid = rules.current();
    request->oids.push_back(oid);
    request->bulkRepetitions = rules.repetitions();
    outstanding = caller(request.get(), [this](CallReply* done) { onStepReply(done); });
    if (!outstanding)
        endLater(CALL_FAILED, errorText(CALL_FAILED));
}

void SnmpWalk::onStepReply(CallReply* done) {
    if (!isWalking)
        return;
    // Held: releasing the outstanding call may release the reply.
    RefPtr<CallReply> reply(done);
    outstanding = nullptr;
    SnmpCallReply* snmp = static_cast<SnmpCallReply*>(done);
    vector<RefPtr<SnmpOidReply>> batch;
    uint32_t endError = 0;
    string status;
    bool goOn;
    // A failed call (a time-out, a send) ends a bulk walk as any other.
    if (request->bulkRepetitions && snmp->replies.size()) {
        goOn = rules.onBulkReply(snmp->error, snmp->replies, batch, status);
    } else {
        RefPtr<SnmpOidReply> deliver;
        goOn = rules.onReply(snmp->error, snmp->errorString, snmp->replies, deliver, endError, status);
        if (deliver)
            batch.push_back(deliver);
    }
    if (!batch.empty()) {
        RefPtr<SnmpWalk> self(this);
        hand(batch);
        if (!isWalking)
            return;
    }
    if (!goOn) {
        end(endError, status);
        return;
    }
    sendStep();
}

void SnmpWalk::onEvent(IoEvent& event) {
    if (event.kind != IoEvent::exchangeReport || !isWalking)
        return;
    WalkReport* report = static_cast<WalkReport*>(event.report);
    TrafficCounters& counters = getTrafficCounters();
    counters.add(TrafficCounters::bytesSent, report->bytesSent);
    counters.add(TrafficCounters::datagramBytesSent, report->bytesSent);
    counters.add(TrafficCounters::datagramsSent, report->datagramsSent);
    counters.add(TrafficCounters::bytesReceived, report->bytesReceived);
    counters.add(TrafficCounters::datagramBytesReceived, report->bytesReceived);
    counters.add(TrafficCounters::datagramsReceived, report->datagramsReceived);
    RefPtr<SnmpWalk> self(this);
    if (!report->variables.empty()) {
        hand(report->variables);
        if (!isWalking)
            return;
    }
    if (!report->ended)
        return;
    string status = report->status;
    if (report->sendError)
        status = "send failed: " + nativeSocketErrorText(report->sendError);
    end(report->error, status);
}

void SnmpWalk::hand(const vector<RefPtr<SnmpOidReply>>& batch) {
    variables += uint32_t(batch.size());
    if (variablesHandler) {
        VariablesHandler handler(variablesHandler);
        handler(batch);
    }
}

void SnmpWalk::end(uint32_t error, const string& status) {
    stop();
    if (endHandler) {
        EndHandler handler(endHandler);
        handler(error, status);
    }
}

void SnmpWalk::endLater(uint32_t error, const string& status) {
    outstanding = nullptr;
    endpoint.close();
    endTimer.start(0, [this, error, status] {
        RefPtr<SnmpWalk> self(this);
        end(error, status);
    });
}
