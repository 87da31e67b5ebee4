#include "net/resolver.h"

#include "base/assert.h"
#include "base/dnslabels.h"
#include "base/errortext.h"
#include "base/formatstring.h"
#include "base/log.h"
#include "net/calltypes.h"
#include "net/dnsmessage.h"
#include "net/randomid.h"

namespace {

const uint32_t lastQueryId = 0xFFFF;
// Random draws before taking the next free id in order (only when most
// ids are in use).
const int randomAttempts = 16;
const size_t queryBufferSize = 512;

bool contains(const vector<vector<string>>& names, const vector<string>& name) {
    for (const vector<string>& entry : names)
        if (entry == name)
            return true;
    return false;
}

}  // namespace

// The reply of a DNS call with what the resolver needs to match its answer.
// It holds its resolver, so that the id and the table entry it owns stay
// valid for as long as it lives.
class ResolverCall : public DnsCallReply {
public:
    ResolverCall(Resolver* resolver, DnsCallRequest* request)
        : resolver(resolver),
          request(request),
          dnsId(noId),
          inTable(false),
          queryType(0),
          serverAddress(0),
          serverPort(0) {}
    ~ResolverCall() override { resolver->forget(this); }

    RefPtr<Resolver> resolver;
    RefPtr<DnsCallRequest> request;
    uint32_t dnsId;
    bool inTable;
    uint16_t queryType;
    vector<string> question;
    // Where the query went; the answer must come from there.
    uint32_t serverAddress;
    uint32_t serverPort;
};

Resolver::Resolver(UDP* socket)
    : ids(0, lastQueryId), socket(socket), idSource(&randomId16), overrideAddress(0), overridePort(0) {
    if (this->socket)
        this->socket->setReceiveCallback([this](const UdpPacket& packet) { onPacket(packet); });
}

Resolver::~Resolver() {
    // Every reply holds the resolver: none can be left.
    ASSERT(dnsids.empty());
    if (socket)
        socket->setReceiveCallback(nullptr);
}

RefPtr<CallRequest> Resolver::newRequest() {
    return new DnsCallRequest;
}

RefPtr<CallReply> Resolver::newReply() {
    return new DnsCallReply;
}

void Resolver::setServerOverride(uint32_t address, uint32_t port) {
    overrideAddress = address;
    overridePort = port;
}

void Resolver::setSystemServerLookup(const function<uint32_t()>& lookup) {
    systemServer = lookup;
}

void Resolver::setIdSource(const function<uint32_t()>& source) {
    idSource = source;
}

bool Resolver::allocateId(uint32_t& id) {
    if (ids.freeCount() == 0)
        return false;
    for (int attempt = 0; attempt < randomAttempts; ++attempt) {
        uint32_t candidate = idSource() & lastQueryId;
        if (!ids.isAllocated(candidate)) {
            id = ids.allocAt(candidate);
            return true;
        }
    }
    id = ids.alloc();
    return true;
}

void Resolver::forget(ResolverCall* call) {
    if (call->inTable) {
        dnsids.erase(call->dnsId);
        call->inTable = false;
    }
    if (call->dnsId != BaseObject::noId) {
        ids.free(call->dnsId);
        call->dnsId = BaseObject::noId;
    }
}

RefPtr<CallReply> Resolver::call(CallRequest* request) {
    DnsCallRequest* dnsRequest = static_cast<DnsCallRequest*>(request);
    RefPtr<ResolverCall> reply = new ResolverCall(this, dnsRequest);

    if (ids.freeCount() == 0) {
        reply->failLater("too many requests", CALL_FAILED);
        return reply;
    }

    if (dnsRequest->host != 0) {
        uint32_t host = dnsRequest->host;
        reply->addresses.push_back(host);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&host);
        for (int i = 3; i >= 0; --i)
            reply->question.push_back(formatString("%u", unsigned(bytes[i])));
        reply->question.push_back("in-addr");
        reply->question.push_back("arpa");
        reply->queryType = DNS_TYPE_PTR;
    } else {
        reply->names.push_back(dnsRequest->name);
        if (!dnsNameToLabels(dnsRequest->name, reply->question)) {
            debugLog() << "Resolver: " << "bad name to resolve: " << dnsRequest->name << endl;
            reply->failLater("not a valid domain name", CALL_FAILED);
            return reply;
        }
        reply->queryType = DNS_TYPE_A;
    }

    if (overrideAddress != 0) {
        reply->serverAddress = overrideAddress;
        reply->serverPort = overridePort;
    } else {
        reply->serverAddress = dnsRequest->server;
        reply->serverPort = dnsRequest->port;
        if (reply->serverAddress == 0 && systemServer)
            reply->serverAddress = systemServer();
        if (reply->serverAddress == 0) {
            reply->failLater("no DNS server", CALL_FAILED);
            return reply;
        }
    }

    allocateId(reply->dnsId);

    DnsMessage query;
    query.setId(uint16_t(reply->dnsId));
    query.setRecursionDesired(true);
    query.addQuestion(reply->question, reply->queryType, DNS_CLASS_IN);
    uint8_t buffer[queryBufferSize];
    int length = query.write(buffer, sizeof buffer);
    if (length <= 0 || query.headerCount(0) != 1) {
        reply->failLater("could not create request packet", CALL_FAILED);
        return reply;
    }

    if (!socket || !socket->sendTo(buffer, size_t(length), reply->serverAddress, reply->serverPort)) {
        reply->failLater("send failed: " + getSocketErrorMessage(), CALL_FAILED);
        return reply;
    }
    dnsids.insert(reply->dnsId, reply);
    reply->inTable = true;
    return reply;
}

void Resolver::onPacket(const UdpPacket& packet) {
    if (packet.error)
        return;
    DnsMessage answer;
    if (!answer.read(packet.data, size_t(packet.length))) {
        debugLog() << "Resolver: " << "reply parse failed" << endl;
        return;
    }
    if (!answer.isResponse())
        return;
    auto entry = dnsids.find(answer.id());
    if (entry == dnsids.end())
        return;
    ResolverCall* call = entry->value;
    if (packet.address != call->serverAddress || packet.port != call->serverPort)
        return;
    // A retransmission, or an answer that came after the time-out.
    if (call->isCompleted())
        return;
    if (answer.questions.size() != 1) {
        debugLog() << "Resolver: " << "reply has not one question " << uint32_t(answer.questions.size()) << endl;
        return;
    }
    const DnsQuestion& question = answer.questions[0];
    if (question.type != call->queryType || !(question.name == call->question)) {
        debugLog() << "Resolver: " << "reply not answer to asked question" << endl;
        return;
    }
    complete(call, answer);
}

void Resolver::complete(ResolverCall* call, const DnsMessage& answer) {
    const vector<DnsRecord>& records = answer.answers;
    if (call->queryType == DNS_TYPE_A) {
        vector<uint32_t> found;
        vector<string> current = call->question;
        vector<vector<string>> followed;
        size_t index = 0;
        while (index < records.size()) {
            const DnsRecord& record = records[index];
            if (record.name == current) {
                if (record.type == DNS_TYPE_CNAME) {
                    if (record.target == current || contains(followed, record.target)) {
                        debugLog() << "Resolver: " << "reply with loop" << endl;
                        return;
                    }
                    followed.push_back(current);
                    current = record.target;
                    // The chain may continue anywhere in the section.
                    index = 0;
                    continue;
                }
                if (record.type == DNS_TYPE_A)
                    found.push_back(record.address);
            }
            ++index;
        }
        for (uint32_t address : found)
            call->addresses.push_back(address);
    } else {
        for (const DnsRecord& record : records)
            if (record.type == call->queryType && record.name == call->question)
                call->names.push_back(labelsToText(record.target));
    }
    unsigned code = answer.responseCode();
    call->error = code;
    const char* name = dnsResponseCodeName(code);
    call->errorString = name ? string(name) : errorText(code);
    call->finish();
}
