// The main window against the protocol test server, driven as a person
// does: the server list while not connected, a server typed into its form
// and Connect clicked, the title after login, the login panel in the
// centre, the server killed and the reconnect 3,000 ms later, a disconnect
// during a transfer that asks first, and closing, which writes the
// settings file. Goldens of the window disconnected and connected.

#include "gui/win32.h"

#include "../common/privatesecretservice.h"
#include "../common/sessionharness.h"
#include "../gui/menuinput.h"
#include "../net/resourcecounts.h"

#include "base/clock.h"
#include "base/programversion.h"
#include "base/widestring.h"
#include "client/framework/panellayout.h"
#include "client/framework/panelview.h"
#include "client/charts/chartcontent.h"
#include "client/charts/dblinechartdrawer.h"
#include "client/maps/mapeditmath.h"
#include "client/maps/mappreview.h"
#include "client/maps/networkmapeditor.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"
#include "client/shell/banner.h"
#include "client/tools/pingwindow.h"
#include "client/tools/snmpwalkwindow.h"
#include "client/views/addwizards.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "core/map.h"
#include "net/call.h"
#include "client/shell/loginpanelview.h"
#include "client/shell/mainwindow.h"
#include "client/shell/serverlistpane.h"
#include "client/shell/sessioncontrol.h"
#include "client/shell/settingsfile.h"
#include "gui/buttonbar.h"
#include "client/framework/objecttable.h"
#include "gui/displaytext.h"
#include "gui/windowsettings.h"
#include "gui/tablemodel.h"
#include "gui/menu.h"
#include "base/functionlistener.h"
#include "gui/checkbox.h"
#include "gui/combobox.h"
#include "gui/windoweventregistry.h"
#include "gui/editcontrol.h"
#include "gui/interfacenumbers.h"
#include "gui/labels.h"
#include "gui/messagebox.h"
#include "gui/statusbar.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include "gui/guiharness.h"
#include "gui/guiinput.h"
#include "gui/screenshot.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Types 1 to 4 with one panel ("Main", 7) and two devices.
std::string mainWindowScenario(int connections, const std::string& extra = std::string()) {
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
        // As a settings file names it: the server the user chose.
        settings->fileHadDefault = true;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = port;
        entry->password = "pw";
    }
    // The tests' prefix has no secret store: the user agreed before to keep
    // a remembered password readable (the question has a test of its own).
    entry->passwordReadable = true;
    RefPtr<ServerEntry> saved = new ServerEntry;
    saved->address = "10.0.0.1";
    saved->username = "operator";
    saved->comment = "branch office";
    settings->servers->savedEntries()->add(saved);
    return settings;
}

// The open main window, released (and its quit message taken) at the end.
struct OpenWindow {
    OpenWindow(ShellSettings* settings, ServerEntry* preferred = nullptr) : path(settingsPath()) {
        registerTypesOnce();
        // The traffic line reads the process's network state, as the
        // program makes it.
        createNetState();
        MainWindowStart start;
        start.settings = settings;
        start.settingsPath = path.c_str();
        start.preferred = preferred;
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

// Replaces the text of a form field by typing.
void mainWindowTypeInto(ITextControl* field, const std::u16string& text) {
    clickWindow(queryInterface<IWindow>(field), Point(4, 4));
    REQUIRE(pumpUntil([&] { return queryInterface<IWindow>(field)->hasFocus(); }));
    field->setSelection(0, -1);
    typeText(text);
    GuiTestSession::settleWindows();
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
    TestServerProcess server(mainWindowScenario(1));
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
    mainWindowTypeInto(pane->getAddressField(), u"127.0.0.1");
    // The mode chosen with the mouse: the list drops under the field and
    // stays while the window waits for the user, and the click on "plain"
    // leaves the mouse free for the rest of the window.
    ComboBox* mode = pane->getModeField();
    IWindow* modeWindow = mode->getWindow();
    clickWindow(modeWindow, Point(modeWindow->getClientRect().right - 8, modeWindow->getClientRect().height() / 2));
    REQUIRE(pumpUntil([&] { return mode->isDroppedDown(); }));
    pumpFor(400);
    REQUIRE(mode->isDroppedDown());
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    REQUIRE(GetComboBoxInfo(modeWindow->getHandle(), &info));
    RECT list = {};
    GetWindowRect(info.hwndList, &list);
    CHECK(IsWindowVisible(info.hwndList));
    CHECK(list.top == modeWindow->clientToScreen(Point(0, modeWindow->getRect().height())).y);
    // "plain" is the first entry.
    clickAt(Point(list.left + 10, list.top + 8));
    REQUIRE(pumpUntil([&] { return text(pane->getPortField()->getText()) == "2210"; }));
    CHECK_FALSE(mode->isDroppedDown());
    CHECK(GetCapture() == nullptr);
    mainWindowTypeInto(pane->getPortField(), std::u16string(u"") + [&] {
        std::string digits = std::to_string(server.port);
        return std::u16string(digits.begin(), digits.end());
    }());
    mainWindowTypeInto(pane->getPasswordField(), u"pw");
    clickItem(pane->getButtons(), ServerListPane::connectItem);

    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 10000));
    CHECK(text(open.window->getText()) == connectedTitle());
    CHECK(text(main->getPanelView()->getHeading()->getText()) == "Panel: " + text(isolatedName("Main")));
    REQUIRE(pumpUntil([&] { return main->getPanelView()->getTable()->getRowCount() == 2; }));
    REQUIRE(pumpUntil([&] { return main->getServerListPane() == nullptr; }));
    CHECK(text(main->getStatusText(SessionControlView::sessionState)) == "connected");
    CHECK(text(main->getStatusText(SessionControlView::clientTraffic)).rfind("Client: rx ", 0) == 0);
    CHECK(main->getSession()->state() == SessionConnected);
    ServerEntry* entry = main->getSettings()->servers->defaultEntry();
    CHECK(entry->mode == ServerMode::plain);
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
    std::unique_ptr<TestServerProcess> server(new TestServerProcess(mainWindowScenario(1)));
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
    server.reset(new TestServerProcess(mainWindowScenario(1), port));
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 15000));
    uint64_t elapsed = (getTickMicros() - lost) / 1000;
    CHECK(elapsed >= 2900);
    CHECK(text(open.window->getText()) == connectedTitle());
    REQUIRE(pumpUntil([&] { return main->getServerListPane() == nullptr; }));
}

TEST_CASE("a lost connection names the windows of the session it closed in a box that stays until read, and in "
          "the status line as a sentence of its own; a Disconnect too") {
    LinkHarness harness;
    GuiTestSession gui;
    std::unique_ptr<TestServerProcess> server(new TestServerProcess(mainWindowScenario(1)));
    OpenWindow open(makeSettings(server->port, true));
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 10000));
    REQUIRE(pumpUntil([&] { return main->getServerListPane() == nullptr; }, 2000));
    // Two windows of the session, as the tools and wizards open them.
    WindowSettings* tracker = main->getSession()->windowSettings();
    std::vector<RefPtr<TopWindow>> frames;
    for (const char* title : {"Ping 10.0.0.5", "Add Device"}) {
        RefPtr<TopWindow> frame = createTopWindow(nullptr, title, nullptr, 0, 0, true, Point(200, 100));
        tracker->addWindow(frame, title, 0, 0);
        frames.push_back(frame);
    }
    // And the tools' and the wizard's own windows, as their menus open
    // them, an address typed into the wizard.
    openPingWindow(main->getSession(), 0x0A000005, ToolRunArgs());
    openSnmpWalkWindow(main->getSession(), 0x0A000005, BaseObject::noId, ToolRunArgs());
    RefPtr<AddDeviceWizard> wizard = new AddDeviceWizard(main->getSession(), 0x0A000009);
    tracker->addWindow(wizard.get(), "add device wizard", 0, 0);
    wizard = nullptr;
    REQUIRE(tracker->windowCount() == 5);
    std::vector<std::string> opened;
    for (const char* kind : {"ping", "snmpwalk"})
        opened.push_back(text(queryInterface<IWindow>(tracker->findOwner(kind, 0x0A000005))->getText()));
    server->stop();
    REQUIRE(pumpUntil([&] { return main->getSession()->state() != SessionConnected; }));
    REQUIRE(pumpUntil([&] { return tracker->windowCount() == 0; }));
    std::string said = text(main->getStatusText(SessionControlView::sessionState));
    CAPTURE(said);
    CHECK(said.find(". Closed: Ping 10.0.0.5, Add Device, " + opened[0] + ", " + opened[1] +
                    ", Add Device. Trying again") != std::string::npos);
    // The box over the main window names both, and stays through the
    // countdown's texts and the next attempt.
    REQUIRE(pumpUntil([&] { return main->getLastBox() && main->getLastBox()->getWindow()->isVisible(); }));
    RefPtr<MessageBox> box = main->getLastBox();
    CHECK(text(box->getWindow()->getText()) == "Windows closed");
    CHECK(GetWindow(box->getWindow()->getHandle(), GW_OWNER) == open.window->getHandle());
    std::string told = text(box->getLabel()->getText());
    CHECK(told.find("Ping 10.0.0.5") != std::string::npos);
    CHECK(told.find("Add Device") != std::string::npos);
    for (const std::string& title : opened) {
        CAPTURE(title);
        CHECK(told.find(title) != std::string::npos);
    }
    uint16_t port = server->port;
    server.reset(new TestServerProcess(mainWindowScenario(1), port));
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 15000));
    CHECK(box->getWindow()->isVisible());
    clickItem(box->getButtons(), messageBoxOk);
    REQUIRE(pumpUntil([&] { return !box->getWindow()->getHandle(); }));

    // Disconnect: the status line says so, and what it closed, in two
    // sentences.
    REQUIRE(pumpUntil([&] { return main->getServerListPane() == nullptr; }, 2000));
    RefPtr<TopWindow> ping = createTopWindow(nullptr, "Ping 10.0.0.6", nullptr, 0, 0, true, Point(200, 100));
    tracker = main->getSession()->windowSettings();
    tracker->addWindow(ping, "Ping 10.0.0.6", 0, 0);
    clickItem(main->getToolbar(), MainWindow::disconnectItem);
    REQUIRE(pumpUntil([&] { return main->getSession()->state() == SessionDisconnected; }));
    REQUIRE(pumpUntil([&] {
        return text(main->getStatusText(SessionControlView::sessionState)) ==
               "Session ended normally. Closed: Ping 10.0.0.6.";
    }));
}

TEST_CASE("Disconnect while a transfer runs asks first: No keeps the session, the transfer's end goes on with it") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(mainWindowScenario(1));
    OpenWindow open(makeSettings(server.port, true));
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 10000));
    ProgressRegistry* progress = main->getSession()->progressRegistry();
    progress->set(1, "File transfer in progress");

    ButtonBar* toolbar = main->getToolbar();
    REQUIRE(pumpUntil([&] { return !main->getLastBox() && main->getSession()->state() == SessionConnected; }));
    clickItem(toolbar, MainWindow::disconnectItem);
    REQUIRE(pumpUntil([&] { return main->getLastBox() && main->getLastBox()->getWindow()->isVisible(); }));
    RefPtr<MessageBox> box = main->getLastBox();
    CHECK(text(box->getWindow()->getText()) == "File transfer in progress");
    CHECK(text(box->getLabel()->getText()) == "Do you really want to disconnect now?");
    clickItem(box->getButtons(), messageBoxNo);
    REQUIRE(pumpUntil([&] { return !box->getWindow()->getHandle(); }));
    GuiTestSession::settleWindows();
    CHECK(main->getSession()->state() == SessionConnected);

    // Asked again; the transfer ends while the question is open.
    clickItem(toolbar, MainWindow::disconnectItem);
    REQUIRE(pumpUntil([&] { return main->getLastBox() != box && main->getLastBox()->getWindow()->isVisible(); }));
    RefPtr<MessageBox> second = main->getLastBox();
    progress->remove(1);
    REQUIRE(pumpUntil([&] { return !second->getWindow()->getHandle(); }));
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
    CHECK(main->getSession()->state() == SessionDisconnected);
    CHECK(text(main->getStatusText(SessionControlView::sessionState)) == "Session ended normally");
    // No reconnect after a disconnect on purpose.
    harness.runFor(3500);
    CHECK(main->getSession()->state() == SessionDisconnected);
}

TEST_CASE("without a secret store, Save with a password to remember asks first: No keeps nothing, Yes the protected "
          "form") {
    // No session bus, so no secret store, whatever the test's environment has.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vesk-test-bus", 1);
    GuiTestSession gui;
    ShellSettings* settings = makeSettings(0, false);
    settings->servers->defaultEntry()->passwordReadable = false;
    OpenWindow open(settings);
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
    ServerListPane* pane = main->getServerListPane();
    ServerEntry* entry = main->getSettings()->servers->defaultEntry();
    auto written = [&] {
        Message file;
        main->getSettings()->save(file);
        return file.getCompactMessage("info-def");
    };
    for (bool yes : {false, true}) {
        CAPTURE(yes);
        mainWindowTypeInto(pane->getPasswordField(), u"Pa55-word-kept");
        if (!pane->getRememberField()->isChecked()) {
            clickWindow(pane->getRememberField()->getWindow(), Point(6, 6));
            REQUIRE(pumpUntil([&] { return pane->getRememberField()->isChecked(); }));
        }
        RefPtr<MessageBox> before = main->getLastBox();
        clickItem(pane->getButtons(), ServerListPane::saveItem);
        REQUIRE(pumpUntil([&] {
            return main->getLastBox() != before && main->getLastBox()->getWindow()->isVisible();
        }));
        RefPtr<MessageBox> box = main->getLastBox();
        CHECK(text(box->getWindow()->getText()) == "Remember Password");
        CHECK(text(box->getLabel()->getText()).find("anyone who has a copy of that file can read it") !=
              std::string::npos);
        clickItem(box->getButtons(), yes ? messageBoxYes : messageBoxNo);
        REQUIRE(pumpUntil([&] { return !box->getWindow()->getHandle(); }));
        REQUIRE(pumpUntil([&] { return main->getSettings()->servers->findSaved("localhost", "admin") != nullptr; }));
        Message saved = written();
        CHECK(saved.find("passwordRef") == nullptr);
        if (yes) {
            CHECK(entry->rememberPassword);
            CHECK(pane->getRememberField()->isChecked());
            REQUIRE(saved.find("password"));
            std::string stored(saved.find("password")->c_str(), saved.find("password")->size());
            CHECK(stored.find("Pa55-word-kept") == std::string::npos);
            CHECK(saved.getBool("passwordReadable", false));
        } else {
            CHECK_FALSE(entry->rememberPassword);
            CHECK_FALSE(pane->getRememberField()->isChecked());
            CHECK(saved.find("password") == nullptr);
        }
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST_CASE("Connect with Remember keeps the password at once, as Save does; a password no longer to be remembered "
          "leaves the secret store: Connect without Remember, Remove; a store that does not answer is said") {
    // (One private store a test program: the process keeps its first
    // session bus.)
    PrivateSecretService service;
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(mainWindowScenario(2));
    OpenWindow open(makeSettings(server.port, false));
    MainWindow* main = open.main;
    ServerList* servers = main->getSettings()->servers;
    const char* reference = "vesk:admin@127.0.0.1";
    auto remember = [&](bool ticked) {
        ServerListPane* pane = main->getServerListPane();
        if (pane->getRememberField()->isChecked() != ticked) {
            clickWindow(pane->getRememberField()->getWindow(), Point(6, 6));
            REQUIRE(pumpUntil([&] { return pane->getRememberField()->isChecked() == ticked; }));
        }
    };
    // Saved with Remember: in the store.
    auto saveRemembered = [&] {
        REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
        remember(true);
        clickItem(main->getServerListPane()->getButtons(), ServerListPane::saveItem);
        REQUIRE(pumpUntil([&] { return PrivateSecretService::holds(reference); }));
    };
    auto removeSaved = [&] {
        ServerListPane* pane = main->getServerListPane();
        ServerEntry* saved = servers->findSaved("127.0.0.1", "admin");
        REQUIRE(saved);
        pane->getTable()->selectItem(saved->id);
        clickItem(pane->getButtons(), ServerListPane::removeItem);
        REQUIRE(pumpUntil([&] { return servers->findSaved("127.0.0.1", "admin") == nullptr; }));
    };
    auto written = [&](const char* key) {
        Message file;
        string problem;
        REQUIRE(readSettingsFile(open.path.c_str(), file, problem) == settingsRead);
        vector<Message> entries;
        if (std::string(key) == "info-def")
            entries.push_back(file.getCompactMessage(key));
        else
            entries = file.getCompactMessageArray(key);
        return entries;
    };

    // Connect with Remember: in the store and named in the file while the
    // program still runs (a kill now keeps both).
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
    remember(true);
    clickItem(main->getServerListPane()->getButtons(), ServerListPane::connectItem);
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 10000));
    CHECK(PrivateSecretService::holds(reference));
    for (const Message& entry : written("info-def")) {
        CHECK(text(entry.getString("passwordRef")) == reference);
        CHECK(text(entry.getString("address")) == "127.0.0.1");
    }
    clickItem(main->getToolbar(), MainWindow::disconnectItem);

    // Connect with Remember unticked: gone from the store, and the saved
    // server no longer names it in the file.
    saveRemembered();
    remember(false);
    clickItem(main->getServerListPane()->getButtons(), ServerListPane::connectItem);
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 10000));
    CHECK_FALSE(PrivateSecretService::holds(reference));
    CHECK_FALSE(servers->findSaved("127.0.0.1", "admin")->rememberPassword);
    for (const Message& entry : written("info-servers"))
        CHECK(entry.find("passwordRef") == nullptr);
    clickItem(main->getToolbar(), MainWindow::disconnectItem);

    // Remove of the saved server: gone, and the form remembers it no more.
    saveRemembered();
    removeSaved();
    CHECK_FALSE(PrivateSecretService::holds(reference));
    CHECK_FALSE(main->getServerListPane()->getRememberField()->isChecked());
    for (const Message& entry : written("info-def"))
        CHECK(entry.find("passwordRef") == nullptr);

    // A store that no longer answers keeps what it held: said, not taken
    // for done.
    saveRemembered();
    service.stop();
    RefPtr<MessageBox> before = main->getLastBox();
    removeSaved();
    REQUIRE(pumpUntil([&] { return main->getLastBox() != before && main->getLastBox()->getWindow()->isVisible(); }));
    RefPtr<MessageBox> box = main->getLastBox();
    CHECK(text(box->getWindow()->getText()) == "Password not forgotten");
    CHECK(text(box->getLabel()->getText()).find("admin@127.0.0.1 is still kept there") != std::string::npos);
    clickItem(box->getButtons(), messageBoxOk);
    REQUIRE(pumpUntil([&] { return !box->getWindow()->getHandle(); }));

    // What failed is not taken for done by the next attempt: Connect
    // without Remember says it again.
    REQUIRE_FALSE(main->getServerListPane()->getRememberField()->isChecked());
    clickItem(main->getServerListPane()->getButtons(), ServerListPane::connectItem);
    REQUIRE(pumpUntil([&] { return main->getLastBox() != box && main->getLastBox()->getWindow()->isVisible(); }));
    RefPtr<MessageBox> again = main->getLastBox();
    CHECK(text(again->getWindow()->getText()) == "Password not forgotten");
    clickItem(again->getButtons(), messageBoxOk);
    REQUIRE(pumpUntil([&] { return !again->getWindow()->getHandle(); }));
}

TEST_CASE("the port typed into the form is the one used in either mode: choosing the other mode keeps it") {
    GuiTestSession gui;
    OpenWindow open(makeSettings(0, false));
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
    ServerListPane* pane = main->getServerListPane();
    REQUIRE(pane->getServers()->defaultEntry()->mode == int32_t(ServerMode::secure));
    // Alt+M goes to the mode, Alt+Down opens its list, an arrow and Enter
    // choose the other mode.
    auto chooseMode = [&](WORD arrow, ServerMode chosen) {
        pressKey('M', {VK_MENU});
        REQUIRE(pumpUntil([&] { return pane->getModeField()->getWindow()->hasFocus(); }));
        pressKey(VK_DOWN, {VK_MENU});
        REQUIRE(pumpUntil([&] { return pane->getModeField()->isDroppedDown(); }));
        pressKey(arrow);
        pressKey(VK_RETURN);
        REQUIRE(pumpUntil([&] {
            uint32_t value = 0;
            return pane->getModeField()->getValue(&value) && value == uint32_t(chosen);
        }));
        GuiTestSession::settleWindows();
    };
    mainWindowTypeInto(pane->getPortField(), u"41459");
    chooseMode(VK_UP, ServerMode::plain);
    CHECK(text(pane->getPortField()->getText()) == "41459");
    // Connect takes it in the plain mode.
    REQUIRE(pane->storeForm());
    CHECK(pane->getServers()->defaultEntry()->mode == int32_t(ServerMode::plain));
    CHECK(pane->getServers()->defaultEntry()->port == 41459);
    // A port the other mode has of its own stays its own.
    mainWindowTypeInto(pane->getPortField(), u"5000");
    chooseMode(VK_DOWN, ServerMode::secure);
    CHECK(text(pane->getPortField()->getText()) == "41459");
}

TEST_CASE("a server of the command line that is down: the form shows it while the client retries, and Connect there "
          "goes to it") {
    LinkHarness harness;
    GuiTestSession gui;
    std::unique_ptr<TestServerProcess> server(new TestServerProcess(mainWindowScenario(1)));
    uint16_t port = server->port;
    server->stop();
    // The settings file names another server.
    ShellSettings* settings = makeSettings(0, false);
    RefPtr<ServerEntry> preferred = new ServerEntry;
    preferred->mode = int32_t(ServerMode::plain);
    preferred->address = "127.0.0.1";
    preferred->port = port;
    preferred->username = "admin";
    preferred->password = "pw";
    preferred->passwordReadable = true;
    OpenWindow open(settings, preferred);
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getControl()->reconnectPending(); }, 5000));
    ServerListPane* pane = main->getServerListPane();
    REQUIRE(pane);
    CHECK(text(pane->getAddressField()->getText()) == "127.0.0.1");
    CHECK(text(pane->getPortField()->getText()) == std::to_string(port));
    CHECK(text(pane->getUserField()->getText()) == "admin");

    server.reset(new TestServerProcess(mainWindowScenario(1), port));
    clickItem(pane->getButtons(), ServerListPane::connectItem);
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 10000));
    CHECK(text(main->getSession()->serverEntry()->address) == "127.0.0.1");
    CHECK(main->getSession()->serverEntry()->port == port);
}

TEST_CASE("by mouse while the client retries: the Mode arrow drops its list under the field, a click chooses, and "
          "the next clicks still reach the window") {
    LinkHarness harness;
    GuiTestSession gui;
    std::unique_ptr<TestServerProcess> server(new TestServerProcess(mainWindowScenario(1)));
    uint16_t port = server->port;
    server->stop();
    ShellSettings* settings = makeSettings(port, true);
    settings->servers->defaultEntry()->mode = int32_t(ServerMode::secure);
    OpenWindow open(settings);
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getControl()->reconnectPending(); }, 5000));
    ServerListPane* pane = main->getServerListPane();
    REQUIRE(pane);
    ComboBox* mode = pane->getModeField();
    IWindow* field = mode->getWindow();
    Rect client = field->getClientRect();
    clickWindow(field, Point(client.right - 8, client.height() / 2));
    REQUIRE(pumpUntil([&] { return mode->isDroppedDown(); }));
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    REQUIRE(GetComboBoxInfo(field->getHandle(), &info));
    // Open through two ticks of the countdown, each a new status text.
    harness.runFor(2200);
    CHECK(mode->isDroppedDown());
    CHECK(IsWindowVisible(info.hwndList));
    RECT list = {};
    GetWindowRect(info.hwndList, &list);
    Point fieldOrigin = field->clientToScreen(Point(0, 0));
    CHECK(list.top == fieldOrigin.y + field->getRect().height());
    CHECK(list.left == fieldOrigin.x);
    // The first entry, "plain".
    clickAt(Point(list.left + 10, list.top + 8));
    REQUIRE(pumpUntil([&] { return !mode->isDroppedDown(); }));
    uint32_t value = 0;
    CHECK((mode->getValue(&value) && value == uint32_t(ServerMode::plain)));
    CHECK(GetCapture() == nullptr);
    // The toolbar takes the next click.
    clickItem(main->getToolbar(), MainWindow::preferencesItem);
    REQUIRE(pumpUntil([&] { return main->getWindowSettings()->windowCount() == 1; }));
}

TEST_CASE("fonts the server lists but never sends, or that are huge, hold no login and fill no disk") {
    LinkHarness harness;
    GuiTestSession gui;
    // A font whose download is never answered, and one of 300 MB.
    TestServerProcess server(
        "{\"plugins\": [\"sessionserver.py\", \"mirrortable.py\", \"filestoreserver.py\"], \"connections\": 1,"
        "\"onConnect\": [{\"fileStore\": {\"type\": 5, \"files\": ["
        "{\"sys-id\": 20, \"sys-name\": \"lost.ttf\", \"parentID\": -1, \"type\": 12, \"modificationTime\": 1,"
        " \"content\": {\"pattern\": 1000}},"
        "{\"sys-id\": 21, \"sys-name\": \"huge.ttf\", \"parentID\": -1, \"type\": 12, \"modificationTime\": 1,"
        " \"content\": {\"zeros\": 10}, \"size\": 314572800}]}}],"
        "\"handlers\": ["
        "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"pw\","
        " \"rootType\": 1}}]},"
        "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
        "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
        "[[\"Object List\", 1], [\"Server Configuration\", 2], [\"Panel\", 3], [\"Device\", 4], [\"File\", 5]]}}]},"
        "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
        "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]},"
        "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"pages\": {\"objects\": "
        "[{\"sys-id\": 7, \"sys-name\": \"Main\"}]}}]},"
        "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 5}, \"actions\": [{\"tablePage\": {}}]},"
        "{\"match\": {\"sys-cmd\": 2}, \"actions\": [{\"pages\": {\"objects\": []}}]},"
        "{\"match\": {\"sys-cmd\": 65539, \"sys-type\": 5}, \"actions\": []},"
        "{\"match\": {\"sys-cmd\": 65539, \"sys-type\": 3}, \"actions\": [{\"reply\": {\"panelID\": 7}}]},"
        "{\"match\": {\"sys-type\": 5}, \"actions\": [{\"fileStoreCommand\": {}}]},"
        "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {\"currentSeconds\": 1000}}]}"
        "]}");
    OpenWindow open(makeSettings(server.port, true));
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 10000));
    CHECK(main->getSession()->state() == SessionConnected);
    // The lost font was asked for (after the login), the huge one never.
    auto opens = [&] {
        std::vector<std::string> ids;
        for (const std::string& line : server.records("request"))
            if (recordValue(line, "cmd") == "65539" && line.find("\"sys-type\":\"05000000\"") != std::string::npos)
                ids.push_back(recordValue(line, "sys-id"));
        return ids;
    };
    REQUIRE(pumpUntil([&] { return !opens().empty(); }));
    pumpFor(300);
    CHECK(opens() == std::vector<std::string>{"\"14000000\""});
}

TEST_CASE("Save writes the settings file at once; a write that fails is said then, and the next Save writes it") {
    GuiTestSession gui;
    OpenWindow open(makeSettings(0, false));
    REQUIRE(pumpUntil([&] { return open.main->getServerListPane() != nullptr; }));
    ServerListPane* pane = open.main->getServerListPane();
    auto savedAddresses = [&] {
        ShellSettings read;
        readShellSettings(open.path.c_str(), read);
        std::vector<std::string> addresses;
        TypedMap<ServerEntry>* entries = read.servers->savedEntries();
        for (BaseObject* at = entries->next(nullptr); at; at = entries->next(at))
            addresses.push_back(static_cast<ServerEntry*>(at)->address.c_str());
        std::sort(addresses.begin(), addresses.end());
        return addresses;
    };
    mainWindowTypeInto(pane->getAddressField(), u"10.7.7.7");
    clickItem(pane->getButtons(), ServerListPane::saveItem);
    // On disk before anything else happens: a crash now keeps it.
    CHECK(savedAddresses() == std::vector<std::string>({"10.0.0.1", "10.7.7.7"}));

    // The temporary file's place taken by a folder: the write fails, and
    // the user hears of it now, not at exit.
    std::string blocker = open.path + ".new";
    REQUIRE(CreateDirectoryA(blocker.c_str(), nullptr));
    // Gone before the window writes its settings at the end, whatever fails.
    struct Unblock {
        std::string path;
        ~Unblock() { RemoveDirectoryA(path.c_str()); }
    } unblock{blocker};
    mainWindowTypeInto(pane->getAddressField(), u"10.8.8.8");
    clickItem(pane->getButtons(), ServerListPane::saveItem);
    REQUIRE(pumpUntil([&] { return open.main->getLastBox() && open.main->getLastBox()->getWindow(); }));
    std::string told = open.main->getLastBox()->getLabel()->getText().c_str();
    CHECK(told.find(open.path) != std::string::npos);
    CHECK(savedAddresses() == std::vector<std::string>({"10.0.0.1", "10.7.7.7"}));
    pressKey(VK_RETURN);
    RemoveDirectoryA(blocker.c_str());
    clickItem(pane->getButtons(), ServerListPane::saveItem);
    CHECK(savedAddresses() == std::vector<std::string>({"10.0.0.1", "10.7.7.7", "10.8.8.8"}));
}

TEST_CASE("Help with an address that cannot be opened says so") {
    LinkHarness harness;
    GuiTestSession gui;
    ShellSettings* settings = makeSettings(0, false);
    settings->addresses.helpPage = "C:\\no\\such\\folder\\help.html";
    OpenWindow open(settings);
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
    clickItem(main->getToolbar(), MainWindow::helpItem);
    REQUIRE(pumpUntil([&] { return main->getLastBox() && main->getLastBox()->getWindow()->isVisible(); }));
    RefPtr<MessageBox> box = main->getLastBox();
    CHECK(text(box->getWindow()->getText()) == "Help");
    std::string told = text(box->getLabel()->getText());
    CHECK(told.rfind("The help page C:\\no\\such\\folder\\help.html cannot be opened: ", 0) == 0);
    clickItem(box->getButtons(), messageBoxOk);
    REQUIRE(pumpUntil([&] { return !box->getWindow()->getHandle(); }));
}

namespace {

// The focused window, and the toolbar item it marks when it is the toolbar.
struct Focus {
    HWND window;
    int item;
    bool operator==(const Focus& other) const { return window == other.window && item == other.item; }
};

Focus focusNow(MainWindow* main) {
    HWND window = GetFocus();
    ButtonBar* toolbar = main->getToolbar();
    int item = window == toolbar->getWindow()->getHandle() && toolbar->getFocusIndex() >= 0
                   ? toolbar->itemIdAt(size_t(toolbar->getFocusIndex()))
                   : -1;
    return Focus{window, item};
}

// Tab pressed until the focus comes back where it started (at most
// `limit` times): the stops on the way, each checked to be a control.
std::vector<Focus> tabAround(MainWindow* main, int limit) {
    std::vector<Focus> seen;
    Focus start = focusNow(main);
    for (int i = 0; i < limit; ++i) {
        pressKey(VK_TAB);
        Focus now = focusNow(main);
        REQUIRE(now.window);
        // Never a pane, nor anything outside the frame.
        CHECK(IsChild(main->getWindow()->getHandle(), now.window));
        CHECK((GetWindowLongW(now.window, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) == 0);
        WCHAR windowClass[64] = {};
        GetClassNameW(now.window, windowClass, 64);
        CHECK(lstrcmpW(windowClass, L"zorvanix_pane") != 0);
        if (now == start)
            return seen;
        seen.push_back(now);
    }
    FAIL("Tab did not come back round");
    return seen;
}

bool reached(const std::vector<Focus>& stops, HWND window, int item = -1) {
    return std::find(stops.begin(), stops.end(), Focus{window, item}) != stops.end();
}

}  // namespace

TEST_CASE("by keyboard: a connect by Enter and a reconnect give the focus to the new view, Tab reaches every button") {
    LinkHarness harness;
    GuiTestSession gui;
    std::unique_ptr<TestServerProcess> server(new TestServerProcess(mainWindowScenario(1)));
    uint16_t port = server->port;
    OpenWindow open(makeSettings(port, false));
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
    ServerListPane* pane = main->getServerListPane();
    HWND toolbar = main->getToolbar()->getWindow()->getHandle();

    // The server form in the order of reading: its fields, then its
    // buttons, then the saved servers.
    mainWindowTypeInto(pane->getPasswordField(), u"pw");
    clickWindow(queryInterface<IWindow>(pane->getAddressField()), Point(4, 4));
    std::vector<HWND> fields = {queryInterface<IWindow>(pane->getAddressField())->getHandle(),
                                pane->getModeField()->getWindow()->getHandle(),
                                queryInterface<IWindow>(pane->getPortField())->getHandle(),
                                queryInterface<IWindow>(pane->getUserField())->getHandle(),
                                queryInterface<IWindow>(pane->getPasswordField())->getHandle(),
                                pane->getRememberField()->getWindow()->getHandle()};
    std::vector<Focus> stops = tabAround(main, 30);
    REQUIRE(stops.size() >= fields.size() + 3);
    for (size_t i = 1; i < fields.size(); ++i)
        CHECK(stops[i - 1].window == fields[i]);
    HWND buttons = pane->getButtons()->getWindow()->getHandle();
    auto firstButton = std::find_if(stops.begin(), stops.end(), [&](const Focus& f) { return f.window == buttons; });
    auto table = std::find_if(stops.begin(), stops.end(),
                              [&](const Focus& f) { return f.window == pane->getTable()->getWindow()->getHandle(); });
    CHECK(firstButton < table);
    CHECK(reached(stops, toolbar, MainWindow::preferencesItem));
    CHECK(reached(stops, toolbar, MainWindow::helpItem));

    // Enter in the password field connects; the form goes with the focus
    // it held, which the new view takes.
    clickWindow(queryInterface<IWindow>(pane->getPasswordField()), Point(4, 4));
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return main->getPanelView() && !main->getServerListPane(); }, 10000));
    REQUIRE(pumpUntil([&] { return GetFocus() == main->getPanelView()->getTable()->getWindow()->getHandle(); }));
    stops = tabAround(main, 20);
    // Every button of the toolbar, Disconnect the first.
    CHECK(reached(stops, toolbar, MainWindow::disconnectItem));
    CHECK(reached(stops, toolbar, MainWindow::preferencesItem));
    CHECK(reached(stops, toolbar, MainWindow::helpItem));

    // The server lost and back: the server list takes the focus, then the
    // panel again.
    server->stop();
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }, 5000));
    REQUIRE(pumpUntil([&] {
        return GetFocus() == queryInterface<IWindow>(main->getServerListPane()->getAddressField())->getHandle();
    }));
    server.reset(new TestServerProcess(mainWindowScenario(1), port));
    REQUIRE(pumpUntil([&] { return main->getPanelView() && !main->getServerListPane(); }, 15000));
    REQUIRE(pumpUntil([&] { return GetFocus() == main->getPanelView()->getTable()->getWindow()->getHandle(); }));
}

TEST_CASE("by keyboard: Alt with a caption's letter reaches its field, with a button's presses it; Ctrl+A selects "
          "a field's text") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(mainWindowScenario(1));
    OpenWindow open(makeSettings(server.port, false));
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
    ServerListPane* pane = main->getServerListPane();
    clickWindow(queryInterface<IWindow>(pane->getAddressField()), Point(4, 4));

    struct Case {
        WORD letter;
        HWND focused;
    };
    const Case cases[] = {
        {'U', queryInterface<IWindow>(pane->getUserField())->getHandle()},
        {'W', queryInterface<IWindow>(pane->getPasswordField())->getHandle()},
        {'M', pane->getModeField()->getWindow()->getHandle()},
        {'S', queryInterface<IWindow>(pane->getAddressField())->getHandle()},
    };
    for (const Case& c : cases) {
        CAPTURE(char(c.letter));
        pressKey(c.letter, {VK_MENU});
        CHECK(GetFocus() == c.focused);
    }
    // Ctrl+A in the address field: all of it selected, and typing replaces
    // it.
    int start = -1;
    int end = -1;
    pane->getAddressField()->setSelection(2, 2);
    pressKey('A', {VK_CONTROL});
    pane->getAddressField()->getSelection(&start, &end);
    CHECK(start == 0);
    CHECK(end == int(pane->getAddressField()->getText().size()));
    typeText(u"127.0.0.1");
    CHECK(text(pane->getAddressField()->getText()) == "127.0.0.1");
    // Alt+R toggles Remember Password; Alt+C connects.
    bool remembered = pane->getRememberField()->isChecked();
    pressKey('R', {VK_MENU});
    CHECK(pane->getRememberField()->isChecked() == !remembered);
    mainWindowTypeInto(pane->getPortField(), std::u16string(u"") + [&] {
        std::string digits = std::to_string(server.port);
        return std::u16string(digits.begin(), digits.end());
    }());
    ComboBox* mode = pane->getModeField();
    mode->setValue(uint32_t(ServerMode::plain));
    WindowMessageEvent chosen(mode->getWindow(), WM_COMMAND, CBN_SELENDOK);
    getWindowEventRegistry()->fire(mode->getWindow(), WM_COMMAND, CBN_SELENDOK, &chosen);
    mainWindowTypeInto(pane->getPortField(), std::u16string(u"") + [&] {
        std::string digits = std::to_string(server.port);
        return std::u16string(digits.begin(), digits.end());
    }());
    mainWindowTypeInto(pane->getPasswordField(), u"pw");
    pressKey('C', {VK_MENU});
    REQUIRE(pumpUntil([&] { return main->getPanelView() != nullptr; }, 10000));
    // Alt+D disconnects.
    REQUIRE(pumpUntil([&] { return main->getServerListPane() == nullptr; }));
    pressKey('D', {VK_MENU});
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
    CHECK(main->getSession()->state() == SessionDisconnected);
}

namespace {

Point rowCentre(Table* table, uint32_t id) {
    table->reloadIfNeeded();
    TableRow* row = table->findRow(id);
    REQUIRE(row);
    Rect rect = table->rowRect(row);
    return Point(40, (rect.top + rect.bottom) / 2);
}

}  // namespace

TEST_CASE("the login panel: a double click or Enter opens the device's editor, a right click offers the device "
          "entries, and its order and widths survive a reconnect") {
    LinkHarness harness;
    GuiTestSession gui;
    std::unique_ptr<TestServerProcess> server(new TestServerProcess(mainWindowScenario(1)));
    uint16_t port = server->port;
    OpenWindow open(makeSettings(port, true));
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getPanelView() && !main->getServerListPane(); }, 10000));
    Table* table = main->getPanelView()->getTable();
    REQUIRE(table);
    REQUIRE(pumpUntil([&] { return table->getRowCount() == 2; }));
    WindowSettings* editors = main->getSession()->windowSettings();

    // A double click on the first device, Enter on the second.
    clickAt(table->getWindow()->clientToScreen(rowCentre(table, 1)), MouseButton::left, true);
    REQUIRE(pumpUntil([&] { return editors->windowCount() == 1; }));
    SetForegroundWindow(open.window->getHandle());
    REQUIRE(pumpUntil([&] { return GetForegroundWindow() == open.window->getHandle(); }));
    clickWindow(table->getWindow(), rowCentre(table, 2));
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return editors->windowCount() == 2; }));

    // The object table's context menu, with the device's entries.
    SetForegroundWindow(open.window->getHandle());
    REQUIRE(pumpUntil([&] { return GetForegroundWindow() == open.window->getHandle(); }));
    RefPtr<IMenu> menu;
    RefPtr<Subscription> listening = subscribe(
        table->getContextMenuEvent(), eventFunction<MenuEvent>([&](MenuEvent* event) { menu = event->getMenu(); }));
    RefPtr<MenuTyping> typing = typeInMenu({VK_ESCAPE}, 40);
    clickWindow(table->getWindow(), rowCentre(table, 1), MouseButton::right);
    REQUIRE(pumpUntil([&] { return menu != nullptr; }));
    std::vector<std::string> entries;
    for (int at = 0; at < GetMenuItemCount(menu->getHandle()); ++at) {
        wchar_t entry[128] = {};
        GetMenuStringW(menu->getHandle(), UINT(at), entry, 128, MF_BYPOSITION);
        entries.push_back(wideToUtf8(reinterpret_cast<const char16_t*>(entry)).c_str());
    }
    CHECK(std::find(entries.begin(), entries.end(), "Device Settings") != entries.end());
    CHECK(std::find(entries.begin(), entries.end(), "Show On Map") != entries.end());
    listening = nullptr;

    // The order by Down (a click on its title) and a width the user set.
    int first = -1;
    int last = -1;
    for (int x = 0; x < 800; ++x) {
        if (table->getHeader()->userColumnAt(Point(x, table->getHeaderHeight() / 2)) == 3) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    REQUIRE(first >= 0);
    SetForegroundWindow(open.window->getHandle());
    REQUIRE(pumpUntil([&] { return GetForegroundWindow() == open.window->getHandle(); }));
    clickWindow(table->getWindow(), Point((first + last) / 2, table->getHeaderHeight() / 2));
    vector<uint32_t> order;
    table->getSortOrder(order);
    REQUIRE(!order.empty());
    REQUIRE(order[0] == 3);
    vector<uint32_t> widths;
    table->getColumnWidths(widths);
    widths[1] = 260;
    table->setColumnWidths(widths);
    table->getColumnWidths(widths);

    server->stop();
    REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }, 5000));
    server.reset(new TestServerProcess(mainWindowScenario(1), port));
    REQUIRE(pumpUntil([&] { return main->getPanelView() && !main->getServerListPane(); }, 15000));
    Table* again = main->getPanelView()->getTable();
    REQUIRE(pumpUntil([&] { return again->getRowCount() == 2; }));
    vector<uint32_t> orderAgain;
    again->getSortOrder(orderAgain);
    CHECK(std::vector<uint32_t>(orderAgain.begin(), orderAgain.end()) ==
          std::vector<uint32_t>(order.begin(), order.end()));
    vector<uint32_t> widthsAgain;
    again->getColumnWidths(widthsAgain);
    CHECK(std::vector<uint32_t>(widthsAgain.begin(), widthsAgain.end()) ==
          std::vector<uint32_t>(widths.begin(), widths.end()));
}

TEST_CASE("a panel the server names but does not have is said so; a name of 60,000 characters never widens the "
          "window") {
    LinkHarness harness;
    GuiTestSession gui;
    struct Case {
        const char* name;
        std::string extra;
        std::string heading;
    };
    std::string longName(60000, 'N');
    const Case cases[] = {
        {"no such panel",
         "{\"match\": {\"sys-cmd\": 65539, \"sys-type\": 3}, \"actions\": [{\"reply\": {\"panelID\": 99}}]},",
         "No panel: the server names panel 99, which it does not have"},
        {"a long name",
         "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"pages\": {\"objects\": "
         "[{\"sys-id\": 7, \"sys-name\": \"" + longName + "\"}]}}]},",
         "Panel: " + text(isolatedName(string(longName.c_str())))},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        TestServerProcess server(mainWindowScenario(1, c.extra));
        OpenWindow open(makeSettings(server.port, true));
        MainWindow* main = open.main;
        REQUIRE(pumpUntil([&] { return main->getPanelView() && !main->getServerListPane(); }, 10000));
        TextLabel* heading = main->getPanelView()->getHeading();
        CHECK(text(heading->getText()) == c.heading);
        // The window keeps the size it is given, however long the heading;
        // what does not fit is cut with "...".
        open.window->setRect(nullptr, Rect(40, 40, 640, 500), 0);
        GuiTestSession::settleWindows();
        CHECK(open.window->getRect().width() == 600);
        MINMAXINFO limits = {};
        open.window->send(WM_GETMINMAXINFO, 0, LPARAM(&limits));
        CHECK(limits.ptMinTrackSize.x < 600);
        std::string shown = text(heading->getShownText());
        CHECK(shown.size() <= c.heading.size());
        if (c.heading.size() > 1000)
            CHECK(shown.substr(shown.size() - 3) == "...");
    }
}

TEST_CASE("a table the server cannot give whole (a device too large for a page) is named in the status line and a "
          "message; the devices after it are read, and what was read works") {
    LinkHarness harness;
    GuiTestSession gui;
    // Six devices; the fourth, with a name of 65,000 characters, fits no
    // page of the server's, which then leads on to it for good: the read
    // goes on from the next id.
    std::string devices;
    for (int id = 1; id <= 6; ++id)
        devices += std::string(devices.empty() ? "" : ", ") + "{\"sys-id\": " + std::to_string(id) +
                   ", \"sys-name\": \"" + (id == 4 ? std::string(65000, 'x') : "device-" + std::to_string(id)) +
                   "\"}";
    std::string table = "\"onConnect\": [{\"table\": {\"type\": 4, \"objects\": [" + devices + "]}}], ";
    // Command 70001 has the server change, add and remove devices after.
    std::string changes = "{\"match\": {\"sys-cmd\": 70001}, \"actions\": [{\"tableChange\": ["
                          "{\"change\": 2, \"fields\": {\"sys-name\": \"renamed\"}}, "
                          "{\"add\": {\"sys-id\": 8, \"sys-name\": \"device-8\"}}, "
                          "{\"add\": {\"sys-id\": 9, \"sys-name\": \"device-9\"}}, "
                          "{\"remove\": 1}]}, {\"reply\": {}}]},";
    std::string plain = mainWindowScenario(1, changes + "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 4}, \"actions\": "
                                              "[{\"tablePage\": {}}]},");
    std::string plugins = "\"plugins\": [\"sessionserver.py\"], ";
    REQUIRE(plain.find(plugins) == 1);
    TestServerProcess server("{\"plugins\": [\"sessionserver.py\", \"mirrortable.py\"], " + table +
                             plain.substr(1 + plugins.size()));
    OpenWindow open(makeSettings(server.port, true));
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getPanelView() && !main->getServerListPane(); }, 15000));
    CHECK(main->getSession()->state() == SessionConnected);
    std::string status = text(main->getStatusText(SessionControlView::sessionState));
    CHECK(status == "connected; not read whole: \"Device\"");
    REQUIRE(main->getLastBox());
    std::string told = text(main->getLastBox()->getLabel()->getText());
    INFO(told);
    CHECK(told.rfind("The table \"Device\" could not be read whole (object 4 fits no page of the server's).", 0) == 0);
    CHECK(told.find("What was read is shown") != std::string::npos);
    // The three devices before it and the two after it are there and
    // listed; it is known as not read.
    AMirror* mirror = getMirror<Device>(main->getSession()->registry());
    REQUIRE(mirror);
    CHECK(mirror->size() == 5);
    CHECK(mirror->wasNotRead(4));
    REQUIRE(pumpUntil([&] { return main->getPanelView()->getTable()->getRowCount() == 5; }));
    main->getLastBox()->close();

    // Later changes of the table reach the mirror and the list.
    Message message;
    message.setU32("sys-cmd", 70001);
    bool replied = false;
    RefPtr<PendingReply> request = main->getSession()->request(message, [&](const Message&) { replied = true; });
    REQUIRE(pumpUntil([&] { return replied; }, 10000));
    CHECK(pumpUntil([&] { return main->getPanelView()->getTable()->getRowCount() == 6; }));
    std::vector<std::string> names;
    for (BaseObject* at = mirror->next(nullptr); at; at = mirror->next(at))
        names.push_back(at->name.c_str());
    CHECK(names == std::vector<std::string>{"renamed", "device-3", "device-5", "device-6", "device-8", "device-9"});
}

namespace {

std::string sampleScenario() {
    std::string here = __FILE__;
    std::string plugin = here.substr(0, here.rfind("/tests/")) + "/tests/server/samplenetwork.py";
    FILE* pipe = popen((VESK_PYTHON " " + plugin + " --write-scenario -").c_str(), "r");
    REQUIRE(pipe);
    std::string mainWindowScenario;
    char block[4096];
    size_t count;
    while ((count = fread(block, 1, sizeof block, pipe)) > 0)
        mainWindowScenario.append(block, count);
    pclose(pipe);
    return mainWindowScenario;
}

// The main window connected to the test server's sample network, at the
// size of the README's picture.
struct SampleMainWindow {
    SampleMainWindow() : registered(registerContents()), server(sampleScenario()), open(settings(server.port)) {
        open.window->setRect(nullptr, Rect(20, 20, 1020, 760), 0);
    }
    static bool registerContents() {
        registerMapContents();
        registerChartContents();
        return true;
    }
    static ShellSettings* settings(uint16_t port) {
        ShellSettings* settings = makeSettings(port, true);
        settings->servers->defaultEntry()->password = "";
        return settings;
    }

    bool registered;
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server;
    OpenWindow open;
};

}  // namespace

TEST_CASE("the sample network in the main window: its panel shows the overview map and the routers' ping chart "
          "live, filling their cells maximised (the README's picture)") {
    SampleMainWindow sample;
    OpenWindow& open = sample.open;
    MainWindow* main = open.main;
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
    // The content registered for maps: its editor.
    NetworkMapEditor* content = static_cast<NetworkMapEditor*>(leaves[0]->content());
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
    // Counted when the change is told: its repaint may come in the same
    // turn of the loop.
    unsigned paintsBefore = 0;
    map<uint32_t, uint32_t> statuses;
    for (BaseObject* at = devices->next(nullptr); at; at = devices->next(at))
        statuses[at->id] = static_cast<Device*>(at)->status;
    RefPtr<Subscription> subscription = devices->enumeration()->subscribe([&](ListChange code, BaseObject* object) {
        Device* device = static_cast<Device*>(object);
        if (code != ListChange::changed || changed || statuses[device->id] == device->status)
            return;
        previous = statuses[device->id];
        changed = device;
        paintsBefore = content->paintCount();
    });
    REQUIRE(pumpUntil([&] { return changed != nullptr; }, 20000));
    NodeView* node = nullptr;
    for (const RefPtr<NodeView>& view : drawer->nodeViews())
        if (view->device == changed)
            node = view;
    REQUIRE(node);
    CHECK(changed->status != previous);
    CHECK(pumpUntil([&] { return content->paintCount() > paintsBefore; }, 5000));
    subscription = nullptr;

    // Maximised, the map and the chart fill their cells and follow them
    // back when the window is restored.
    IWindow* chartCanvas = chart->canvasWindow();
    IWindow* mapCanvas = content->canvasWindow();
    auto fillsCell = [&](PanelLeaf* leaf, IWindow* canvas) {
        Rect cell = leaf->rect();
        Rect shown = canvas->getRect();
        Point corner = panel->canvasWindow()->screenToClient(canvas->getParent()->clientToScreen(shown.origin()));
        // Its right and bottom edges are the cell's (within a scroll bar's
        // width for the map, whose bars lie inside its window).
        int slack = GetSystemMetrics(SM_CXVSCROLL) + 4;
        return corner.x + shown.width() >= cell.right - slack && corner.y + shown.height() >= cell.bottom - slack &&
               shown.width() > cell.width() - slack;
    };
    unsigned restoredPaints = chart->paintCount();
    ShowWindow(open.window->getHandle(), SW_MAXIMIZE);
    GuiTestSession::settleWindows();
    REQUIRE(pumpUntil([&] { return chart->paintCount() > restoredPaints; }, 5000));
    CHECK(open.window->getRect().width() >= GetSystemMetrics(SM_CXSCREEN));
    CHECK(fillsCell(leaves[0], mapCanvas));
    CHECK(fillsCell(leaves[1], chartCanvas));
    CHECK(chartCanvas->getRect().width() > 1000);
    CHECK(chart->drawer()->getPlotRect().width() > chartCanvas->getClientRect().width() - 150);
    ShowWindow(open.window->getHandle(), SW_RESTORE);
    GuiTestSession::settleWindows();
    CHECK(fillsCell(leaves[1], chartCanvas));
    CHECK(chartCanvas->getRect().width() < 1000);
    ShowWindow(open.window->getHandle(), SW_MAXIMIZE);
    GuiTestSession::settleWindows();

    // The statuses change by the second: the picture is written for the
    // README when the goldens are, never compared.
    if (getenv("VESK_UPDATE_GOLDENS")) {
        while (main->getBanner()->shownIndex() != 0)
            main->getBanner()->rotate();
        parkMouse();
        GuiTestSession::settleWindows();
        std::string here = __FILE__;
        std::string picture = here.substr(0, here.rfind("/tests/")) + "/docs/main-window.png";
        Rect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        CHECK(writePng(picture, captureScreenArea(open.window->getRect().intersection(screen))));
    }
}

TEST_CASE("a map shown in the main window asks for its overview, which stands in the window's aside cell and follows "
          "the map's view") {
    SampleMainWindow sample;
    MainWindow* main = sample.open.main;
    REQUIRE(pumpUntil([&] { return main->getPanelView() && main->getPanelView()->getPanelView(); }, 15000));
    PanelView* layout = main->getPanelView()->getLayout();
    REQUIRE(layout);
    CHECK(layout->isLocalLayout());
    PanelView* panel = main->getPanelView()->getPanelView();
    vector<PanelLeaf*> leaves;
    REQUIRE(pumpUntil(
        [&] {
            leaves.clear();
            if (panel->rootCell())
                panel->rootCell()->collectLeaves(BaseObject::noId, leaves);
            return !leaves.empty() && leaves[0]->content();
        },
        15000));
    auto* editor = static_cast<NetworkMapEditor*>(leaves[0]->content());
    REQUIRE(pumpUntil([&] { return !editor->drawer()->isLoading(); }, 15000));
    // The editor asked for its companion once its map showed.
    REQUIRE(pumpUntil([&] { return editor->overview() != nullptr; }));
    MapPreviewView* overview = editor->overview();
    CHECK(layout->asideContent() == overview);
    REQUIRE(pumpUntil([&] { return overview->renderCount() > 0 && !overview->shownRectangle().isEmpty(); }, 15000));
    // It lies beside the map, within the window, the whole map fitted in.
    Rect cell = contentWindow(overview)->getRect();
    CHECK(cell.width() > 100);
    CHECK(cell.height() > 100);
    Point extent = overview->drawer()->getExtent();
    CHECK(extent.x <= cell.width());
    CHECK(extent.y <= cell.height());
    // A click there moves the map's view.
    Point before = editor->drawer()->viewState().getScroll();
    IWindow* canvas = overview->canvasWindow();
    Rect shown = overview->shownRectangle();
    Point target(shown.left < extent.x / 2 ? extent.x * 7 / 8 : extent.x / 8, extent.y * 7 / 8);
    clickAt(canvas->clientToScreen(target));
    CHECK(pumpUntil([&] { return editor->drawer()->viewState().getScroll() != before; }));
    CHECK(pumpUntil([&] { return overview->shownRectangle() != shown; }));
}

TEST_CASE("Ctrl+Z and Ctrl+Y reach the server's undo and redo from every pane of the main window, the map's canvas "
          "after a drag included") {
    SampleMainWindow sample;
    OpenWindow& open = sample.open;
    TestServerProcess& server = sample.server;
    MainWindow* main = open.main;
    REQUIRE(pumpUntil([&] { return main->getPanelView() && main->getPanelView()->getPanelView(); }, 15000));
    PanelView* panel = main->getPanelView()->getPanelView();
    vector<PanelLeaf*> leaves;
    REQUIRE(pumpUntil(
        [&] {
            leaves.clear();
            if (!panel->isLoading() && panel->rootCell())
                panel->rootCell()->collectLeaves(BaseObject::noId, leaves);
            return leaves.size() == 2 && leaves[0]->content() && leaves[1]->content();
        },
        15000));
    NetworkMapEditor* map = static_cast<NetworkMapEditor*>(leaves[0]->content());
    ChartContent* chart = static_cast<ChartContent*>(leaves[1]->content());
    REQUIRE(pumpUntil([&] { return !map->drawer()->isLoading() && map->paintCount() > 0; }, 15000));
    REQUIRE(pumpUntil([&] { return chart->paintCount() > 0; }, 15000));
    // The commands the server got since the last look.
    size_t seen = server.records("request").size();
    auto sent = [&](uint32_t command) {
        size_t found = 0;
        bool arrived = pumpUntil(
            [&] {
                std::vector<std::string> lines = server.records("request");
                for (size_t at = seen; at < lines.size(); ++at)
                    if (recordValue(lines[at], "cmd") == std::to_string(command)) {
                        found = at + 1;
                        return true;
                    }
                return false;
            },
            3000);
        if (arrived)
            seen = found;
        return arrived;
    };
    // A node dragged on the map, which keeps the focus.
    NodeView* node = map->drawer()->nodeViews()[0];
    Point scroll = map->drawer()->viewState().getScroll();
    Point from = map->canvasWindow()->clientToScreen(
        Point(node->getPosition().x - scroll.x, node->getPosition().y - scroll.y));
    dragMouse(from, from + Point(30, 20));
    REQUIRE(map->canvasWindow()->hasFocus());
    seen = server.records("request").size();
    pressKey('Z', {VK_CONTROL});
    CHECK(sent(10));
    pressKey('Y', {VK_CONTROL});
    CHECK(sent(11));
    // From the chart's canvas: the same.
    clickWindow(chart->canvasWindow(), Point(40, 40));
    REQUIRE(chart->canvasWindow()->hasFocus());
    pressKey('Z', {VK_CONTROL});
    CHECK(sent(10));
    pressKey('Y', {VK_CONTROL});
    CHECK(sent(11));
    parkMouse();
}

TEST_CASE("the map keeps its view over a lost connection: Fit chosen before the server was killed is Fit after the "
          "reconnect to a server that stored nothing of it") {
    SampleMainWindow sample;
    MainWindow* main = sample.open.main;
    // The panel's map once it has loaded (a new one after each connect).
    auto shownMap = [&]() -> NetworkMapEditor* {
        PanelView* panel = main->getPanelView() ? main->getPanelView()->getPanelView() : nullptr;
        vector<PanelLeaf*> leaves;
        if (panel && !panel->isLoading() && panel->rootCell())
            panel->rootCell()->collectLeaves(BaseObject::noId, leaves);
        NetworkMapEditor* map = leaves.empty() ? nullptr : static_cast<NetworkMapEditor*>(leaves[0]->content());
        return map && !map->drawer()->isLoading() && map->paintCount() > 0 ? map : nullptr;
    };
    REQUIRE(pumpUntil([&] { return shownMap() != nullptr; }, 15000));
    NetworkMapEditor* before = shownMap();
    REQUIRE(before->zoomChoiceValue() != mapZoomFit);
    // "Fit" from the zoom list by keyboard, as a person chooses it.
    before->zoomChoice()->getWindow()->setFocus();
    pressKey(VK_F4);
    pressKey(VK_END);
    pressKey(VK_RETURN);
    REQUIRE(before->zoomChoiceValue() == mapZoomFit);
    // The server killed at once, a fresh one on its port: the view is the
    // client's to keep.
    uint16_t port = sample.server.port;
    sample.server.stop();
    REQUIRE(pumpUntil([&] { return main->getPanelView() == nullptr; }));
    TestServerProcess again(sampleScenario(), port);
    REQUIRE(pumpUntil([&] { return shownMap() != nullptr; }, 20000));
    NetworkMapEditor* after = shownMap();
    CHECK(after->zoomChoiceValue() == mapZoomFit);
    uint32_t shown = 0;
    CHECK((after->zoomChoice()->getValue(&shown) && int(shown) == mapZoomFit));
    // The map fitted into its cell, once the cell has its size.
    CHECK(pumpUntil([&] {
        Point drawn = after->canvasWindow()->getClientRect().size();
        Point extent = after->drawer()->getExtent();
        return extent.x <= drawn.x && extent.y <= drawn.y;
    }));
}

TEST_CASE("fifty reconnects to the sample network keep the process's memory flat") {
    SampleMainWindow sample;
    MainWindow* main = sample.open.main;
    SessionControl* control = main->getControl();
    auto connected = [&] {
        return main->getSession()->state() == SessionConnected && main->getPanelView() &&
               !main->getServerListPane();
    };
    // Disconnect and Connect, as the toolbar and the server list do; the
    // panel's map and chart load what they show before the next round.
    auto reconnect = [&] {
        control->onDisconnectCommand();
        REQUIRE(pumpUntil(
            [&] { return main->getSession()->state() == SessionDisconnected && main->getServerListPane(); }));
        control->connectRequested();
        REQUIRE(pumpUntil(connected));
        pumpFor(100);
    };
    REQUIRE(pumpUntil(connected));
    // The first rounds make what lives for the process (caches, the
    // platform's own state).
    for (int round = 1; round <= 10; ++round)
        reconnect();
    // Two halves of twenty rounds: a leak grows in both, while a table that
    // doubles once, or what a busy machine leaves unfinished at a half's
    // end, lands in one of them.
    ResourceCounts start = ResourceCounts::now();
    for (int round = 11; round <= 30; ++round)
        reconnect();
    ResourceCounts middle = ResourceCounts::now();
    for (int round = 31; round <= 50; ++round)
        reconnect();
    ResourceCounts end = ResourceCounts::now();
    ResourceCounts first = middle - start;
    ResourceCounts second = end - middle;
    ResourceCounts growth = end - start;
    INFO("heap growth " << first.heapBytes << " + " << second.heapBytes << " bytes, resident "
                        << growth.residentBytes << ", handles " << growth.handles);
    // A session's worth kept by each reconnect was about 250 KB: 5 MB a
    // half. What the allocator keeps is far less.
    CHECK(std::min(first.heapBytes, second.heapBytes) < 1024 * 1024);
    CHECK(growth.handles <= 2);
    CHECK(growth.descriptors <= 2);
}
