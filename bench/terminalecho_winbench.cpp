// Winelib only: a key typed into a terminal session window until the
// router's echo shows on its screen, through the protocol test server's
// router console (tests/server/toolserver.py: the key request answers the
// poll the session holds open with the echo). The reference is the least
// any echo can take: one request and its reply over the same session (the
// keep-alive). Goal: the echo shows within 50 ms.
// Run: tools/bench terminalecho_winbench

#include <winsock2.h>
#include <windows.h>

#include "base/processglobals.h"
#include "client/session/clientsession.h"
#include "client/tools/terminalsession.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/registertypes.h"
#include "common/serverentry.h"
#include "gui/rungui.h"
#include "gui/terminalemulator.h"
#include "gui/terminalview.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "net/pendingreply.h"

#include <stdio.h>

#include <string>
#include <vector>

#include "benchcompare.h"
#include "benchloop.h"
#include "benchserver.h"

namespace {

std::string scenario() {
    std::string tools;
    for (unsigned command = 0x10003; command <= 0x10007; ++command)
        tools += "{\"match\": {\"sys-cmd\": " + std::to_string(command) +
                 ", \"sys-type\": 6}, \"actions\": [{\"terminal\": {\"banner\": \"> \"}}]},";
    return "{\"plugins\": [\"sessionserver.py\", \"toolserver.py\"], \"connections\": 1, \"handlers\": ["
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"\", "
           "\"rootType\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2], [\"Device\", 5], [\"Tool\", 6]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 5}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 11, \"sys-name\": \"router\", \"zorvanix\": true}]}}]},"
           "{\"match\": {\"sys-cmd\": 2}, \"actions\": [{\"pages\": {\"objects\": []}}]}," +
           tools +
           "{\"match\": {\"sys-cmd\": 65539}, \"actions\": [{\"reply\": {\"panelID\": 4294967295}}]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 0}, \"actions\": [{\"reply\": {}}]}]}";
}

void typeCharacter(char16_t character) {
    INPUT inputs[2] = {};
    for (int i = 0; i < 2; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wScan = character;
        inputs[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, inputs, sizeof(INPUT));
}

}  // namespace

int main() {
    WSADATA winsock;
    WSAStartup(0x0202, &winsock);
    ProcessGlobals globals;
    registerTypes();
    // Keys become characters through the toolkit's filters, as in the
    // program.
    installGuiFilters();
    BenchServer server(scenario(), "terminalecho", 300);
    if (!server.port) {
        printf("the test server did not start\n");
        return 1;
    }
    RefPtr<ClientSession> session = new ClientSession;
    connectPlain(session, server.port);
    if (!runUntil([&] { return session->state() == SessionConnected; }, 20000)) {
        printf("no session\n");
        return 1;
    }
    AMirror* devices = getMirror<Device>(session->registry());
    runUntil([&] { return devices && devices->isLoaded() && devices->size() == 1; }, 10000);
    RefPtr<TerminalSession> terminal = openTerminalSession(
        session, static_cast<Device*>(devices->find(11)), TerminalKind::console, "", "", "");
    TerminalEmulator* screen = terminal->getView()->getEmulator();
    if (!runUntil([&] { return screen->cursorColumn() == 2; }, 10000)) {
        printf("no console\n");
        return 1;
    }
    HWND frame = terminal->getFrame()->getWindow()->getHandle();
    SetForegroundWindow(frame);
    terminal->getView()->getWindow()->setFocus();
    runUntil([] { return false; }, 200);

    PairedComparison echo("key to echo", "request round trip");
    std::vector<double> echoes;
    const int pairs = 40;
    for (int index = 0; index < pairs; ++index) {
        double typed = 0;
        double roundTrip = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == PairedComparison::oursFirst(index)) {
                int32_t column = screen->cursorColumn();
                int32_t row = screen->cursorRow();
                double start = wallSeconds();
                typeCharacter(char16_t(u'a' + index % 26));
                bool shown = runUntil([&] { return screen->cursorColumn() != column || screen->cursorRow() != row; },
                                      2000);
                typed = shown ? wallSeconds() - start : 0;
                if (screen->cursorColumn() > 70)
                    typeCharacter(u'\r');
                runUntil([] { return false; }, 20);
            } else {
                Message keepAlive;
                keepAlive.setU32("sys-cmd", 0);
                bool answered = false;
                double start = wallSeconds();
                RefPtr<PendingReply> pending =
                    session->request(keepAlive, [&](const Message&) { answered = true; });
                roundTrip = runUntil([&] { return answered; }, 2000) ? wallSeconds() - start : 0;
                runUntil([] { return false; }, 20);
            }
        }
        echo.add(typed, roundTrip);
        if (typed > 0)
            echoes.push_back(typed);
    }
    echo.report(1000, "ms", 0);
    double median = benchMedian(echoes);
    printf("  goal: the echo shows within 50 ms: median %.2f ms, %s\n", median * 1000,
           !echoes.empty() && median <= 0.050 ? "met" : "NOT met");
    session->windowSettings()->closeAll();
    session->disconnect();
    WSACleanup();
    return 0;
}
