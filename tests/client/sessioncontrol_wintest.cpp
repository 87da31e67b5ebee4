// The main window's handling of its session against the protocol test
// server: the automatic connect, the title after login, the server list
// taken away and offered again, the reconnect 3,000 ms after a lost
// connection counted down in the status line, and a version mismatch (and
// an update that failed, not fetched again unless the user says so).

#include "../common/sessionharness.h"

#include "base/clock.h"
#include "client/shell/sessioncontrol.h"

#include <algorithm>
#include <vector>

namespace {

class SessionControlRecordingView : public SessionControlView {
public:
    void setTitle(const string& text) override { title = std::string(text.c_str(), text.size()); }
    void setStatusText(const string& text, StatusField field) override {
        if (field == sessionState)
            status = std::string(text.c_str(), text.size());
    }
    void showServerList(bool shown) override { serverList = shown; }
    void enableDisconnect(bool enabled) override { disconnectEnabled = enabled; }
    void openUpdate(const string& version) override { update = std::string(version.c_str(), version.size()); }
    RefPtr<Request> askQuestion(const string& title, const string& text, const function<void(bool)>& answer) override {
        question = std::string(text.c_str(), text.size());
        pendingAnswer = answer;
        return new Request;
    }
    void closeProgram() override { closed = true; }
    void writeSettings() override { ++settingsWritten; }

    std::string title;
    std::string status;
    std::string update;
    std::string question;
    function<void(bool)> pendingAnswer;
    bool serverList = false;
    bool disconnectEnabled = false;
    bool closed = false;
    int settingsWritten = 0;
};

std::string handlers(const std::string& version, const std::string& panelActions) {
    return "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"pw\","
           " \"rootType\": 1, \"version\": \"" +
           version +
           "\"}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2], [\"Panel\", 3]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 7, \"sys-name\": \"Main\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 65539}, \"times\": 1, \"actions\": [" +
           panelActions +
           "]},"
           "{\"match\": {\"sys-cmd\": 65539}, \"actions\": [{\"reply\": {\"panelID\": 7}}]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {}}]}";
}

struct SessionControlFixture {
    SessionControlFixture(uint16_t port, const UpdateState& update = UpdateState()) : settings(new ShellSettings) {
        registerTypesOnce();
        settings->update = update;
        ServerEntry* entry = settings->servers->defaultEntry();
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = port;
        entry->password = "pw";
        // As a settings file names it: the server the user chose.
        settings->fileHadDefault = true;
        view = new SessionControlRecordingView;
        session = new ClientSession;
        session->setClientVersion("1.0");
        control = new SessionControl(view, session, settings, "1.0");
    }
    ~SessionControlFixture() {
        control = nullptr;
        session->disconnect();
        delete settings;
    }
    ShellSettings* settings;
    RefPtr<SessionControlRecordingView> view;
    RefPtr<ClientSession> session;
    RefPtr<SessionControl> control;
};

}  // namespace

TEST_CASE("connect at start, the title after login, the server list gone; a lost link reconnects 3,000 ms later") {
    LinkHarness harness;
    TestServerProcess server("{\"plugins\": [\"sessionserver.py\"], \"connections\": 2, \"handlers\": [" +
                             handlers("", "{\"reply\": {\"panelID\": 7}}, {\"close\": true, \"delayMs\": 500}") +
                             "]}");
    SessionControlFixture f(server.port);
    CHECK(f.view->title == "not connected - The Vesk 1.0");
    f.control->start();
    CHECK(f.view->title == "admin@127.0.0.1 - The Vesk 1.0");
    CHECK(f.view->disconnectEnabled);
    REQUIRE(harness.runUntil([&] { return f.view->status == "connected"; }));
    CHECK(!f.view->serverList);
    // The server closes the connection: the server list comes back, and the
    // next attempt starts 3,000 ms later.
    REQUIRE(harness.runUntil([&] { return f.session->state() == SessionDisconnected; }));
    uint64_t lost = getTickMicros();
    REQUIRE(harness.runUntil([&] { return f.view->serverList; }, 1000));
    CHECK(f.view->title == "not connected - The Vesk 1.0");
    CHECK(f.control->reconnectPending());
    // The reason stays, and beside it the seconds left before the attempt.
    std::string reason(f.session->stateText().c_str(), f.session->stateText().size());
    CHECK(!reason.empty());
    CHECK(f.view->status == reason + " Trying again in 3 s");
    std::vector<std::string> shown;
    REQUIRE(harness.runUntil(
        [&] {
            if (shown.empty() || shown.back() != f.view->status)
                shown.push_back(f.view->status);
            return f.view->status == reason + " Trying again in 1 s";
        },
        3000));
    CHECK(std::find(shown.begin(), shown.end(), reason + " Trying again in 2 s") != shown.end());
    REQUIRE(harness.runUntil([&] { return server.records("connect").size() == 2; }, 6000));
    uint64_t elapsed = (getTickMicros() - lost) / 1000;
    CHECK(elapsed >= 2900);
    CHECK(elapsed < 4500);
    REQUIRE(harness.runUntil([&] { return f.session->state() == SessionConnected; }));
    CHECK(f.view->title == "admin@127.0.0.1 - The Vesk 1.0");
    // The Disconnect command ends it for good.
    f.control->onDisconnectCommand();
    harness.runFor(300);
    CHECK(f.view->status == "Session ended normally");
    CHECK(!f.control->reconnectPending());
    CHECK(f.view->serverList);
}

TEST_CASE("a version mismatch opens the update for the server's version, or asks when auto update is off") {
    LinkHarness harness;
    TestServerProcess server("{\"plugins\": [\"sessionserver.py\"], \"connections\": 2, \"handlers\": [" +
                             handlers("2.5", "{\"reply\": {\"panelID\": 7}}") + "]}");
    {
        SessionControlFixture f(server.port);
        f.control->start();
        REQUIRE(harness.runUntil([&] { return !f.view->update.empty(); }));
        CHECK(f.view->update == "2.5");
    }
    SessionControlFixture f(server.port);
    f.settings->preferences.autoUpdate = false;
    f.control->start();
    REQUIRE(harness.runUntil([&] { return !f.view->question.empty(); }));
    CHECK(f.view->question == "Server requires version 2.5, install it?");
    f.view->pendingAnswer(false);
    // It stays over the poll's state text.
    harness.runFor(300);
    CHECK(f.view->status == "Mismatch in client and server versions");
    CHECK(f.view->update.empty());
    CHECK(f.view->serverList);
}

TEST_CASE("a disconnect while a transfer runs asks first, and goes on when the transfer ends during the question") {
    LinkHarness harness;
    TestServerProcess server("{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"handlers\": [" +
                             handlers("", "{\"reply\": {\"panelID\": 7}}") + "]}");
    SessionControlFixture f(server.port);
    f.control->start();
    REQUIRE(harness.runUntil([&] { return f.view->status == "connected"; }));
    f.session->progressRegistry()->set(1, "File transfer in progress");
    harness.runFor(200);
    f.control->onDisconnectCommand();
    CHECK(f.view->question == "Do you really want to disconnect now?");
    CHECK(f.session->state() == SessionConnected);
    f.session->progressRegistry()->remove(1);
    REQUIRE(harness.runUntil([&] { return f.view->status == "Session ended normally"; }));
    CHECK(f.session->state() == SessionDisconnected);
}

TEST_CASE("a first start connects nowhere: the server list waits for the user's server") {
    LinkHarness harness;
    TestServerProcess server("{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"handlers\": [" +
                             handlers("", "{\"reply\": {\"panelID\": 7}}") + "]}");
    SessionControlFixture f(server.port);
    // No server in the file: the built-in entry was never chosen.
    f.settings->fileHadDefault = false;
    f.control->start();
    CHECK(f.view->serverList);
    CHECK(f.view->title == "not connected - The Vesk 1.0");
    harness.runFor(500);
    CHECK(server.records("connect").empty());
    CHECK(!f.control->reconnectPending());
}

TEST_CASE("a retry goes to the server that was lost, whatever Save put into the form meanwhile") {
    LinkHarness harness;
    TestServerProcess server("{\"plugins\": [\"sessionserver.py\"], \"connections\": 2, \"handlers\": [" +
                             handlers("", "{\"reply\": {\"panelID\": 7}}, {\"close\": true, \"delayMs\": 300}") +
                             "]}");
    SessionControlFixture f(server.port);
    f.control->start();
    REQUIRE(harness.runUntil([&] { return f.view->status == "connected"; }));
    REQUIRE(harness.runUntil([&] { return f.control->reconnectPending(); }));
    // The user types another server into the form and saves it.
    ServerEntry* form = f.settings->servers->defaultEntry();
    form->address = "10.255.255.1";
    form->port = 9;
    f.settings->servers->saveDefault();
    REQUIRE(harness.runUntil([&] { return server.records("connect").size() == 2; }, 8000));
    REQUIRE(harness.runUntil([&] { return f.session->state() == SessionConnected; }));
    CHECK(f.view->title == "admin@127.0.0.1 - The Vesk 1.0");
}

TEST_CASE("the server of the command line is connected to for this run; the file keeps its default entry") {
    LinkHarness harness;
    TestServerProcess server("{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"handlers\": [" +
                             handlers("", "{\"reply\": {\"panelID\": 7}}") + "]}");
    SessionControlFixture f(server.port);
    f.settings->preferences.autoConnect = false;
    RefPtr<ServerEntry> preferred = new ServerEntry;
    copyServerEntry(*f.settings->servers->defaultEntry(), *preferred);
    preferred->username = "admin";
    f.settings->servers->defaultEntry()->address = "10.255.255.1";
    f.settings->servers->defaultEntry()->username = "someone";
    f.control->setPreferredServer(preferred);
    f.control->start();
    CHECK(f.view->title == "admin@127.0.0.1 - The Vesk 1.0");
    REQUIRE(harness.runUntil([&] { return f.session->state() == SessionConnected; }));
    REQUIRE(f.settings->fileDefault);
    CHECK(f.settings->fileDefault->address == "10.255.255.1");
    CHECK(f.settings->fileDefault->username == "someone");
    CHECK(f.settings->servers->defaultEntry()->address == "127.0.0.1");
}

TEST_CASE("a server that runs an older version is never updated to without asking, and the question names both") {
    LinkHarness harness;
    TestServerProcess server("{\"plugins\": [\"sessionserver.py\"], \"connections\": 2, \"handlers\": [" +
                             handlers("0.9.8", "{\"reply\": {\"panelID\": 7}}") + "]}");
    const char* question =
        "The server runs version 0.9.8, older than this version 1.0. Install the older version 0.9.8?";
    {
        // Auto update on: asked all the same; Yes updates.
        SessionControlFixture f(server.port);
        f.control->start();
        REQUIRE(harness.runUntil([&] { return !f.view->question.empty(); }));
        CHECK(f.view->question == question);
        CHECK(f.view->update.empty());
        f.view->pendingAnswer(true);
        CHECK(f.view->update == "0.9.8");
    }
    // No leaves the program as it is.
    SessionControlFixture f(server.port);
    f.control->start();
    REQUIRE(harness.runUntil([&] { return !f.view->question.empty(); }));
    CHECK(f.view->question == question);
    f.view->pendingAnswer(false);
    harness.runFor(300);
    CHECK(f.view->status == "Mismatch in client and server versions");
    CHECK(f.view->update.empty());
}

TEST_CASE("an update that failed is fetched again only when the user says so, until the server names another") {
    LinkHarness harness;
    TestServerProcess server("{\"plugins\": [\"sessionserver.py\"], \"connections\": 4, \"handlers\": [" +
                             handlers("2.5", "{\"reply\": {\"panelID\": 7}}") + "]}");
    const std::string reason = "the new version did not start, or ended before it connected to its server";
    const std::string question = "Server requires version 2.5. The update to it failed: " + reason +
                                 ". Try the update again?";
    {
        // Started again after the update to 2.5 was put back: it failed.
        UpdateState installing;
        installing.installing = "2.5";
        SessionControlFixture f(server.port, installing);
        CHECK(f.view->status == "The update to version 2.5 failed: " + reason);
        CHECK(f.settings->update.installing == "");
        CHECK(f.settings->update.failed == "2.5");
        f.control->start();
        REQUIRE(harness.runUntil([&] { return !f.view->question.empty(); }));
        CHECK(f.view->question == question);
        CHECK(f.view->update.empty());
        f.view->pendingAnswer(false);
        harness.runFor(300);
        CHECK(f.view->status == "Mismatch in client and server versions");
        CHECK(f.view->update.empty());
        CHECK(f.settings->update.failed == "2.5");
    }
    UpdateState failed;
    failed.failed = "2.5";
    failed.failedReason = reason.c_str();
    {
        // Remembered: asked again; Yes fetches it.
        SessionControlFixture f(server.port, failed);
        f.control->start();
        REQUIRE(harness.runUntil([&] { return !f.view->question.empty(); }));
        CHECK(f.view->question == question);
        f.view->pendingAnswer(true);
        CHECK(f.view->update == "2.5");
        CHECK(f.settings->update.failed == "");
    }
    {
        // The server names another version than the one that failed.
        failed.failed = "2.4";
        SessionControlFixture f(server.port, failed);
        f.control->start();
        REQUIRE(harness.runUntil([&] { return !f.view->update.empty(); }));
        CHECK(f.view->update == "2.5");
        CHECK(f.view->question.empty());
        CHECK(f.settings->update.failed == "");
    }
    // The update's first step never ran: this version goes on, says why,
    // and keeps the version that failed.
    SessionControlFixture f(server.port);
    f.control->start();
    REQUIRE(harness.runUntil([&] { return !f.view->update.empty(); }));
    f.control->updateInstalling("2.5");
    CHECK(f.settings->update.installing == "2.5");
    CHECK(f.view->settingsWritten == 1);
    f.control->updateFailed("2.5", "the new version 2.5 could not run");
    harness.runFor(300);
    CHECK(f.view->status == "The update to version 2.5 failed: the new version 2.5 could not run");
    CHECK(f.view->serverList);
    CHECK(f.settings->update.installing == "");
    CHECK(f.settings->update.failed == "2.5");
    CHECK(f.settings->update.failedReason == "the new version 2.5 could not run");
}
