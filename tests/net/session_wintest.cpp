// The session against the protocol test server: login, refusal, loading the
// root list and the configuration, keep-alive.
#include "linkharness.h"
#include "../base/log_capture.h"

#include "base/log.h"
#include "common/registertypes.h"
#include "common/session.h"

namespace {

std::string scenario(const char* password, const char* extra) {
    return std::string("{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"handlers\": [") +
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"" +
           password + "\", \"rootType\": 1, \"version\": \"\"}}]}," + extra +
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]}]}";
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
    void connect(uint16_t port, const char* password) {
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = ServerEntry::modePlain;
        entry->address = "127.0.0.1";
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
    f.session->setKeepAliveInterval(200);
    f.connect(server.port, "secret");
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionConnected; }));
    REQUIRE(f.harness.runUntil([&] { return f.session->state() == SessionDisconnected; }, 5000));
    CHECK(f.session->stateText() == "server not responding");
    std::vector<std::string> sent = commands(server);
    CHECK(std::count(sent.begin(), sent.end(), std::string("0/null")) == 2);
}
