// The step logic of the service checks, and the UDP check, which reaches
// its socket only through the UDP interface.

#include "net/servicecheck.h"

#include "net/calltypes.h"

const char* const portUnreachableText = "port unreachable";

CheckSteps::CheckSteps() : index(0) {}

bool CheckSteps::prepare(const string& receive1, const string& send2, const string& receive2, const string& send3,
    const string& receive3, string& failure) {
    const string* receives[3] = {&receive1, &receive2, &receive3};
    sends[0] = send2;
    sends[1] = send3;
    for (size_t i = 0; i < 3; ++i) {
        if (receives[i]->empty())
            continue;
        expressions[i] = createRegex(*receives[i]);
        if (!expressions[i]->isValid()) {
            expressions[i] = nullptr;
            failure = "invalid expected text ";
            failure += char('1' + i);
            return false;
        }
    }
    return true;
}

bool CheckSteps::met(size_t which) {
    return !expressions[which] || expressions[which]->match(received);
}

bool CheckSteps::advance(const function<void(const string&)>& send) {
    ++index;
    const string& text = sends[index - 1];
    if (!text.empty())
        send(text);
    received.clear();
    return !expressions[index];
}

bool CheckSteps::receive(const void* bytes, size_t count, bool skipFirst, const function<void(const string&)>& send) {
    if (index > 2)
        return true;
    if (count >= bufferLimit) {
        received.assign(static_cast<const char*>(bytes) + (count - bufferLimit), bufferLimit);
    } else if (count > 0) {
        if (received.size() + count > bufferLimit)
            received.erase(0, received.size() + count - bufferLimit);
        received.append(static_cast<const char*>(bytes), count);
    }
    if (index == 0) {
        if (!skipFirst && !met(0))
            return false;
        if (advance(send)) {
            index = 3;
            return true;
        }
        return false;
    }
    if (index == 1) {
        if (!met(1))
            return false;
        if (advance(send)) {
            index = 3;
            return true;
        }
        return false;
    }
    if (!met(2))
        return false;
    index = 3;
    return true;
}

namespace {

class UdpCheckCall : public CallReply {
public:
    ~UdpCheckCall() override {
        if (socket)
            socket->setReceiveCallback(function<void(const UdpPacket&)>());
    }

    void onPacket(const UdpPacket& packet) {
        if (isCompleted() || !socket)
            return;
        // The peer's ICMP report that nothing listens there: an answer
        // that can never come, not one that meets an empty expectation.
        if (packet.error) {
            error = CALL_FAILED;
            errorString = portUnreachableText;
            complete();
            return;
        }
        RefPtr<UDP> held = socket;
        bool done = steps.receive(packet.data, packet.data ? size_t(packet.length) : 0, false,
            [&](const string& text) { held->send(text.data(), text.size()); });
        if (done)
            complete();
    }

    // May release the last reference to this call.
    void complete() {
        // Replacing the callback from inside it is safe: the socket calls a copy.
        socket->setReceiveCallback(function<void(const UdpPacket&)>());
        socket = nullptr;
        finish();
    }

    RefPtr<UdpCallRequest> request;
    CheckSteps steps;
    RefPtr<UDP> socket;
};

}  // namespace

UdpServiceCheck::UdpServiceCheck(const function<UDP*()>& socketFactory) : makeSocket(socketFactory) {}

CallReply* UdpServiceCheck::call(CallRequest* base) {
    UdpCallRequest* request = static_cast<UdpCallRequest*>(base);
    UdpCheckCall* call = new UdpCheckCall;
    call->request = request;
    string failure;
    if (!call->steps.prepare(request->receive1, request->send2, request->receive2, request->send3, request->receive3,
            failure)) {
        call->failLater(failure, CALL_FAILED);
        return call;
    }
    RefPtr<UDP> socket = makeSocket();
    if (!socket || !socket->bind(0) || !socket->connect(request->address, request->port)) {
        call->failLater("socket failed", CALL_FAILED);
        return call;
    }
    call->socket = socket;
    socket->setReceiveCallback([call](const UdpPacket& packet) { call->onPacket(packet); });
    // A failed send ends nothing: the time-out does.
    if (!request->send1.empty())
        socket->send(request->send1.data(), request->send1.size());
    return call;
}

CallRequest* UdpServiceCheck::newRequest() {
    return new UdpCallRequest;
}

CallReply* UdpServiceCheck::newReply() {
    return new CallReply;
}
