#pragma once
// `MyNetbios`: the handler of NetBIOS calls. It asks a host for its name
// table with a node status request on UDP port 137 and reports the host's
// computer name (the reply's name) and its workgroup or domain (`group`).
//
// Answers are matched by transaction id and must come from the address
// asked, port 137; every length in an answer is checked against the bytes
// received. Names are reported without their suffix byte and padding. The
// code is pure apart from the socket it is given.

#include "base/idallocator.h"
#include "core/map.h"
#include "net/call.h"
#include "net/udpsocket.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

class NetbiosCall;

const uint32_t netbiosPort = 137;
const size_t nodeStatusRequestSize = 50;
// Transaction ids are drawn from 0 to this.
const uint32_t lastNetbiosId = 65000;

// Writes the node status request for the wildcard name with the id given
// into the 50 bytes at `buffer`.
void writeNodeStatusRequest(uint8_t* buffer, uint16_t transactionId);

// What a node status response says.
struct NodeStatus {
    uint16_t transactionId = 0;
    string computerName;
    string group;
};

// Reads a node status response of `length` bytes. False when it is not one
// to use; `problem` then says why, or stays empty for faults not worth a
// log line.
bool readNodeStatusReply(const uint8_t* data, size_t length, NodeStatus& status, string& problem);

// The text of a 16-byte name entry: the 15 name bytes without their
// trailing spaces and zero bytes (the suffix byte is dropped); empty for the
// special entries that start with byte 0x01.
string netbiosNameText(const uint8_t* name);

class MyNetbios : public CallHandler {
public:
    // Takes a reference to the socket and becomes its receive callback.
    explicit MyNetbios(UDP* socket);
    ~MyNetbios() override;

    RefPtr<CallReply> call(CallRequest* request) override;
    // A NetbiosCallRequest with its defaults.
    RefPtr<CallRequest> newRequest() override;
    // An empty NetbiosCallReply.
    RefPtr<CallReply> newReply() override;

    // The socket's callback.
    void onPacket(const UdpPacket& packet);

    // Requests sent and not yet released by their callers.
    size_t pendingCount() const { return nbids.size(); }
    uint64_t freeIdCount() const { return ids.freeCount(); }

private:
    friend class NetbiosCall;

    // The call's reply is going away.
    void forget(NetbiosCall* call);

    map<uint32_t, NetbiosCall*> nbids;
    RefPtr<UDP> socket;
    IdAllocator ids;
};

// A handler on a new socket bound to any local port.
RefPtr<MyNetbios> createMyNetbios();
