// Network calls through agents: agent 0 runs here, the rest go to the
// server as command 0x1000B on the "Agent" type; every callback runs once,
// later, whatever ends the call (answer, server error, time-out, removed
// agent), and not at all once the caller has released the reply.

#include "common/netcaller.h"

#include "base/message.h"
#include "common/registertypes.h"
#include "net/callfixture.h"
#include "net/calltypes.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const uint32_t agentType = 61;

// A server in-process that keeps the requests until the test answers them.
class AgentServer : public MirrorChannel {
public:
    class Handle : public Request {
    public:
        Handle(AgentServer* server, const Callback& callback) : server(server), callback(callback) {}
        ~Handle() override {
            if (server)
                server->pending.erase(std::find(server->pending.begin(), server->pending.end(), this));
        }
        AgentServer* server;
        Callback callback;
        Message request;
    };

    ~AgentServer() override {
        for (Handle* handle : pending)
            handle->server = nullptr;
    }
    RefPtr<Request> request(Message& message, const Callback& callback) override {
        ++requestCount;
        if (refuse)
            return nullptr;
        Handle* handle = new Handle(this, callback);
        handle->request = message;
        pending.push_back(handle);
        return handle;
    }
    RefPtr<Request> addTypeHandler(uint32_t, const Callback&) override { return nullptr; }

    // Answers the oldest request.
    void answer(const Message& reply, size_t at = 0) {
        RefPtr<Handle> hold(pending[at]);
        hold->callback(reply);
    }
    // The request as the server reads it.
    RefPtr<TcpCallRequest> received(size_t at = 0) const {
        RefPtr<TcpCallRequest> request = new TcpCallRequest;
        request->load(pending[at]->request, 1);
        return request;
    }

    std::vector<Handle*> pending;
    size_t requestCount = 0;
    bool refuse = false;
};

// The local handler: its replies finish when the test says.
class ScriptedHandler : public CallHandler {
public:
    RefPtr<CallReply> call(CallRequest* request) override {
        ++calls;
        lastTimeout = request->timeout;
        return newReply();
    }
    RefPtr<CallReply> newReply() override { return new TcpCallReply; }
    int calls = 0;
    uint32_t lastTimeout = 0;
};

struct Outcome {
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
    uint32_t duration = 0;
    bool connected = false;
};

struct CallerFixture : CallFixture {
    RefPtr<ScriptedHandler> handler = new ScriptedHandler;
    RefPtr<AgentServer> server = new AgentServer;
    RefPtr<NetCaller> caller = new NetCaller;
    RefPtr<TcpCallRequest> request = new TcpCallRequest;
    Outcome outcome;

    CallerFixture() {
        registerTypes();
        state->setHandler(CALL_TCP, handler);
        caller->addAgent(NetCaller::serverAgent, 0, server, agentType);
        request->port = 80;
    }
    RefPtr<CallReply> start(uint32_t agentID) {
        request->agentID = agentID;
        return caller->call(request, [this](CallReply* reply) {
            ++outcome.calls;
            outcome.error = reply->error;
            outcome.errorString = text(reply->errorString);
            outcome.duration = reply->duration;
            outcome.connected = static_cast<TcpCallReply*>(reply)->connected;
        });
    }
};

Message answerMessage(uint32_t error, const char* errorString, uint32_t duration, bool connected) {
    RefPtr<TcpCallReply> reply = new TcpCallReply;
    reply->error = error;
    reply->errorString = errorString;
    reply->duration = duration;
    reply->connected = connected;
    Message message;
    message.setU32("sys-cmd", 7);
    reply->save(message, 1);
    return message;
}

}  // namespace

TEST_CASE("Agent 0 runs the call here through the request type's handler, with nothing sent") {
    CallerFixture f;
    f.request->timeout = 3000;
    RefPtr<CallReply> reply = f.start(0);
    REQUIRE(reply);
    CHECK(f.handler->calls == 1);
    CHECK(f.handler->lastTimeout == 3000);
    CHECK(f.server->requestCount == 0);
    CHECK(f.outcome.calls == 0);
    f.advance(40);
    static_cast<TcpCallReply*>(reply.get())->connected = true;
    reply->finish();
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.connected);
    CHECK(f.outcome.duration == 40);
}

TEST_CASE("A remote call leaves as the agent command with the id the server expects, and the answer is loaded") {
    struct Case {
        uint32_t agentID;
        bool ownRecord;
        uint32_t sent;
    };
    // -1 is the server itself (sent as 0); an agent without a record of its
    // own goes through the server's, keeping its id; one with a record goes
    // through that record's channel with the record's remote id.
    const Case cases[] = {{0xFFFFFFFFu, false, 0}, {7, false, 7}, {7, true, 5}};
    for (const Case& c : cases) {
        CAPTURE(c.agentID);
        CAPTURE(c.ownRecord);
        CallerFixture f;
        RefPtr<AgentServer> own = new AgentServer;
        if (c.ownRecord)
            f.caller->addAgent(7, 5, own, agentType + 1);
        AgentServer& target = c.ownRecord ? *own : *f.server;
        f.request->timeout = 2500;
        RefPtr<CallReply> reply = f.start(c.agentID);
        REQUIRE(reply);
        CHECK(f.handler->calls == 0);
        REQUIRE(target.pending.size() == 1);
        CHECK((c.ownRecord ? f.server->requestCount : own->requestCount) == 0);
        const Message& sent = target.pending[0]->request;
        CHECK(sent.getU32("sys-cmd", 0) == 0x1000B);
        CHECK(sent.getU32("sys-type", 0) == (c.ownRecord ? agentType + 1 : agentType));
        RefPtr<TcpCallRequest> received = target.received();
        CHECK(received->agentID == c.sent);
        CHECK(received->requestType == CALL_TCP);
        CHECK(received->timeout == 2500);
        CHECK(received->port == 80);
        // The caller's request is left for the next call to the same place.
        CHECK(f.request->agentID == c.agentID);

        CHECK(f.outcome.calls == 0);
        RefPtr<AgentServer::Handle> inFlight(target.pending[0]);
        target.answer(answerMessage(0, "", 17, true));
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.error == 0);
        CHECK(f.outcome.duration == 17);
        CHECK(f.outcome.connected);
        // A second answer and the time-out's moment change nothing.
        inFlight->callback(answerMessage(1000, "timeout", 1, false));
        f.advance(10000);
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.connected);
        CHECK(reply->error == 0);
    }
}

TEST_CASE("A repeated call through the server's record leaves with 0 each time, never running here") {
    CallerFixture f;
    RefPtr<CallReply> first = f.start(0xFFFFFFFFu);
    RefPtr<CallReply> second = f.caller->call(f.request, [](CallReply*) {});
    CHECK(f.handler->calls == 0);
    REQUIRE(f.server->pending.size() == 2);
    CHECK(f.server->received(1)->agentID == 0);
}

TEST_CASE("Remote errors reach the callback as failures") {
    SUBCASE("the agent's own error is loaded as it is") {
        CallerFixture f;
        RefPtr<CallReply> reply = f.start(7);
        f.server->answer(answerMessage(5, "host unreachable", 9, false));
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.error == 5);
        CHECK(f.outcome.errorString == "host unreachable");
        CHECK(f.outcome.duration == 9);
    }
    SUBCASE("a refusal by the server is not a success") {
        CallerFixture f;
        RefPtr<CallReply> reply = f.start(7);
        f.advance(30);
        Message refusal;
        refusal.setError("no such agent");
        f.server->answer(refusal);
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.error == CALL_FAILED);
        CHECK(f.outcome.errorString == "no such agent");
        CHECK(f.outcome.duration == 30);
    }
    SUBCASE("an unknown agent fails later, with nothing sent") {
        CallerFixture f;
        f.caller->removeAgent(NetCaller::serverAgent);
        RefPtr<CallReply> reply = f.start(9);
        REQUIRE(reply);
        CHECK(f.outcome.calls == 0);
        f.advance(0);
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.error == CALL_FAILED);
        CHECK(f.outcome.errorString == "unknown agent 9");
        CHECK(f.server->requestCount == 0);
    }
    SUBCASE("a channel that cannot send fails later with agent down") {
        CallerFixture f;
        f.server->refuse = true;
        RefPtr<CallReply> reply = f.start(7);
        CHECK(f.outcome.calls == 0);
        f.advance(0);
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.errorString == "agent down");
    }
}

TEST_CASE("A silent agent times out once; its late answer is dropped and its server request cancelled") {
    CallerFixture f;
    f.request->timeout = 3000;
    RefPtr<CallReply> reply = f.start(7);
    f.advance(2999);
    CHECK(f.outcome.calls == 0);
    f.advance(1);
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.error == CALL_TIMEOUT);
    CHECK(f.outcome.errorString == "timeout");
    CHECK(f.outcome.duration == 3000);
    // The server request went with the time-out.
    CHECK(f.server->pending.empty());
}

TEST_CASE("A late answer after the time-out cannot overwrite the outcome") {
    CallerFixture f;
    f.request->timeout = 100;
    RefPtr<CallReply> reply = f.start(7);
    // Held by the server as if the answer were already on its way.
    RefPtr<AgentServer::Handle> inFlight(f.server->pending[0]);
    f.advance(100);
    REQUIRE(f.outcome.calls == 1);
    inFlight->callback(answerMessage(0, "", 5, true));
    CHECK(f.outcome.calls == 1);
    CHECK(reply->error == CALL_TIMEOUT);
    CHECK_FALSE(static_cast<TcpCallReply*>(reply.get())->connected);
}

TEST_CASE("Releasing the reply cancels: no callback, no server request left") {
    CallerFixture f;
    RefPtr<CallReply> reply = f.start(7);
    REQUIRE(f.server->pending.size() == 1);
    reply = nullptr;
    CHECK(f.server->pending.empty());
    f.advance(20000);
    CHECK(f.outcome.calls == 0);
}

TEST_CASE("Removing the agent ends every waiting call with agent down, each once") {
    CallerFixture f;
    Outcome second;
    RefPtr<CallReply> a = f.start(7);
    RefPtr<CallReply> b = f.caller->call(f.request, [&second](CallReply* reply) {
        ++second.calls;
        second.errorString = text(reply->errorString);
    });
    RefPtr<AgentServer::Handle> inFlight(f.server->pending[0]);
    f.advance(50);
    CHECK(f.caller->removeAgent(NetCaller::serverAgent));
    CHECK(f.caller->agentCount() == 0);
    CHECK(f.outcome.calls == 0);
    // An answer racing the removal is dropped.
    inFlight->callback(answerMessage(0, "", 5, true));
    f.advance(0);
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.error == CALL_FAILED);
    CHECK(f.outcome.errorString == "agent down");
    CHECK(f.outcome.duration == 50);
    CHECK(second.calls == 1);
    CHECK(second.errorString == "agent down");
    f.advance(20000);
    CHECK(f.outcome.calls == 1);
    CHECK(second.calls == 1);
}
