// The TCP check, on a Medium, and the UDP check on the process's sockets.

#include "net/servicecheck.h"

#include "net/calltypes.h"
#include "net/medium.h"

namespace {

class TcpCheckCall : public TcpCallReply {
public:
    ~TcpCheckCall() override { drop(); }

    void onData(const unsigned char* bytes, size_t count) {
        if (isCompleted() || !connection)
            return;
        connected = true;
        RefPtr<Medium> held = connection;
        bool done = steps.receive(bytes, count, request->onlyConnect,
            [&](const string& text) { held->send(text.data(), text.size(), true); });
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
        // The medium calls copies of its handlers: clearing them here is
        // safe even from inside one.
        connection->setDataHandler(Medium::DataHandler());
        connection->setCloseHandler(Medium::CloseHandler());
        connection = nullptr;
    }

    RefPtr<TcpCallRequest> request;
    CheckSteps steps;
    RefPtr<Medium> connection;
};

}  // namespace

CallReply* TcpServiceCheck::call(CallRequest* base) {
    TcpCallRequest* request = static_cast<TcpCallRequest*>(base);
    TcpCheckCall* call = new TcpCheckCall;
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
    call->connection = new Medium;
    call->connection->setDataHandler(
        [call](const unsigned char* bytes, size_t count) { call->onData(bytes, count); });
    call->connection->setCloseHandler([call](const string& text) { call->onClose(text); });
    call->connection->connect(request->address, uint16_t(request->port));
    // With firstReceive the peer speaks first and send1 is never sent.
    if (!request->firstReceive && !request->send1.empty())
        call->connection->send(request->send1.data(), request->send1.size(), true);
    return call;
}

CallRequest* TcpServiceCheck::newRequest() {
    return new TcpCallRequest;
}

CallReply* TcpServiceCheck::newReply() {
    return new TcpCallReply;
}

UdpServiceCheck* createUdpServiceCheck() {
    return new UdpServiceCheck([] { return createUdpSocket(); });
}
