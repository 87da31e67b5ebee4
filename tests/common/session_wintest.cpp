// The session against the protocol test server: login, refusal, loading the
// root list and the configuration, keep-alive.
#include "../net/linkharness.h"
// After the harness: it brings winsock2.h, which must come before the C headers.
#include "../base/log_capture.h"

#include "base/ipaddress.h"
#include "base/log.h"
#include "common/config.h"
#include "common/registertypes.h"
#include "common/session.h"
#include "net/calltypes.h"

namespace {

std::string scenario(const char* password, const char* extra, const char* version = "",
                     const char* configObjects = "[{\"sys-id\": 1, \"sys-name\": \"config\"}]") {
    return std::string("{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"handlers\": [") +
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"" +
           password + "\", \"rootType\": 1, \"version\": \"" + version + "\"}}]}," + extra +
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": " +
           configObjects + "}}]}]}";
}

struct SessionFixture {
    SessionFixture() {
        static bool registered = false;
        if (!registered)
            registerTypes();
        registered = true;
        session = new Session;
    }
    ~SessionFixture() {
        session->disconnect();
        session = nullptr;
    }
    void connect(uint16_t port, const char* password, const char* address = "127.0.0.1") {
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = address;
        entry->port = port;
        entry->password = password;
        session->connect(entry, [this](SessionState state) { reports.push_back(state); });
    }
    LinkHarness harness;
    RefPtr<Session> session;
    std::vector<SessionState> reports;
};

std::vector<std::string> commands(const TestServerProcess& server) {
    std::vector<std::string> result;
    for (const std::string& line : server.records("request"))
        result.push_back(recordValue(line, "cmd") + "/" + recordValue(line, "type"));
    return result;
}

}  // namespace

TEST_CASE("A login loads the root list and the configuration, then the session is connected") {
    SessionFixture f;
    TestServerProcess server(scenario("secret", ""));
    LogCapture log(debugLog());
    f.connect(server.port, "secret");
    CHECK(f.reports.empty());  // reported from the main loop, not inside connect
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }));
    CHECK(f.session->stateText() == "connected");
    CHECK(f.reports.front() == SessionConnecting);
    CHECK(commands(server) == std::vector<std::string>{"12/null", "8/1", "2/1", "8/2", "2/2"});
    // The password went to the server but never to the log.
    CHECK(server.records("request")[0].find("\"password\"") != std::string::npos);
    CHECK(log.text().find("secret") == std::string::npos);
}

TEST_CASE("A name of the hosts file is connected to as the platform looks it up, without asking DNS") {
    // "localhost", the default server, whatever the system's DNS server
    // knows (in the tests' namespaces and on machines without one: nothing).
    for (const char* name : {"localhost", "LocalHost."}) {
        CAPTURE(name);
        SessionFixture f;
        TestServerProcess server(scenario("secret", ""));
        f.connect(server.port, "secret", name);
        REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }));
        CHECK(ipToString(f.session->serverAddress()) == "127.0.0.1");
    }
}

TEST_CASE("A refused login leaves the session failed with the server's text") {
    SessionFixture f;
    TestServerProcess server(scenario("secret", ""));
    f.connect(server.port, "wrong");
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionFailed; }));
    CHECK(f.session->stateText() == "login failed: invalid username or password");
    CHECK(f.session->messageSwitch() == nullptr);
    CHECK(commands(server) == std::vector<std::string>{"12/null"});
}

TEST_CASE("A server that stops answering keep-alives ends the session with a reason") {
    SessionFixture f;
    TestServerProcess server(scenario("secret", "{\"match\": {\"sys-cmd\": 0}, \"actions\": [{\"silence\": true}]},"));
    f.connect(server.port, "secret");
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }));
    // Short only once logged in: a loaded machine's login may be silent
    // longer than two short intervals.
    f.session->setKeepAliveInterval(200);
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionDisconnected; }, 5000));
    CHECK(f.session->stateText() == "server not responding");
    std::vector<std::string> sent = commands(server);
    CHECK(std::count(sent.begin(), sent.end(), std::string("0/null")) == 2);
}

TEST_CASE("A server that sends one large message slowly is alive while its bytes come") {
    SessionFixture f;
    // The reply to the first keep-alive: 3,000 bytes, a byte a millisecond
    // (as everything of this server), so no whole message comes for about
    // fifteen keep-alive intervals.
    std::string big(6000, 'a');
    std::string text = scenario("secret",
                                ("{\"match\": {\"sys-cmd\": 0}, \"times\": 1, \"actions\": [{\"reply\": "
                                 "{\"blob\": {\"hex\": \"" + big + "\"}}}]},").c_str());
    text = "{\"framing\": {\"split\": \"every-byte\", \"delayMs\": 1}, " + text.substr(1);
    TestServerProcess server(text);
    f.session->setKeepAliveInterval(200);
    f.connect(server.port, "secret");
    // Every byte of the login's replies comes a millisecond apart too, and a
    // loaded machine stretches each of those pauses: the bound is only for
    // a session that never ends its login.
    REQUIRE(f.harness.runUntil([&] { return f.session->state() != SessionConnecting; }, 120000));
    std::string state = f.session->stateText().c_str();
    CAPTURE(state);
    REQUIRE(f.session->state() == SessionConnected);
    std::vector<std::string> sent;
    // Until the second keep-alive goes out, the big reply has arrived.
    REQUIRE(f.harness.runUntil(
        [&] {
            sent = commands(server);
            return std::count(sent.begin(), sent.end(), std::string("0/null")) >= 2 ||
                   f.session->state() != SessionConnected;
        },
        120000));
    CHECK(f.session->state() == SessionConnected);
}

TEST_CASE("The configuration is the loaded object with the lowest id") {
    SessionFixture f;
    TestServerProcess server(scenario("secret", "", "",
                                      "[{\"sys-id\": 7, \"sys-name\": \"later\"},"
                                      " {\"sys-id\": 3, \"sys-name\": \"first\"}]"));
    f.connect(server.port, "secret");
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }));
    Config* config = f.session->getConfig();
    REQUIRE(config != nullptr);
    CHECK(config->id == 3);
    CHECK(config->name == "first");
}

TEST_CASE("A server without a configuration object, or refusing it, ends the session with a reason") {
    const char* configs[] = {"[]", nullptr};
    const char* reasons[] = {"no server configuration", "no server configuration: no access"};
    for (const char* objects : configs) {
        const char* reason = reasons[objects ? 0 : 1];
        CAPTURE(objects ? objects : "refused");
        SessionFixture f;
        std::string text = objects ? scenario("secret", "", "", objects)
                                   : scenario("secret",
                                              "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, "
                                              "\"actions\": [{\"error\": \"no access\"}]},");
        TestServerProcess server(text);
        f.connect(server.port, "secret");
        REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionDisconnected && !f.reports.empty() &&
                                                 f.reports.back() == SessionDisconnected; }));
        CHECK(f.session->stateText() == reason);
        CHECK(f.session->messageSwitch() == nullptr);
        CHECK(std::find(f.reports.begin(), f.reports.end(), SessionConnected) == f.reports.end());
    }
}

TEST_CASE("The server's version decides between connected and the version mismatch") {
    struct Case {
        const char* server;
        const char* client;
        SessionState state;
        const char* text;
    };
    const Case cases[] = {
        {"", "1.2", SessionConnected, "connected"},
        {"1.2", "1.2", SessionConnected, "connected"},
        {"1.3", "1.2", SessionVersionMismatch, "1.3"},
        {"1.2 ", "1.2", SessionVersionMismatch, "1.2 "},  // byte for byte
    };
    for (const Case& c : cases) {
        CAPTURE(c.server);
        SessionFixture f;
        TestServerProcess server(scenario("secret", "", c.server));
        f.session->setClientVersion(c.client);
        f.connect(server.port, "secret");
        REQUIRE(f.harness.runUntil([&] {
            return f.session->state() == SessionConnected || f.session->state() == SessionVersionMismatch;
        }));
        CHECK(f.session->state() == c.state);
        CHECK(f.session->stateText() == c.text);
        // Either way the link stays up and the services exist.
        CHECK(f.session->messageSwitch() != nullptr);
        CHECK(f.session->netCaller() != nullptr);
        CHECK(f.session->serverVersion() == c.server);
    }
}

TEST_CASE("The session's network caller goes through the server and ends waiting calls on disconnect") {
    SessionFixture f;
    TestServerProcess server(scenario("secret", "{\"match\": {\"sys-cmd\": 65547}, \"actions\": []},"));
    CHECK(f.session->netCaller() == nullptr);
    f.connect(server.port, "secret");
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }));
    NetCaller* caller = f.session->netCaller();
    REQUIRE(caller != nullptr);
    REQUIRE(caller->agent(NetCaller::serverAgent) != nullptr);
    CHECK(caller->agent(NetCaller::serverAgent)->remoteId == 0);
    CHECK(caller->agentCount() == 1);

    RefPtr<TcpCallRequest> request = new TcpCallRequest;
    request->agentID = uint32_t(-1);
    request->port = 80;
    int calls = 0;
    std::string errorString;
    RefPtr<CallReply> reply = caller->call(request, [&](CallReply* answer) {
        ++calls;
        errorString = answer->errorString.c_str();
    });
    REQUIRE(reply != nullptr);
    REQUIRE(f.harness.runUntil([&] {
        std::vector<std::string> sent = server.records("request");
        return !sent.empty() && recordValue(sent.back(), "cmd") == "65547";
    }));
    CHECK(calls == 0);
    f.session->disconnect();
    CHECK(f.session->netCaller() == nullptr);
    REQUIRE(f.harness.runUntil([&] { return calls > 0; }));
    f.harness.runFor(200);
    CHECK(calls == 1);
    CHECK(errorString == "agent down");
}

TEST_CASE("An agent call relayed through the server takes the agent's answer, or its refusal") {
    // The reply object's compact keys are the bytes 0, 1, 2: error,
    // errorString, duration (the answer loads into a TCP check's reply,
    // whose first keys are the base reply's).
    struct Case {
        const char* action;
        uint32_t error;
        const char* text;
        uint32_t duration;
    };
    const Case cases[] = {
        {"{\"reply\": {\"\\u0000\": 0, \"\\u0001\": \"\", \"\\u0002\": 17}}", 0, "", 17},
        {"{\"reply\": {\"\\u0000\": 5, \"\\u0001\": \"host unreachable\", \"\\u0002\": 9}}", 5, "host unreachable", 9},
        {"{\"error\": \"no such agent\"}", CALL_FAILED, "no such agent", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        SessionFixture f;
        TestServerProcess server(scenario(
            "secret", (std::string("{\"match\": {\"sys-cmd\": 65547}, \"actions\": [") + c.action + "]},").c_str()));
        f.connect(server.port, "secret");
        REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }));
        RefPtr<TcpCallRequest> request = new TcpCallRequest;
        request->agentID = uint32_t(-1);
        request->port = 80;
        int calls = 0;
        uint32_t error = 1234;
        std::string errorString;
        uint32_t duration = 0;
        RefPtr<CallReply> reply = f.session->netCaller()->call(request, [&](CallReply* answer) {
            ++calls;
            error = answer->error;
            errorString = answer->errorString.c_str();
            duration = answer->duration;
        });
        REQUIRE(f.harness.runUntil([&] { return calls > 0; }));
        CHECK(calls == 1);
        CHECK(error == c.error);
        CHECK(errorString == c.text);
        if (c.duration)
            CHECK(duration == c.duration);
    }
}

TEST_CASE("A server that takes the connection and then says nothing ends the session") {
    // No login reply; or a TLS hello sent to a plain port, whose frames the
    // server drops. Nothing comes back either way.
    struct Case {
        const char* what;
        ServerMode mode;
    };
    const Case cases[] = {{"no login reply", ServerMode::plain}, {"TLS to a plain port", ServerMode::secure}};
    for (const Case& c : cases) {
        CAPTURE(c.what);
        SessionFixture f;
        TestServerProcess server(R"({"connections": 1, "handlers": [{"match": {"sys-cmd": 12}, "actions": []}]})");
        f.session->setKeepAliveInterval(200);
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(c.mode);
        entry->address = "127.0.0.1";
        entry->port = server.port;
        entry->portSecure = server.port;
        f.session->connect(entry, [&f](SessionState state) { f.reports.push_back(state); });
        REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionDisconnected; }, 3000));
        CHECK(f.session->stateText() == "server not responding");
        CHECK(f.reports == std::vector<SessionState>{SessionConnecting, SessionDisconnected});
        // No keep-alive before the login is answered.
        for (const std::string& sent : commands(server))
            CHECK(sent == "12/null");
    }
}

TEST_CASE("Any message from the server shows that it is alive, not only keep-alive replies") {
    // The keep-alives wait behind other traffic and are never answered in
    // time; a push comes after each one.
    SessionFixture f;
    TestServerProcess server(scenario("secret",
                                      "{\"match\": {\"sys-cmd\": 0}, \"actions\": "
                                      "[{\"push\": {\"sys-cmd\": 4, \"sys-type\": 77, \"sys-id\": 1}}]},"));
    f.session->setKeepAliveInterval(300);
    f.connect(server.port, "secret");
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }));
    f.harness.runFor(2500);
    CHECK(f.session->state() == SessionConnected);
    std::vector<std::string> sent = commands(server);
    CHECK(std::count(sent.begin(), sent.end(), std::string("0/null")) >= 5);
}

TEST_CASE("A reply lost in the login sequence ends the session after the time limit, with the reason") {
    struct Case {
        const char* lost;
        const char* text;
    };
    const Case cases[] = {
        {"{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": []},",
         "root list not loaded: request timed out"},
        {"{\"match\": {\"sys-cmd\": 8, \"sys-type\": 2}, \"actions\": []},",
         "no server configuration: request timed out"},
        {"{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": []},",
         "no server configuration: request timed out"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.lost);
        SessionFixture f;
        // The server answers everything else, keep-alives included.
        std::string handlers = std::string(c.lost) + "{\"match\": {\"sys-cmd\": 0}, \"actions\": [{\"reply\": {}}]},";
        TestServerProcess server(scenario("secret", handlers.c_str()));
        f.session->setKeepAliveInterval(250);
        f.session->setRequestTimeLimit(1000);
        f.connect(server.port, "secret");
        REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionDisconnected && !f.reports.empty() &&
                                                 f.reports.back() == SessionDisconnected; }, 5000));
        CHECK(f.session->stateText() == c.text);
        CHECK(f.session->messageSwitch() == nullptr);
        // Alive all along: the keep-alives were answered.
        std::vector<std::string> sent = commands(server);
        CHECK(std::count(sent.begin(), sent.end(), std::string("0/null")) >= 3);
    }

    // The login's own reply: nothing else is asked before it.
    SessionFixture f;
    TestServerProcess server(R"({"connections": 1, "handlers": [{"match": {"sys-cmd": 12}, "actions": []}]})");
    f.session->setRequestTimeLimit(400);
    f.connect(server.port, "secret");
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionDisconnected; }, 3000));
    CHECK(f.session->stateText() == "login timed out");
}
