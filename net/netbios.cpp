#include "net/netbios.h"

#include "base/assert.h"
#include "base/errortext.h"
#include "base/formatstring.h"
#include "base/log.h"
#include "net/calltypes.h"

#include <string.h>

namespace {

const size_t headerSize = 12;
// Length byte, the 32 characters of the encoded wildcard name "*", end byte.
const size_t encodedNameSize = 34;
const uint8_t wildcardName[encodedNameSize + 1] = "\x20" "CKAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
const uint16_t typeNodeStatus = 0x0021;
const uint16_t classInternet = 0x0001;
// Type, class, time to live, data length.
const size_t resourceFieldsSize = 10;
const size_t nameEntrySize = 18;
const size_t nameBytes = 16;

uint16_t read16(const uint8_t* bytes) {
    return uint16_t(bytes[0] << 8 | bytes[1]);
}

void write16(uint8_t* bytes, uint16_t value) {
    bytes[0] = uint8_t(value >> 8);
    bytes[1] = uint8_t(value);
}

}  // namespace

void writeNodeStatusRequest(uint8_t* buffer, uint16_t transactionId) {
    memset(buffer, 0, nodeStatusRequestSize);
    write16(buffer, transactionId);
    write16(buffer + 4, 1);
    // The terminating zero of the literal is the name's end byte.
    memcpy(buffer + headerSize, wildcardName, encodedNameSize);
    write16(buffer + headerSize + encodedNameSize, typeNodeStatus);
    write16(buffer + headerSize + encodedNameSize + 2, classInternet);
}

string netbiosNameText(const uint8_t* name) {
    if (name[0] == 0x01)
        return string();
    size_t length = nameBytes - 1;
    while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == 0))
        --length;
    return string(reinterpret_cast<const char*>(name), length);
}

bool readNodeStatusReply(const uint8_t* data, size_t length, NodeStatus& status, string& problem) {
    problem = string();
    if (length < headerSize) {
        problem = "too small";
        return false;
    }
    uint8_t flagsHigh = data[2], flagsLow = data[3];
    if (!(flagsHigh & 0x80)) {
        problem = "not a response";
        return false;
    }
    if ((flagsHigh >> 3) & 0x0F) {
        problem = "not a name query";
        return false;
    }
    if (flagsLow & 0x0F) {
        problem = formatString("error %u", unsigned(flagsLow & 0x0F));
        return false;
    }
    if (read16(data + 4) != 0)
        return false;
    if (read16(data + 6) == 0) {
        problem = "no answer";
        return false;
    }
    size_t offset = headerSize;
    if (length - offset < encodedNameSize)
        return false;
    if (memcmp(data + offset, wildcardName, encodedNameSize) != 0) {
        problem = "bad name";
        return false;
    }
    offset += encodedNameSize;
    if (length - offset < resourceFieldsSize)
        return false;
    if (read16(data + offset) != typeNodeStatus) {
        problem = "bad type";
        return false;
    }
    if (read16(data + offset + 2) != classInternet) {
        problem = "bad class";
        return false;
    }
    size_t dataLength = read16(data + offset + 8);
    offset += resourceFieldsSize;
    if (dataLength == 0 || dataLength > length - offset)
        return false;

    // Only the data the answer declares counts, and only what arrived of it.
    const uint8_t* entry = data + offset + 1;
    size_t left = dataLength - 1;
    unsigned count = data[offset];
    status.transactionId = read16(data);
    status.computerName = string();
    status.group = string();
    for (unsigned index = 0; index < count; ++index) {
        if (left < nameEntrySize)
            return false;
        bool isGroup = (entry[nameBytes] & 0x80) != 0;
        string& slot = isGroup ? status.group : status.computerName;
        if (slot.empty())
            slot = netbiosNameText(entry);
        entry += nameEntrySize;
        left -= nameEntrySize;
    }
    return true;
}

// The reply of a NetBIOS call with what the handler needs to match its
// answer. It holds its handler, so that the id and the table entry it owns
// stay valid for as long as it lives.
class NetbiosCall : public NetbiosCallReply {
public:
    explicit NetbiosCall(MyNetbios* handler)
        : handler(handler), transactionId(noId), inTable(false), address(0), port(0) {}
    ~NetbiosCall() override { handler->forget(this); }

    RefPtr<MyNetbios> handler;
    uint32_t transactionId;
    bool inTable;
    // Where the request went; the answer must come from there.
    uint32_t address;
    uint32_t port;
};

MyNetbios::MyNetbios(UDP* socket) : socket(socket), ids(0, lastNetbiosId) {
    if (this->socket)
        this->socket->setReceiveCallback([this](const UdpPacket& packet) { onPacket(packet); });
}

MyNetbios::~MyNetbios() {
    // Every reply holds the handler: none can be left.
    ASSERT(nbids.empty());
    if (socket)
        socket->setReceiveCallback(nullptr);
}

RefPtr<CallRequest> MyNetbios::newRequest() {
    return new NetbiosCallRequest;
}

RefPtr<CallReply> MyNetbios::newReply() {
    return new NetbiosCallReply;
}

void MyNetbios::forget(NetbiosCall* call) {
    if (call->inTable) {
        nbids.erase(call->transactionId);
        call->inTable = false;
    }
    if (call->transactionId != BaseObject::noId) {
        ids.free(call->transactionId);
        call->transactionId = BaseObject::noId;
    }
}

RefPtr<CallReply> MyNetbios::call(CallRequest* request) {
    NetbiosCallRequest* netbiosRequest = static_cast<NetbiosCallRequest*>(request);
    RefPtr<NetbiosCall> reply = new NetbiosCall(this);
    if (ids.freeCount() == 0) {
        reply->failLater("too many requests", CALL_FAILED);
        return reply;
    }
    reply->transactionId = ids.alloc();
    reply->address = netbiosRequest->address;
    reply->port = netbiosPort;

    uint8_t buffer[nodeStatusRequestSize];
    writeNodeStatusRequest(buffer, uint16_t(reply->transactionId));
    if (!socket || !socket->sendTo(buffer, sizeof buffer, reply->address, reply->port)) {
        reply->failLater("send failed: " + getSocketErrorMessage(), CALL_FAILED);
        return reply;
    }
    nbids.insert(reply->transactionId, reply);
    reply->inTable = true;
    return reply;
}

void MyNetbios::onPacket(const UdpPacket& packet) {
    if (packet.error || packet.length < 0)
        return;
    NodeStatus status;
    string problem;
    if (!readNodeStatusReply(packet.data, size_t(packet.length), status, problem)) {
        if (!problem.empty())
            debugLog() << "NETBIOS: " << problem << endl;
        return;
    }
    auto entry = nbids.find(status.transactionId);
    if (entry == nbids.end()) {
        debugLog() << "Netbios: " << "unknown id " << uint32_t(status.transactionId) << endl;
        return;
    }
    NetbiosCall* call = entry->value;
    // Another host (or a spoofer guessing ids) does not answer for the one asked.
    if (packet.address != call->address || packet.port != call->port) {
        debugLog() << "Netbios: " << "answer from a host not asked" << endl;
        return;
    }
    // A duplicate, or an answer after the time-out.
    if (call->isCompleted())
        return;
    call->name = status.computerName;
    call->group = status.group;
    call->error = 0;
    call->errorString = string();
    call->finish();
}

RefPtr<MyNetbios> createMyNetbios() {
    RefPtr<UDP> socket = createUdpSocket();
    socket->bind(0);
    return new MyNetbios(socket);
}
