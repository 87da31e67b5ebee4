// The client session against the protocol test server: the session's
// mirrors, its services, the panel query and what it shows, the state that
// stays Connecting until the panel's reply, and the transfers window opened
// from the loop.

#include "../common/sessionharness.h"

#include "../base/log_capture.h"

#include "base/log.h"
#include "client/session/clientsession.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"

#include <functional>

namespace {

// Records what the session asks of its windows; the fonts are ready only
// when the test says so.
class RecordingWindows : public SessionWindows {
public:
    void createServices(ClientSession*) override { ++servicesMade; }
    void dropServices(ClientSession*) override { ++servicesDropped; }
    void whenFontsReady(ClientSession*, const function<void()>& ready) override {
        if (holdFonts)
            pendingFonts = ready;
        else
            ready();
    }
    void showPanel(ClientSession*, BaseObject* panel) override {
        ++panelsShown;
        shownPanel = panel ? panel->id : BaseObject::noId;
    }
    void closeAll(ClientSession*) override { ++closed; }
    void openTransfersWindow(ClientSession*) override { ++transfersWindows; }

    bool holdFonts = false;
    function<void()> pendingFonts;
    int servicesMade = 0;
    int servicesDropped = 0;
    int panelsShown = 0;
    uint32_t shownPanel = 0;
    int closed = 0;
    int transfersWindows = 0;
};

// Types 1 to 7 with one panel (7) and the panel reply given.
std::string clientSessionScenario(const std::string& panelReply, int connections = 1) {
    return "{\"plugins\": [\"sessionserver.py\"], \"connections\": " + std::to_string(connections) +
           ", \"handlers\": ["
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"pw\","
           " \"rootType\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2], [\"Panel\", 3], [\"Device\", 4], "
           "[\"Network Map\", 5], [\"Note\", 6], [\"File\", 7]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 7, \"sys-name\": \"Main\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 4}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"router\"}, {\"sys-id\": 2, \"sys-name\": \"switch\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2}, \"actions\": [{\"pages\": {\"objects\": []}}]},"
           "{\"match\": {\"sys-cmd\": 65539, \"sys-type\": 3}, \"actions\": [" +
           panelReply +
           "]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {\"currentSeconds\": 1000}}]}"
           "]}";
}

RefPtr<ClientSession> startSession(RecordingWindows* windows, uint16_t port,
                                   const Session::StateCallback& callback = [](SessionState) {},
                                   uint32_t requestLimit = Session::requestTimeLimit) {
    registerTypesOnce();
    RefPtr<ClientSession> session = new ClientSession(windows);
    session->setRequestTimeLimit(requestLimit);
    RefPtr<ServerEntry> entry = new ServerEntry;
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = port;
    entry->password = "pw";
    session->connect(entry, callback);
    return session;
}

}  // namespace

TEST_CASE("the client session loads its mirrors, asks for the panel, shows it and only then is connected") {
    LinkHarness harness;
    TestServerProcess server(clientSessionScenario("{\"reply\": {\"panelID\": 7}}"));
    RefPtr<RecordingWindows> windows = new RecordingWindows;
    windows->holdFonts = true;
    LogCapture log(debugLog());
    std::vector<SessionState> states;
    RefPtr<ClientSession> session =
        startSession(windows, server.port, [&](SessionState state) { states.push_back(state); });
    // Until the fonts are ready no panel is asked for, and the state stays
    // Connecting.
    REQUIRE(harness.runUntil([&] { return bool(windows->pendingFonts); }));
    harness.runFor(200);
    CHECK(session->state() == SessionConnecting);
    CHECK(session->stateText() == "getting stuff");
    CHECK(windows->servicesMade == 1);
    CHECK(session->fileStore());
    CHECK(session->transferList());
    CHECK(session->confirmer());
    CHECK(session->statusSummary());
    CHECK(session->noteIndex());
    CHECK(getMirror<Device>(session->registry())->size() == 2);
    CHECK(server.records("request").size() > 0);
    for (const std::string& line : server.records("request"))
        CHECK(recordValue(line, "cmd") != "65539");

    function<void()> ready = windows->pendingFonts;
    windows->pendingFonts = function<void()>();
    ready();
    REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }));
    CHECK(session->stateText() == "connected");
    CHECK(session->panelId() == 7);
    CHECK(windows->panelsShown == 1);
    CHECK(windows->shownPanel == 7);
    std::string text = log.text();
    size_t first = text.find("connect time: ");
    CHECK(first != std::string::npos);
    CHECK(text.find("connect time: ", first + 1) == std::string::npos);
    CHECK(states.back() == SessionConnected);

    // The progress registry outlives the disconnect; the services do not.
    ProgressRegistry* progress = session->progressRegistry();
    session->disconnect();
    CHECK(session->progressRegistry() == progress);
    CHECK(!session->fileStore());
    CHECK(!session->confirmer());
    CHECK(windows->closed >= 1);
    CHECK(windows->servicesDropped >= 1);
}

TEST_CASE("a panel query answered with an error ends the session with the server's text") {
    LinkHarness harness;
    TestServerProcess server(clientSessionScenario("{\"error\": \"no panel for you\"}"));
    RefPtr<RecordingWindows> windows = new RecordingWindows;
    RefPtr<ClientSession> session = startSession(windows, server.port);
    REQUIRE(harness.runUntil([&] { return session->stateText() == "no panel for you"; }));
    CHECK(session->state() == SessionDisconnected);
    CHECK(windows->panelsShown == 0);
}

TEST_CASE("a panel query the server never answers ends the login after the request time limit") {
    LinkHarness harness;
    TestServerProcess server(clientSessionScenario(""));
    RefPtr<RecordingWindows> windows = new RecordingWindows;
    RefPtr<ClientSession> session = startSession(windows, server.port, [](SessionState) {}, 1000);
    REQUIRE(harness.runUntil([&] { return session->stateText() == "panel query timed out"; }, 5000));
    CHECK(session->state() == SessionDisconnected);
    CHECK(windows->panelsShown == 0);
}

TEST_CASE("a panel id that names no panel leaves the session connected with nothing shown") {
    LinkHarness harness;
    TestServerProcess server(clientSessionScenario("{\"reply\": {\"panelID\": 99}}"));
    RefPtr<RecordingWindows> windows = new RecordingWindows;
    LogCapture log(debugLog());
    RefPtr<ClientSession> session = startSession(windows, server.port);
    REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }));
    CHECK(windows->shownPanel == BaseObject::noId);
    CHECK(log.text().find("very bad, login provided nonexisting panel") != std::string::npos);
    CHECK(log.text().find("connect time: ") == std::string::npos);
    session->disconnect();
}

TEST_CASE("the next connect replaces the progress registry; a fonts-ready call of an old connection asks nothing") {
    LinkHarness harness;
    TestServerProcess server(clientSessionScenario("{\"reply\": {\"panelID\": 7}}", 2));
    RefPtr<RecordingWindows> windows = new RecordingWindows;
    windows->holdFonts = true;
    RefPtr<ClientSession> session = startSession(windows, server.port);
    REQUIRE(harness.runUntil([&] { return bool(windows->pendingFonts); }));
    function<void()> stale = windows->pendingFonts;
    ProgressRegistry* first = session->progressRegistry();
    windows->pendingFonts = function<void()>();
    session->connect(session->serverEntry(), [](SessionState) {});
    REQUIRE(harness.runUntil([&] { return bool(windows->pendingFonts); }));
    CHECK(session->progressRegistry() != first);
    stale();
    stale = function<void()>();
    harness.runFor(300);
    CHECK(session->state() == SessionConnecting);
    function<void()> ready = windows->pendingFonts;
    windows->pendingFonts = function<void()>();
    ready();
    REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }));
    size_t asked = 0;
    for (const std::string& line : server.records("request"))
        if (recordValue(line, "cmd") == "65539")
            ++asked;
    CHECK(asked == 1);
    session->disconnect();
}

TEST_CASE("a queued transfer opens the transfers window from the loop; changes and removals open nothing") {
    LinkHarness harness;
    TestServerProcess server(clientSessionScenario("{\"reply\": {\"panelID\": 7}}"));
    RefPtr<RecordingWindows> windows = new RecordingWindows;
    RefPtr<ClientSession> session = startSession(windows, server.port);
    REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }));
    TransferList* transfers = session->transferList();
    REQUIRE(transfers);
    uint32_t id = transfers->download(TransferList::serverStore, false, 5, "C:\\windows\\temp\\vesk-queued.bin");
    // Not from inside the notification.
    CHECK(windows->transfersWindows == 0);
    harness.runFor(100);
    CHECK(windows->transfersWindows == 1);
    transfers->remove(id);
    harness.runFor(100);
    CHECK(windows->transfersWindows == 1);
    session->disconnect();
}
