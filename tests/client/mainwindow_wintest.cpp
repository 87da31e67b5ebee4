// The main window against the protocol test server, driven as a person
// does: the server list while not connected, a server typed into its form
// and Connect clicked, the title after login, the login panel in the
// centre, the server killed and the reconnect 3,000 ms later, a disconnect
// during a transfer that asks first, and closing, which writes the
// settings file. Goldens of the window disconnected and connected.

#include "gui/win32.h"

#include "../common/sessionharness.h"

#include "base/clock.h"
#include "base/programversion.h"
#include "client/framework/panellayout.h"
#include "client/framework/panelview.h"
#include "client/charts/chartcontent.h"
#include "client/charts/dblinechartdrawer.h"
#include "client/maps/netmapcontent.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"
#include "client/shell/banner.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "map.h"
#include "net/call.h"
#include "client/shell/loginpanelview.h"
#include "client/shell/mainwindow.h"
#include "client/shell/serverlistpane.h"
#include "client/shell/settingsfile.h"
#include "gui/buttonbar.h"
#include "gui/combobox.h"
#include "gui/windoweventregistry.h"
#include "gui/editcontrol.h"
#include "gui/labels.h"
#include "gui/statusbar.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include "gui/guiharness.h"
#include "gui/guiinput.h"
#include "gui/screenshot.h"

#include <doctest/doctest.h>

#include <unistd.h>

#include <memory>

namespace {

// Types 1 to 4 with one panel ("Main", 7) and two devices.
std::string scenario(int connections, const std::string& extra = std::string()) {
    return "{\"plugins\": [\"sessionserver.py\"], \"connections\": " + std::to_string(connections) +
           ", \"handlers\": [" + extra +
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"pw\","
           " \"rootType\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2], [\"Panel\", 3], [\"Device\", 4]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 7, \"sys-name\": \"Main\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 4}, \"actions\": [{\"pages\": {\"objects\": ["
           "{\"sys-id\": 1, \"sys-name\": \"core-router\", \"addresses\": {\"hex\": \"0a000001\"}, "
           "\"servicesCount\": 3, \"servicesDown\": 1},"
           "{\"sys-id\": 2, \"sys-name\": \"office-switch\", \"addresses\": {\"hex\": \"0a000102\"}, "
           "\"servicesCount\": 2}]}}]},"
           "{\"match\": {\"sys-cmd\": 2}, \"actions\": [{\"pages\": {\"objects\": []}}]},"
           "{\"match\": {\"sys-cmd\": 65539, \"sys-type\": 3}, \"actions\": [{\"reply\": {\"panelID\": 7}}]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {\"currentSeconds\": 1000}}]}"
           "]}";
}

std::string settingsPath() {
    static int serial = 0;
    return "mainwindow-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".viw";
}

// Settings for the test server: the default entry points at it (or at
// nothing, for the server list to be filled in), one saved server.
ShellSettings* makeSettings(uint16_t port, bool autoConnect) {
    ShellSettings* settings = new ShellSettings;
    settings->preferences.autoConnect = autoConnect;
    settings->preferences.hideTrayIcon = true;
    ServerEntry* entry = settings->servers->defaultEntry();
    if (port) {
        entry->mode = ServerEntry::modePlain;
        entry->address = "127.0.0.1";
        entry->port = port;
        entry->password = "pw";
    }
    RefPtr<ServerEntry> saved = new ServerEntry;
    saved->address = "10.0.0.1";
    saved->username = "operator";
    saved->comment = "branch office";
    settings->servers->savedEntries()->add(saved);
    return settings;
}

// The open main window, released (and its quit message taken) at the end.
struct OpenWindow {
    OpenWindow(ShellSettings* settings) : path(settingsPath()) {
        registerTypesOnce();
        // The traffic line reads the process's network state, as the
        // program makes it.
        createNetState();
        MainWindowStart start;
        start.settings = settings;
        start.settingsPath = path.c_str();
        main = MainWindow::open(start, SW_SHOWNORMAL);
        REQUIRE(main);
        window = main->getWindow();
        window->setRect(nullptr, Rect(40, 40, 740, 600), 0);
        SetForegroundWindow(window->getHandle());
    }
    ~OpenWindow() {
        if (window->getHandle())
            window->destroy();
        releaseShellMainWindow();
        takeQuitMessage();
        remove(path.c_str());
    }
    // Whether the quit message was posted (it is taken).
    static bool takeQuitMessage() {
        MSG message;
        bool posted = false;
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            posted = true;
        return posted;
    }

    std::string path;
    RefPtr<MainWindow> main;
    IWindow* window;
};

Point centre(const Rect& rect) {
    return Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void clickItem(ButtonBar* bar, int id) {
    clickWindow(bar->getWindow(), centre(bar->getItemRect(id)));
}

// Replaces the text of a form field by typing.
void typeInto(EditControl* field, const std::u16string& text) {
    clickWindow(field->getWindow(), Point(4, 4));
    REQUIRE(pumpUntil([&] { return field->getWindow()->hasFocus(); }));
    field->setSelection(0, -1);
    typeText(text);
    GuiTestSession::settleWindows();
}

std::string text(const string& value) {
    return std::string(value.c_str(), value.size());
}

std::string connectedTitle() {
    return std::string("admin@127.0.0.1 - The Vesk ") + programVersionText();
}

// The window's client area above the status line (whose traffic rates
// change by the moment), the banner at its first picture, nothing focused.
TestImage captureSteady(MainWindow* main) {
    while (main->getBanner()->shownIndex() != 0)
        main->getBanner()->rotate();
    parkMouse();
    SetFocus(main->getWindow()->getHandle());
    GuiTestSession::settleWindows();
    IWindow* window = main->getWindow();
    Rect area = window->getClientRect();
    if (StatusBar* status = main->getStatusBar())
        area.bottom -= status->getWindow()->getRect().height();
    HDC dc = GetDC(window->getHandle());
    TestImage image = captureArea(dc, area);
    ReleaseDC(window->getHandle(), dc);
    return image;
}

}  // namespace

TEST_CASE("the server list while not connected; a server typed in and Connect clicked: the title, the login panel") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(scenario(1));
    OpenWindow open(makeSettings(0, false));
    MainWindow* main = open.main;
    CHECK(text(open.window->getText()) == std::string("not connected - The Vesk ") + programVersionText());
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
    ServerListPane* pane = main->getServerListPane();
    CHECK(!main->getToolbar()->getItemRect(MainWindow::disconnectItem).isEmpty());
    REQUIRE(pumpUntil([&] { return pane->getTable()->getRowCount() == 1; }));
    CHECK(text(pane->getAddressField()->getText()) == "localhost");
    CHECK(text(pane->getPortField()->getText()) == "2211");
    CHECK_PICTURE(captureSteady(main), "mainwindow-disconnected");

    // The plain port takes the place of the secure one when the mode changes.
    typeInto(pane->getAddressField(), u"127.0.0.1");
    // The choice as the combo box reports it (its own tests drive its list).
    ComboBox* mode = pane->getModeField();
    mode->setValue(uint32_t(ServerEntry::modePlain));
    WindowMessageEvent chosen(mode->getWindow(), WM_COMMAND, CBN_SELENDOK);
    getWindowEventRegistry()->fire(mode->getWindow(), WM_COMMAND, CBN_SELENDOK, &chosen);
    REQUIRE(pumpUntil([&] { return text(pane->getPortField()->getText()) == "2210"; }));
    typeInto(pane->getPortField(), std::u16string(u"") + [&] {
        std::string digits = std::to_string(server.port);
        return std::u16string(digits.begin(), digits.end());
    }());
    typeInto(pane->getPasswordField(), u"pw");
    clickItem(pane->getButtons(), ServerListPane::connectItem);

    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 10000));
    CHECK(text(open.window->getText()) == connectedTitle());
    CHECK(text(main->getPanelView()->getHeading()->getText()) == "Panel: Main");
    REQUIRE(pumpUntil([&] { return main->getPanelView()->getTable()->getRowCount() == 2; }));
    REQUIRE(pumpUntil([&] { return main->getServerListPane() == nullptr; }));
    CHECK(text(main->getStatusText(SessionControlView::sessionState)) == "connected");
    CHECK(text(main->getStatusText(SessionControlView::clientTraffic)).rfind("Client: rx ", 0) == 0);
    CHECK(main->getSession()->state() == SessionConnected);
    ServerEntry* entry = main->getSettings()->servers->defaultEntry();
    CHECK(entry->mode == ServerEntry::modePlain);
    CHECK(entry->port == server.port);
    CHECK(entry->portSecure == 2211);
    CHECK_PICTURE(captureSteady(main), "mainwindow-connected");

    // Closing ends the session, writes the settings file and ends the loop.
    PostMessageW(open.window->getHandle(), WM_CLOSE, 0, 0);
    REQUIRE(pumpUntil([&] { return !open.window->getHandle(); }));
    Message stored;
    string problem;
    REQUIRE(readSettingsFile(open.path.c_str(), stored, problem) == settingsRead);
    ShellSettings reread;
    vector<string> problems;
    reread.load(stored, problems);
    CHECK(problems.empty());
    CHECK(text(reread.servers->defaultEntry()->address) == "127.0.0.1");
    CHECK(reread.servers->defaultEntry()->port == server.port);
    CHECK(reread.hasPlacement);
}

TEST_CASE("the server killed: the server list comes back and the client connects again 3,000 ms later") {
    LinkHarness harness;
    GuiTestSession gui;
    std::unique_ptr<TestServerProcess> server(new TestServerProcess(scenario(1)));
    uint16_t port = server->port;
    OpenWindow open(makeSettings(port, true));
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 10000));
    CHECK(text(open.window->getText()) == connectedTitle());
    // The panel can arrive before the control's next poll has taken the
    // server list away; the loss must come after that.
    REQUIRE(pumpUntil([&] { return main->getServerListPane() == nullptr; }, 2000));

    server->stop();
    REQUIRE(pumpUntil([&] { return main->getSession()->state() != SessionConnected; }));
    uint64_t lost = getTickMicros();
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }, 2000));
    CHECK(main->getPanelView() == nullptr);
    CHECK(text(open.window->getText()) == std::string("not connected - The Vesk ") + programVersionText());
    CHECK(main->getControl()->reconnectPending());
    // The server back on its port; the attempt 3,000 ms after the loss (or
    // the next one, when the server was slow to start) finds it.
    server.reset(new TestServerProcess(scenario(1), port));
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 15000));
    uint64_t elapsed = (getTickMicros() - lost) / 1000;
    CHECK(elapsed >= 2900);
    CHECK(text(open.window->getText()) == connectedTitle());
    REQUIRE(pumpUntil([&] { return main->getServerListPane() == nullptr; }));
}

TEST_CASE("Disconnect while a transfer runs asks first: No keeps the session, the transfer's end goes on with it") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(scenario(1));
    OpenWindow open(makeSettings(server.port, true));
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 10000));
    ProgressRegistry* progress = main->getSession()->progressRegistry();
    progress->set(1, "File transfer in progress");

    ButtonBar* toolbar = main->getToolbar();
    REQUIRE(pumpUntil([&] { return !main->getLastQuestion() && main->getSession()->state() == SessionConnected; }));
    clickItem(toolbar, MainWindow::disconnectItem);
    REQUIRE(pumpUntil([&] { return main->getLastQuestion() && main->getLastQuestion()->getWindow()->isVisible(); }));
    RefPtr<MessageBox> box = main->getLastQuestion();
    CHECK(text(box->getWindow()->getText()) == "File transfer in progress");
    CHECK(text(box->getLabel()->getText()) == "Do you really want to disconnect now?");
    clickItem(box->getButtons(), messageBoxNo);
    REQUIRE(pumpUntil([&] { return !box->getWindow()->getHandle(); }));
    GuiTestSession::settleWindows();
    CHECK(main->getSession()->state() == SessionConnected);

    // Asked again; the transfer ends while the question is open.
    clickItem(toolbar, MainWindow::disconnectItem);
    REQUIRE(pumpUntil([&] { return main->getLastQuestion() != box && main->getLastQuestion()->getWindow()->isVisible(); }));
    RefPtr<MessageBox> second = main->getLastQuestion();
    progress->remove(1);
    REQUIRE(pumpUntil([&] { return !second->getWindow()->getHandle(); }));
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
    CHECK(main->getSession()->state() == SessionDisconnected);
    CHECK(text(main->getStatusText(SessionControlView::sessionState)) == "Session ended normally");
    // No reconnect after a disconnect on purpose.
    harness.runFor(3500);
    CHECK(main->getSession()->state() == SessionDisconnected);
}

namespace {

std::string sampleScenario() {
    std::string here = __FILE__;
    std::string plugin = here.substr(0, here.rfind("/tests/")) + "/tests/server/samplenetwork.py";
    FILE* pipe = popen(("python3 " + plugin + " --write-scenario -").c_str(), "r");
    REQUIRE(pipe);
    std::string scenario;
    char block[4096];
    size_t count;
    while ((count = fread(block, 1, sizeof block, pipe)) > 0)
        scenario.append(block, count);
    pclose(pipe);
    return scenario;
}

}  // namespace

TEST_CASE("the sample network in the main window: its panel shows the overview map and the routers' ping chart "
          "live (the README's picture)") {
    registerMapContents();
    registerChartContents();
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(sampleScenario());
    ShellSettings* settings = makeSettings(server.port, true);
    settings->servers->defaultEntry()->password = "";
    OpenWindow open(settings);
    MainWindow* main = open.main;
    open.window->setRect(nullptr, Rect(20, 20, 1020, 760), 0);
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 15000));
    CHECK(text(main->getPanelView()->getHeading()->getText()).rfind("Panel: ", 0) == 0);
    // The panel holds the map: it shows in place of the device table.
    REQUIRE(pumpUntil([&] { return main->getPanelView()->getPanelView() != nullptr; }, 15000));
    CHECK(main->getPanelView()->getTable() == nullptr);
    PanelView* panel = main->getPanelView()->getPanelView();
    REQUIRE(pumpUntil([&] { return !panel->isLoading() && panel->rootCell(); }, 15000));
    // The map above, the chart below once the charts' mirror has it.
    vector<PanelLeaf*> leaves;
    REQUIRE(pumpUntil(
        [&] {
            leaves.clear();
            panel->rootCell()->collectLeaves(BaseObject::noId, leaves);
            return leaves.size() == 2 && leaves[0]->content() && leaves[1]->content();
        },
        15000));
    string title;
    leaves[0]->content()->getTitle(title);
    CHECK(text(title) == "Overview");
    leaves[1]->content()->getTitle(title);
    CHECK(text(title) == "Router ping");
    // The chart: a line for each router, drawn from three days of values.
    ChartContent* chart = static_cast<ChartContent*>(leaves[1]->content());
    REQUIRE(pumpUntil([&] { return chart->drawer()->seriesCount() == 4; }, 15000));
    REQUIRE(pumpUntil([&] { return chart->paintCount() > 0 && chart->drawer()->getPlotRect() != Rect(); }, 20000));
    ChartRange drawn = chart->drawer()->getDrawnTimeRange();
    CHECK(drawn.high - drawn.low >= 3 * 86400 - 600);
    // The content registered for maps.
    NetMapContent* content = static_cast<NetMapContent*>(leaves[0]->content());
    NetMapDrawer* drawer = content->drawer();
    REQUIRE(pumpUntil([&] { return !drawer->isLoading(); }, 15000));
    CHECK(drawer->nodeViews().size() == 40);
    CHECK(drawer->linkViews().size() == 36);
    REQUIRE(pumpUntil([&] { return content->paintCount() > 0; }));
    // The routers' newest ping times come every 10 seconds and repaint the
    // chart.
    unsigned chartPaints = chart->paintCount();
    CHECK(pumpUntil([&] { return chart->paintCount() > chartPaints; }, 20000));

    // Live: the next status change of a device repaints its node in its new
    // colour.
    AMirror* devices = getMirror<Device>(main->getSession()->registry());
    RefPtr<Device> changed;
    uint32_t previous = 0;
    map<uint32_t, uint32_t> statuses;
    for (BaseObject* at = devices->next(nullptr); at; at = devices->next(at))
        statuses[at->id] = static_cast<Device*>(at)->status;
    RefPtr<RefCounted> subscription = devices->enumeration()->subscribe([&](ListChange code, BaseObject* object) {
        Device* device = static_cast<Device*>(object);
        if (code != ListChange::changed || changed || statuses[device->id] == device->status)
            return;
        previous = statuses[device->id];
        changed = device;
    });
    REQUIRE(pumpUntil([&] { return changed != nullptr; }, 20000));
    unsigned paintsBefore = content->paintCount();
    NodeView* node = nullptr;
    for (const RefPtr<NodeView>& view : drawer->nodeViews())
        if (view->device == changed)
            node = view;
    REQUIRE(node);
    CHECK(changed->status != previous);
    CHECK(pumpUntil([&] { return content->paintCount() > paintsBefore; }, 5000));
    subscription = nullptr;

    // The statuses change by the second: the picture is written for the
    // README when the goldens are, never compared.
    if (getenv("VESK_UPDATE_GOLDENS")) {
        while (main->getBanner()->shownIndex() != 0)
            main->getBanner()->rotate();
        parkMouse();
        GuiTestSession::settleWindows();
        std::string here = __FILE__;
        std::string picture = here.substr(0, here.rfind("/tests/")) + "/docs/main-window.png";
        CHECK(writePng(picture, captureScreenArea(open.window->getRect())));
    }
}
