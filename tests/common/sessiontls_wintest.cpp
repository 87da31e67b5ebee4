// The session over TLS (the mode of a new server entry) and by host name,
// against the protocol test server and a DNS server of the test's own: a
// name goes through the client's resolver first, a dotted address is used
// as it stands without any query.
#include "../net/linkharness.h"
#include "../base/localdnsserver.h"

#include "common/registertypes.h"
#include "common/session.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/resolver.h"
#include "net/trafficcounters.h"
#include "net/udpsocket.h"

namespace {

// Logs in as admin/secret and loads the root list and the configuration.
std::string sessionTlsScenario(bool tls, const char* extraSettings = "") {
    return std::string("{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"tls\": ") +
           (tls ? "true" : "false") + extraSettings +
           ", \"handlers\": ["
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": "
           "\"secret\", \"rootType\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]}]}";
}

// A port no socket has: the system hands one out and it is given back.
unsigned freeUdpPort() {
    RefPtr<UDP> probe = createUdpSocket();
    probe->bind(0);
    return probe->localPort();
}

uint32_t datagramsSent() {
    return uint32_t(getTrafficCounters()[TrafficCounters::datagramsSent]);
}

struct TlsSessionFixture {
    TlsSessionFixture() {
        static bool registered = false;
        if (!registered)
            registerTypes();
        registered = true;
        session = new Session;
    }
    ~TlsSessionFixture() {
        if (session)
            session->disconnect();
        session = nullptr;
    }
    // A new entry as the server list makes it (TLS), aimed at the server.
    RefPtr<ServerEntry> entry(const char* address, uint16_t port) {
        RefPtr<ServerEntry> made = new ServerEntry;
        made->address = address;
        made->portSecure = port;
        // Nothing listens here: a plain connect would fail.
        made->port = 1;
        made->password = "secret";
        return made;
    }
    void connect(const RefPtr<ServerEntry>& given) {
        session->connect(given, [this](SessionState state) {
            reports.push_back(state);
            texts.push_back(session->stateText().c_str());
        });
    }
    bool settled() const {
        SessionState state = session->state();
        return !reports.empty() && state != SessionConnecting;
    }
    LinkHarness harness;
    RefPtr<Session> session;
    std::vector<SessionState> reports;
    std::vector<std::string> texts;
};

// The client's network state with its resolver, every query sent to a
// dnsmasq on a loopback port that knows the test's names.
struct ResolvingFixture : TlsSessionFixture {
    ResolvingFixture() : dns({"127.0.0.1 vesk-server.test", "10.9.9.9 elsewhere.test"}, {}) {
        registerCallTypes();
        network = createNetState();
        resolver = createResolver();
        network->setHandler(CALL_DNS, resolver);
        for (int attempt = 0; attempt < 5 && !dns.running(); ++attempt)
            dns.start(freeUdpPort());
        REQUIRE_MESSAGE(dns.running(), "dnsmasq did not start (package dnsmasq-base, tools/setup)");
        resolver->setServerOverride(loopbackAddress(), dns.port());
    }
    ~ResolvingFixture() {
        if (session)
            session->disconnect();
        resolver = nullptr;
        destroyNetState();
    }
    LocalDnsServer dns;
    NetState* network = nullptr;
    RefPtr<Resolver> resolver;
};

}  // namespace

TEST_CASE("A new server entry logs in over TLS on the secure port") {
    TlsSessionFixture f;
    TestServerProcess server(sessionTlsScenario(true));
    RefPtr<ServerEntry> entry = f.entry("127.0.0.1", server.port);
    REQUIRE(entry->mode == ServerMode::secure);
    f.connect(entry);
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }, 10000));
    // The deferred "connecting" report may be overtaken by the login reply
    // (which drops it); the rest comes in order.
    REQUIRE(f.texts.size() >= 2);
    CHECK(std::vector<std::string>(f.texts.end() - 2, f.texts.end()) ==
          std::vector<std::string>{"getting stuff", "connected"});
    CHECK((f.texts.size() == 2 || f.texts.front() == "connecting"));
    std::vector<std::string> tls = server.records("tls");
    REQUIRE(tls.size() == 1);
    std::vector<std::string> requests = server.records("request");
    REQUIRE(requests.size() == 5);
    CHECK(recordValue(requests[0], "cmd") == "12");
    CHECK(server.records("foreignFrame").empty());

    // Disconnecting and connecting again builds a new TLS link.
    f.session->disconnect();
    REQUIRE(f.harness.runUntil([&] { return f.reports.back() == SessionDisconnected; }));
    CHECK(f.texts.back() == "disconnected");
}

TEST_CASE("A TLS handshake the server refuses ends the session with the transport's text") {
    TlsSessionFixture f;
    // A suite the client never offers: no shared cipher.
    TestServerProcess server(sessionTlsScenario(true, ", \"tlsCiphers\": \"AES128-SHA\""));
    f.connect(f.entry("127.0.0.1", server.port));
    REQUIRE(f.harness.runUntil([&] { return f.settled(); }, 10000));
    CHECK(f.session->state() == SessionDisconnected);
    CHECK(f.session->stateText() != "disconnected");
    CHECK_FALSE(f.session->stateText().empty());
    CHECK(f.session->messageSwitch() == nullptr);
    CHECK(server.records("request").empty());
    // One report of the failure, not another "disconnected" after it.
    f.harness.runFor(100);
    CHECK(std::count(f.reports.begin(), f.reports.end(), SessionDisconnected) == 1);
}

TEST_CASE("A refused TLS connect reports the socket's reason, not \"disconnected\"") {
    TlsSessionFixture f;
    // A port that was free a moment ago: nothing listens there.
    uint16_t port;
    {
        LoopbackPeer peer;
        port = peer.port;
    }
    f.connect(f.entry("127.0.0.1", port));
    REQUIRE(f.harness.runUntil([&] { return f.settled(); }, 10000));
    CHECK(f.session->state() == SessionDisconnected);
    CHECK(std::string(f.session->stateText().c_str()).rfind("connect failed: ", 0) == 0);
    f.harness.runFor(100);
    CHECK(f.reports.back() == SessionDisconnected);
    CHECK(std::count(f.reports.begin(), f.reports.end(), SessionDisconnected) == 1);
}

TEST_CASE("A host name is resolved through the client's resolver before the connect") {
    ResolvingFixture f;
    TestServerProcess server(sessionTlsScenario(true));
    uint32_t before = datagramsSent();
    f.connect(f.entry("vesk-server.test", server.port));
    CHECK(f.session->state() == SessionConnecting);
    CHECK(server.records("connect").empty());
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }, 10000));
    CHECK(f.session->serverAddress() == loopbackAddress());
    CHECK(datagramsSent() - before == 1);
    CHECK(server.records("tls").size() == 1);
}

TEST_CASE("A dotted address is used as it stands: no DNS query goes out") {
    ResolvingFixture f;
    TestServerProcess server(sessionTlsScenario(false));
    uint32_t before = datagramsSent();
    RefPtr<ServerEntry> entry = f.entry("127.0.0.1", 1);
    entry->mode = int32_t(ServerMode::plain);
    entry->port = server.port;
    f.connect(entry);
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }, 10000));
    CHECK(datagramsSent() == before);
    CHECK(f.session->serverAddress() == loopbackAddress());
}

TEST_CASE("A name that does not resolve leaves the session disconnected without a connect") {
    ResolvingFixture f;
    TestServerProcess server(sessionTlsScenario(true));
    f.connect(f.entry("nowhere.test", server.port));
    REQUIRE(f.harness.runUntil([&] { return f.settled(); }, 10000));
    CHECK(f.session->state() == SessionDisconnected);
    CHECK(f.session->stateText() == "cannot resolve address");
    // Reported once, as the last word (an answer faster than the deferred
    // "connecting" report drops that report).
    CHECK(f.texts.back() == "cannot resolve address");
    CHECK(std::count(f.texts.begin(), f.texts.end(), std::string("cannot resolve address")) == 1);
    f.harness.runFor(200);
    CHECK(server.records("connect").empty());
    CHECK(f.session->messageSwitch() == nullptr);
}

TEST_CASE("Disconnecting while the name is being resolved drops the look-up") {
    ResolvingFixture f;
    TestServerProcess server(sessionTlsScenario(true));
    f.connect(f.entry("vesk-server.test", server.port));
    f.session->disconnect();
    f.harness.runFor(300);
    CHECK(f.session->state() == SessionDisconnected);
    CHECK(f.session->stateText() == "disconnected");
    CHECK(server.records("connect").empty());
    CHECK(f.resolver->pendingCount() == 0);
}

TEST_CASE("A link still held elsewhere after a disconnect no longer reports to the session") {
    TlsSessionFixture f;
    TestServerProcess server(sessionTlsScenario(true));
    f.connect(f.entry("127.0.0.1", server.port));
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }, 10000));
    // A service that outlives the disconnect keeps the old switch, and with
    // it the connection.
    RefPtr<MessageSwitch> held = f.session->messageSwitch();
    f.session->disconnect();
    REQUIRE(f.harness.runUntil([&] { return f.reports.back() == SessionDisconnected; }));
    size_t reports = f.reports.size();
    // The session goes too: the end of the old link must not call into it.
    f.session = nullptr;
    server.stop();
    f.harness.runFor(300);
    CHECK(f.reports.size() == reports);
    held = nullptr;
}
