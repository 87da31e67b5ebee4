// The step logic of the service checks, the TCP check on a stream of the
// native I/O loop, and the UDP check, which reaches its socket only through
// the UDP interface.

#include "net/servicecheck.h"

#include "net/calltypes.h"
#include "net/tcpstream.h"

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

class TcpCheckCall : public TcpCallReply {
public:
    ~TcpCheckCall() override { drop(); }

    void onData(const unsigned char* bytes, size_t count) {
        if (isCompleted() || !connection)
            return;
        connected = true;
        RefPtr<TcpStream> held = connection;
        bool done = steps.receive(bytes, count, request->onlyConnect,
            [&](const string& text) { held->send(text.data(), text.size()); });
        if (done) {
            drop();
            // May release the last reference to this call.
            finish();
        }
    }

    void onClose(const string& text) {
        drop();
        failLater(text, CALL_FAILED);
    }

    void drop() {
        if (!connection)
            return;
        // The stream calls copies of its handlers: clearing them here is
        // safe even from inside one.
        connection->setDataHandler(TcpStream::DataHandler());
        connection->setCloseHandler(TcpStream::CloseHandler());
        connection = nullptr;
    }

    RefPtr<TcpCallRequest> request;
    CheckSteps steps;
    RefPtr<TcpStream> connection;
};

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

RefPtr<CallReply> TcpServiceCheck::call(CallRequest* base) {
    TcpCallRequest* request = static_cast<TcpCallRequest*>(base);
    RefPtr<TcpCheckCall> call = new TcpCheckCall;
    // The connection's handlers reach the call raw: the call holds them.
    TcpCheckCall* raw = call;
    call->request = request;
    if (!request->onlyConnect) {
        string failure;
        if (!call->steps.prepare(request->receive1, request->send2, request->receive2, request->send3,
                request->receive3, failure)) {
            call->failLater(failure, CALL_FAILED);
            return call;
        }
    } else {
        string failure;
        call->steps.prepare(string(), request->send2, string(), string(), string(), failure);
    }
    call->connection = new TcpStream;
    call->connection->setDataHandler(
        [raw](const unsigned char* bytes, size_t count) { raw->onData(bytes, count); });
    call->connection->setCloseHandler([raw](const string& text) { raw->onClose(text); });
    call->connection->connect(request->address, uint16_t(request->port));
    // With firstReceive the peer speaks first and send1 is never sent.
    if (!request->firstReceive && !request->send1.empty())
        call->connection->send(request->send1.data(), request->send1.size());
    return call;
}

RefPtr<CallRequest> TcpServiceCheck::newRequest() {
    return new TcpCallRequest;
}

RefPtr<CallReply> TcpServiceCheck::newReply() {
    return new TcpCallReply;
}

UdpServiceCheck::UdpServiceCheck(const function<RefPtr<UDP>()>& socketFactory) : makeSocket(socketFactory) {}

RefPtr<CallReply> UdpServiceCheck::call(CallRequest* base) {
    UdpCallRequest* request = static_cast<UdpCallRequest*>(base);
    RefPtr<UdpCheckCall> call = new UdpCheckCall;
    // The socket's handler reaches the call raw: the call holds the socket.
    UdpCheckCall* raw = call;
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
    socket->setReceiveCallback([raw](const UdpPacket& packet) { raw->onPacket(packet); });
    // A failed send ends nothing: the time-out does.
    if (!request->send1.empty())
        socket->send(request->send1.data(), request->send1.size());
    return call;
}

RefPtr<CallRequest> UdpServiceCheck::newRequest() {
    return new UdpCallRequest;
}

RefPtr<CallReply> UdpServiceCheck::newReply() {
    return new CallReply;
}

RefPtr<UdpServiceCheck> createUdpServiceCheck() {
    return new UdpServiceCheck([] { return createUdpSocket(); });
}
