// Winelib only: a burst of the server's popups. The protocol test server
// pushes 10,000 "Remote Action" popups at once to a client session whose
// remote actions show them in the "Attention" window; measured:
// - the time from the request to the last row shown (all rows in the
//   window's table and the table painted), against the base session taking
//   the same pushes into its mirror alone (the transport and the mirror's
//   part of the work), paired runs taking turns at going first;
// - in the same runs, the longest gap between two turns of the GUI
//   thread's loop meanwhile (goal under 100 ms), with the GUI thread's own
//   processor time in it and its wait for a processor (the load average
//   beside each pair);
// - in runs of their own, the longest wait of a key typed into the window
//   meanwhile.
// A first burst of 100 popups, not measured, pays what the process pays
// once (the fonts, the first window of its classes), as the client's main
// window has before any popup can come.
// Run: tools/bench popup_winbench, or tools/wine-session .../popup_winbench.exe.so [pairs] [popups]

#include "gui/win32.h"

#include "base/event.h"
#include "base/processglobals.h"
#include "client/framework/objecttable.h"
#include "client/framework/remotedesktop.h"
#include "client/session/clientsession.h"
#include "client/views/remoteactions.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"
#include "common/registertypes.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "net/pendingreply.h"
#include "gui/windowsettings.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "benchcompare.h"
#include "benchlog.h"
#include "benchloop.h"
#include "benchserver.h"
#include "loopmeters.h"

namespace {

const uint32_t actionType = 19;
const uint32_t burstCommand = 0x10001;

std::string scenario() {
    return R"({"plugins": ["sessionserver.py", "mirrortable.py"], "connections": 0,
  "onConnect": [{"table": {"type": 19, "summary": {"sys-name": "str", "type": "u32"}, "objects": []}}],
  "handlers": [
    {"match": {"sys-cmd": 12}, "actions": [{"login": {"username": "admin", "password": "", "rootType": 1}}]},
    {"match": {"sys-cmd": 8}, "actions": [{"reply": {}}]},
    {"match": {"sys-cmd": 0}, "actions": [{"reply": {}}]},
    {"match": {"sys-cmd": 1}, "actions": [{"reply": {}}]},
    {"match": {"sys-cmd": 2, "sys-type": 1}, "actions": [{"rootList": {"types":
        [["Object List", 1], ["Server Configuration", 2], ["Remote Action", 19]]}}]},
    {"match": {"sys-cmd": 2, "sys-type": 2}, "actions": [{"pages": {"objects": [{"sys-id": 1, "sys-name": "config"}]}}]},
    {"match": {"sys-cmd": 2, "sys-type": 19}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 65537}, "actions": [{"reply": {}}, {"tableBurst": {"count": "count", "firstId": 1,
        "fields": {"type": 0, "popupTime": 1700000000, "popupColor": 255, "deviceID": 4294967295},
        "text": "popupText"}}]}
  ]})";
}

// A desktop that is shown and does nothing.
class QuietDesktop : public RemoteDesktop {
public:
    bool isMainMinimised() override { return false; }
    void flashMain() override {}
    void beep() override {}
    void playSound(const string&) override {}
    void speak(const string&, uint32_t, uint32_t) override {}
    void showBalloon(const string&, const string&) override {}
    bool execute(const string&) override { return false; }
    RemoteCommandPolicy commandPolicy() override { return RemoteCommandPolicy(); }
};

// The reference: the base session with the "Remote Action" mirror alone.
class ActionSession : public Session {
protected:
    void onConnected() override {
        MirrorRefresher* refresher = mirrorRefresher();
        refresher->add(getMirror<RemoteAction>(registry()), EnumCallback());
        refresher->start(listenerOf(this, &ActionSession::onLoaded));
    }

private:
    void onLoaded(IEvent*) {
        createServices();
        setState(SessionConnected, "connected");
    }
};

bool connect(Session* session, uint16_t port) {
    connectPlain(session, port);
    runUntil([&] { return session->state() == SessionConnected || session->state() == SessionDisconnected; }, 60000);
    return session->state() == SessionConnected;
}

// Asks the server for the burst; answers when the request went.
bool askBurst(Session* session, uint32_t count, RefPtr<PendingReply>& request) {
    Message message;
    message.setU32("sys-cmd", burstCommand);
    message.setU32("sys-type", actionType);
    message.setU32("count", count);
    request = session->request(message, [](const Message&) {});
    return request != nullptr;
}

struct PopupRun {
    double seconds = -1;
    double longestGap = 0;
    // The GUI thread's processor time in that gap.
    double longestGapRun = 0;
    // Its wait in the run queue in that gap.
    double longestGapQueued = 0;
    // Where that gap ended, from the request.
    double longestGapEnd = 0;
    // The most processor time the GUI thread ran in one turn of its loop.
    double longestTurn = 0;
    double longestKeyWait = 0;
    int keysLost = 0;
};

// The burst shown in the "Attention" window: seconds until every row is in
// the table and the table painted; the meters of the loop meanwhile.
PopupRun popupRun(uint16_t port, uint32_t count, bool typing) {
    PopupRun run;
    RefPtr<ClientSession> session = new ClientSession;
    if (!connect(session, port))
        return run;
    RefPtr<QuietDesktop> desktop = new QuietDesktop;
    RefPtr<RemoteActionHandler> handler = new RemoteActionHandler(session, desktop);
    // The handler's subscription loads the mirror; the burst comes after.
    AMirror* actions = getMirror<RemoteAction>(session->registry());
    if (!actions || !runUntil([&] { return actions->isLoaded(); }, 60000))
        return run;
    StallMeter stalls;
    InputMeter keys;
    // The keys go to a window of their own, the one a person types into
    // while the popups come (a terminal, say).
    RefPtr<TopWindow> typed;
    if (typing) {
        typed = createTopWindow(nullptr, "Typing", nullptr, 0, 0, true, Point(300, 200));
        typed->getWindow()->show(true);
        keys.begin(typed->getWindow()->getHandle());
    }
    RefPtr<PendingReply> request;
    double start = wallSeconds();
    if (!askBurst(session, count, request))
        return run;
    stalls.begin();
    auto shown = [&] {
        NotificationPopup* popup = handler->getPopup();
        Table* table = popup && popup->getTable() ? popup->getTable()->getTable() : nullptr;
        IWindow* window = table ? table->getWindow() : nullptr;
        return window && window->getHandle() && table->getRowCount() == count &&
               IsWindowVisible(window->getHandle()) && !GetUpdateRect(window->getHandle(), nullptr, FALSE);
    };
    bool done = runUntil(shown, 600000);
    double seconds = wallSeconds() - start;
    stalls.end();
    keys.end();
    if (done)
        run.seconds = seconds;
    run.longestGap = stalls.longest;
    run.longestGapRun = stalls.longestRun;
    run.longestGapQueued = stalls.longestQueued;
    run.longestGapEnd = stalls.longestEnd;
    run.longestTurn = stalls.longestTurn;
    run.longestKeyWait = keys.longestWait();
    run.keysLost = keys.lost();
    if (typed)
        typed->getWindow()->destroy();
    handler = nullptr;
    session->windowSettings()->closeAll();
    session->disconnect();
    runUntil([] { return false; }, 200);
    return run;
}

// The same burst into the base session's mirror: seconds until it holds
// every action.
double referenceRun(uint16_t port, uint32_t count) {
    RefPtr<ActionSession> session = new ActionSession;
    if (!connect(session, port))
        return -1;
    AMirror* actions = getMirror<RemoteAction>(session->registry());
    RefPtr<PendingReply> request;
    double start = wallSeconds();
    if (!actions || !askBurst(session, count, request))
        return -1;
    bool done = runUntil([&] { return actions->size() == count; }, 600000);
    double seconds = wallSeconds() - start;
    session->disconnect();
    runUntil([] { return false; }, 200);
    return done ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int pairs = argc > 1 ? atoi(argv[1]) : 5;
    uint32_t count = argc > 2 ? uint32_t(atoi(argv[2])) : 10000;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    ProcessGlobals* globals = new ProcessGlobals;
    registerTypes();
    BenchServer server(scenario(), "popup_winbench", 3600);
    if (!server.port) {
        printf("the test server did not start\n");
        return 1;
    }
    printf("%u popups pushed at once, shown in the \"Attention\" window\n", count);
    std::vector<double> gaps, waits, turns;
    PairedComparison comparison("burst of popups to the last row shown",
                                "the same pushes into the base session's mirror");
    {
        HeldDebugLog quiet;
        popupRun(server.port, 100, false);
        for (int pair = 0; pair < pairs; ++pair) {
            PopupRun ours;
            double reference;
            if (PairedComparison::oursFirst(pair)) {
                ours = popupRun(server.port, count, false);
                reference = referenceRun(server.port, count);
            } else {
                reference = referenceRun(server.port, count);
                ours = popupRun(server.port, count, false);
            }
            printf("  pair %d (load %.1f): popups shown %.3f s (loop's longest gap %.1f ms, ending %.0f ms after the "
                   "request: the GUI thread ran %.1f ms and waited %.1f ms for a processor; its longest turn ran %.1f "
                   "ms), mirror alone %.3f s\n",
                   pair + 1, benchLoadAverage(), ours.seconds, ours.longestGap * 1000, ours.longestGapEnd * 1000,
                   ours.longestGapRun * 1000, ours.longestGapQueued * 1000, ours.longestTurn * 1000, reference);
            comparison.add(ours.seconds, reference);
            if (ours.seconds > 0) {
                gaps.push_back(ours.longestGap);
                turns.push_back(ours.longestTurn);
            }
        }
        for (int run = 0; run < pairs; ++run) {
            PopupRun typed = popupRun(server.port, count, true);
            printf("  typing run %d (load %.1f): popups shown %.3f s, longest wait of a key %.1f ms (%d keys "
                   "unanswered; the longest turn ran %.1f ms)\n",
                   run + 1, benchLoadAverage(), typed.seconds, typed.longestKeyWait * 1000, typed.keysLost,
                   typed.longestTurn * 1000);
            if (typed.seconds > 0) {
                waits.push_back(typed.longestKeyWait);
                turns.push_back(typed.longestTurn);
            }
        }
    }
    comparison.report(1, "s", 0);
    if (!gaps.empty())
        printf("  longest gap of the GUI thread's loop: median %.1f ms, most %.1f ms (goal under 100 ms: %s)\n",
               benchMedian(gaps) * 1000, *std::max_element(gaps.begin(), gaps.end()) * 1000,
               *std::max_element(gaps.begin(), gaps.end()) < 0.1 ? "met in every run" : "NOT met");
    if (!waits.empty())
        printf("  longest wait of a typed key: median %.1f ms, most %.1f ms (goal under 100 ms in every run: %s)\n",
               benchMedian(waits) * 1000, *std::max_element(waits.begin(), waits.end()) * 1000,
               *std::max_element(waits.begin(), waits.end()) < 0.1 ? "met" : "NOT met");
    if (!turns.empty())
        printf("  the GUI thread's processor time in its longest turn: median %.1f ms, most %.1f ms (goal at most "
               "10 ms: %s)\n",
               benchMedian(turns) * 1000, *std::max_element(turns.begin(), turns.end()) * 1000,
               *std::max_element(turns.begin(), turns.end()) <= 0.010 ? "met" : "NOT met");
    delete globals;
    WSACleanup();
    return 0;
}
