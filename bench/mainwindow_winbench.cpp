// Winelib only, inside a Wine session (tools/bench):
// - start to a painted main window: the program started as a person starts
//   it (wine64 and the program, no settings file, so it tries its default
//   server), until its frame is shown, painted and answering, against
//   Wine's own notepad started the same way on the same prefix; paired runs
//   taking turns at going first, medians, vesk/notepad;
// - connect to a shown login panel with 50,000 devices on the protocol test
//   server: the main window (its session, the server list taken away, the
//   panel's view with its device table, painted) against the base session
//   reading the same devices; medians, main window / base session.
// Run: tools/wine-session .../mainwindow_winbench.exe.so [pairs]

#include <winsock2.h>
#include <windows.h>

#include "base/event.h"
#include "base/processglobals.h"
#include "client/shell/loginpanelview.h"
#include "client/shell/mainwindow.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/registertypes.h"
#include "gui/rungui.h"
#include "gui/table.h"
#include "gui/window.h"
#include "net/call.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "benchcompare.h"
#include "benchlog.h"
#include "benchloop.h"
#include "benchserver.h"

namespace {

const unsigned deviceCount = 50000;

// The top-level window of the class that is visible, painted and answers
// its messages, or null.
HWND paintedWindow(const wchar_t* className) {
    HWND window = FindWindowW(className, nullptr);
    if (!window || !IsWindowVisible(window))
        return nullptr;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer))
        return nullptr;
    // A paint still owed shows as an update region.
    if (GetUpdateRect(window, nullptr, FALSE))
        return nullptr;
    return window;
}

// Seconds from the start of the program to its painted window; negative on
// failure. The program is ended afterwards.
double startOnce(const std::string& command, const wchar_t* className) {
    double start = wallSeconds();
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        freopen("/dev/null", "r", stdin);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        std::string line = "exec " + command;
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double seconds = -1;
    for (int tries = 0; tries < 60000; ++tries) {
        if (paintedWindow(className)) {
            seconds = wallSeconds() - start;
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            return -1;
        Sleep(1);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Until the window has gone with its process.
    for (int tries = 0; tries < 5000 && FindWindowW(className, nullptr); ++tries)
        Sleep(1);
    return seconds;
}

std::string scenario() {
    return "{\"plugins\": [\"sessionserver.py\", \"bulkserver.py\"], \"connections\": 0, "
           "\"onConnect\": [{\"bulkTable\": {\"type\": 10, \"count\": " +
           std::to_string(deviceCount) +
           ", \"form\": \"device\"}}], \"handlers\": ["
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"\", "
           "\"rootType\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 0}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2], [\"Panel\", 3], [\"Device\", 10]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"Main\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 10}, \"actions\": [{\"bulkPage\": {\"maxBytes\": 61440}}]},"
           "{\"match\": {\"sys-cmd\": 65539}, \"actions\": [{\"reply\": {\"panelID\": 1}}]}"
           "]}";
}

// The base session loading the same devices, as the reference.
class DeviceSession : public Session {
protected:
    void onConnected() override {
        MirrorRefresher* refresher = mirrorRefresher();
        refresher->add(getMirror<Device>(registry()), EnumCallback());
        refresher->start(listenerOf(this, &DeviceSession::onLoaded));
    }

private:
    void onLoaded(IEvent*) { setState(SessionConnected, "connected"); }
};

double baseConnect(uint16_t port) {
    RefPtr<DeviceSession> session = new DeviceSession;
    RefPtr<ServerEntry> entry = new ServerEntry;
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = port;
    double start = wallSeconds();
    session->connect(entry, [](SessionState) {});
    runUntil([&] { return session->state() == SessionConnected || session->state() == SessionDisconnected; }, 600000);
    double seconds = wallSeconds() - start;
    bool good = session->state() == SessionConnected && getMirror<Device>(session->registry())->size() == deviceCount;
    session->disconnect();
    runUntil([] { return false; }, 100);
    return good ? seconds : -1;
}

double windowConnect(uint16_t port) {
    ShellSettings* settings = new ShellSettings;
    settings->preferences.hideTrayIcon = true;
    ServerEntry* entry = settings->servers->defaultEntry();
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = port;
    entry->password = "";
    MainWindowStart start;
    start.settings = settings;
    start.settingsPath = "mainwindow_winbench.viw";
    double began = wallSeconds();
    RefPtr<MainWindow> main = MainWindow::open(start, SW_SHOWNORMAL);
    if (!main)
        return -1;
    bool shown = runUntil(
        [&] {
            LoginPanelView* view = main->getPanelView();
            return view && view->getWindow()->isVisible() && !main->getServerListPane() &&
                   !GetUpdateRect(main->getWindow()->getHandle(), nullptr, FALSE);
        },
        600000);
    if (shown)
        UpdateWindow(main->getPanelView()->getTable()->getWindow()->getHandle());
    double seconds = wallSeconds() - began;
    bool good = shown && getMirror<Device>(main->getSession()->registry())->size() == deviceCount;
    main->getWindow()->destroy();
    releaseShellMainWindow();
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    runUntil([] { return false; }, 100);
    DeleteFileW(L"mainwindow_winbench.viw");
    return good ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int pairs = argc > 1 ? atoi(argv[1]) : 5;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    ProcessGlobals* globals = new ProcessGlobals;
    createNetState();
    installGuiFilters();
    registerTypes();

    {
        HeldDebugLog quiet;
        const std::string vesk = "/usr/lib/wine/wine64 " VESK_BINARY_DIR "/vesk.exe.so";
        const std::string notepad = "/usr/lib/wine/wine64 notepad";
        // Once each before measuring: the first start of a program in a fresh
        // prefix loads what the later ones find cached.
        startOnce(vesk, L"vesk_top");
        startOnce(notepad, L"Notepad");
        PairedComparison starts("start to a painted main window", "notepad");
        for (int pair = 0; pair < pairs; ++pair) {
            double ours, theirs;
            if (PairedComparison::oursFirst(pair)) {
                ours = startOnce(vesk, L"vesk_top");
                theirs = startOnce(notepad, L"Notepad");
            } else {
                theirs = startOnce(notepad, L"Notepad");
                ours = startOnce(vesk, L"vesk_top");
            }
            printf("  pair %d: vesk %.3f s, notepad %.3f s\n", pair + 1, ours, theirs);
            starts.add(ours, theirs);
        }
        starts.report(1000, "ms", 0);

        BenchServer server(scenario(), "mainwindow_winbench", 1800);
        if (!server.port) {
            printf("the test server did not start\n");
            return 1;
        }
        PairedComparison connects("connect to a shown login panel, 50,000 devices", "base session");
        for (int pair = 0; pair < pairs; ++pair) {
            double ours, theirs;
            if (PairedComparison::oursFirst(pair)) {
                ours = windowConnect(server.port);
                theirs = baseConnect(server.port);
            } else {
                theirs = baseConnect(server.port);
                ours = windowConnect(server.port);
            }
            printf("  pair %d: main window %.3f s, base session %.3f s\n", pair + 1, ours, theirs);
            connects.add(ours, theirs);
        }
        connects.report(1, "s", 0);
    }
    delete globals;
    WSACleanup();
    return 0;
}
