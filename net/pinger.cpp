#include "net/pinger.h"

#include "base/assert.h"
#include "base/errortext.h"
#include "base/formatstring.h"
#include "base/log.h"
#include "net/calltypes.h"
#include "net/icmppacket.h"
#include "net/ioloop.h"

#include <unistd.h>

namespace {

const uint32_t lastSequence = 0xFFFF;

const char* resultText(uint32_t code) {
    switch (code) {
    case 1:
        return "net unreachable";
    case 2:
        return "host unreachable";
    case 3:
        return "filtered";
    case 4:
        return "ttl exceeded";
    default:
        return nullptr;
    }
}

}  // namespace

// The reply of a ping with what the pinger needs to match its answer. It
// holds its pinger, so that the sequence number and the table entry it owns
// stay valid for as long as it lives.
class PingCall : public PingCallReply {
public:
    explicit PingCall(Pinger* pinger)
        : pinger(pinger), sequence(noId), inTable(false), target(0), acceptAll(false), sentMicros(0) {}
    ~PingCall() override { pinger->forget(this); }

    RefPtr<Pinger> pinger;
    uint32_t sequence;
    bool inTable;
    uint32_t target;
    bool acceptAll;
    // When the request went (ioClockMicros).
    uint64_t sentMicros;
};

Pinger::Pinger(IcmpSocket* socket, uint32_t identifier)
    : identifier(identifier), sequenceIds(0, lastSequence), socket(socket) {
    if (!this->socket) {
        setupError = "no socket";
    } else {
        setupError = this->socket->setupError();
        if (setupError.empty())
            this->socket->setReceiveCallback([this](const IcmpDatagram& datagram) { onDatagram(datagram); });
    }
    if (!setupError.empty())
        debugLog() << "Pinger: " << setupError << endl;
}

Pinger::~Pinger() {
    // Every reply holds the pinger: none can be left.
    ASSERT(icmps.empty());
    if (socket && setupError.empty())
        socket->setReceiveCallback(nullptr);
}

RefPtr<CallRequest> Pinger::newRequest() {
    return new PingCallRequest;
}

RefPtr<CallReply> Pinger::newReply() {
    return new PingCallReply;
}

void Pinger::forget(PingCall* call) {
    if (call->inTable) {
        icmps.erase(call->sequence);
        call->inTable = false;
    }
    if (call->sequence != BaseObject::noId) {
        sequenceIds.free(call->sequence);
        call->sequence = BaseObject::noId;
    }
}

RefPtr<CallReply> Pinger::call(CallRequest* request) {
    RefPtr<PingCall> reply = new PingCall(this);
    if (!setupError.empty()) {
        reply->failLater(setupError, CALL_FAILED);
        return reply;
    }
    RefPtr<CallRequest> held(request);
    PingCallRequest* ping = static_cast<PingCallRequest*>(request);
    if (ping->size < smallestPingSize || ping->size > largestPingSize) {
        reply->failLater(formatString("bad packet size %u", unsigned(ping->size)), CALL_FAILED);
        return reply;
    }
    if (sequenceIds.freeCount() == 0) {
        reply->failLater("too many pings", CALL_FAILED);
        return reply;
    }
    reply->sequence = sequenceIds.alloc();
    size_t length = ping->size - ipHeaderSize;
    writeEchoRequest(packet, length, uint16_t(identifier), reply->sequence);
    if (ping->ttl == 0)
        ping->ttl = 255;
    if (!socket->setTimeToLive(ping->ttl))
        debugLog() << "Pinger: " << "setsockopt IP_TTL failed " << getSocketErrorText() << endl;
    reply->sentMicros = ioClockMicros();
    if (!socket->sendTo(packet, length, ping->host)) {
        reply->failLater("send failed: " + getSocketErrorMessage(), CALL_FAILED);
        return reply;
    }
    reply->target = ping->host;
    reply->acceptAll = ping->acceptAll;
    icmps.insert(reply->sequence, reply);
    reply->inTable = true;
    return reply;
}

void Pinger::onDatagram(const IcmpDatagram& datagram) {
    IcmpAnswer answer;
    if (!readIcmpAnswer(datagram.data, datagram.length, answer))
        return;
    if (answer.identifier != uint16_t(identifier))
        return;
    auto entry = icmps.find(answer.sequence);
    if (entry == icmps.end())
        return;
    PingCall* call = entry->value;
    // An error is about our request when the request it quotes was going to
    // the target; it then comes from a router on the way.
    if (answer.target != call->target && !call->acceptAll)
        return;
    // A duplicate, or an answer that came after the time-out.
    if (call->isCompleted())
        return;
    RefPtr<CallReply> held(call);
    call->error = icmpResultCode(answer.type, answer.code);
    const char* text = resultText(call->error);
    call->errorString = text ? string(text) : errorText(call->error);
    call->address = answer.source;
    call->size = uint32_t(datagram.length);
    call->ttl = answer.ttl;
    // The round trip ends when the answer arrived, not when the GUI thread
    // got to it.
    if (datagram.received && datagram.received >= call->sentMicros) {
        call->duration = uint32_t((datagram.received - call->sentMicros) / 1000u);
        call->complete();
        return;
    }
    call->finish();
}

RefPtr<Pinger> createPinger() {
    RefPtr<IcmpSocket> socket = createIcmpSocket(uint32_t(getpid()));
    return new Pinger(socket, uint32_t(getpid()));
}
