// The remote actions of a client session on the protocol test server: each
// action the server pushes reaches the desktop (recorded here: Xvfb shows no
// flash, balloon or speech), popups collect in the "Attention" window, a
// closed window never takes an event, and a command runs only when the user
// allowed it, it is on the list and the session is encrypted.
#include "gui/win32.h"

#include "../common/sessionharness.h"
#include "../gui/guiharness.h"
#include "../gui/guiinput.h"

#include "base/handlemanager.h"
#include "client/framework/objecttable.h"
#include "client/session/clientsession.h"
#include "client/views/remoteactions.h"
#include "common/amap.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include <ctype.h>

#include <string>
#include <vector>

namespace {

const uint32_t actionType = 19;

// "Remote Action" is type 19, empty at first; a request "step" n makes the
// server add the actions of push n.
std::string remoteActionsScenario(bool tls) {
    return std::string("{") + (tls ? "\"tls\": true, " : "") +
           R"("plugins": ["sessionserver.py", "mirrortable.py"], "connections": 1,
  "onConnect": [{"table": {"type": 19, "summary": {"sys-name": "str", "type": "u32"}, "objects": []}}],
  "handlers": [)" +
           loginHandlers("", R"(, ["Remote Action", 19])") + R"(,
    {"match": {"sys-cmd": 2, "sys-type": 19}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 65537, "step": 1}, "actions": [{"reply": {}}, {"tableChange": [
        {"add": {"sys-id": 1, "type": 0, "popupTime": 1700000000, "popupText": "core down", "popupColor": 255,
                 "deviceID": 10}},
        {"add": {"sys-id": 2, "type": 1}},
        {"add": {"sys-id": 3, "type": 2}},
        {"add": {"sys-id": 4, "type": 5, "speakText": "core is down", "speakRate": 3, "speakVolume": 80}},
        {"add": {"sys-id": 5, "type": 3, "soundFileID": 77}},
        {"change": 1, "fields": {"popupText": "changed"}},
        {"remove": 2}]}]},
    {"match": {"sys-cmd": 65537, "step": 2}, "actions": [{"reply": {}}, {"tableChange": [
        {"add": {"sys-id": 6, "type": 0, "popupTime": 1700000100, "popupText": "second"}}]}]},
    {"match": {"sys-cmd": 65537, "step": 4}, "actions": [{"reply": {}}, {"tableBurst": {"count": 2000,
        "firstId": 100, "fields": {"type": 0, "popupTime": 1700000200, "popupColor": 255}, "text": "popupText"}}]},
    {"match": {"sys-cmd": 65537, "step": 3}, "actions": [{"reply": {}}, {"tableChange": [
        {"add": {"sys-id": 7, "type": 4, "executeCommand": "/usr/bin/notify-tool --loud", "deviceID": 10}},
        {"add": {"sys-id": 8, "type": 4, "executeCommand": "/usr/bin/notify-tool --loud; rm -rf /"}}]}]}
  ]})";
}

class RecordingDesktop : public RemoteDesktop {
public:
    bool isMainMinimised() override { return minimised; }
    void flashMain() override { calls.push_back("flash"); }
    void beep() override { calls.push_back("beep"); }
    void playSound(const string& path) override { calls.push_back(std::string("sound ") + path.c_str()); }
    void speak(const string& text, uint32_t rate, uint32_t volume) override {
        calls.push_back(std::string("speak ") + text.c_str() + " " + std::to_string(rate) + " " +
                        std::to_string(volume));
    }
    void showBalloon(const string& title, const string& text) override {
        calls.push_back(std::string("balloon ") + title.c_str() + " | " + text.c_str());
    }
    bool execute(const string& command) override {
        calls.push_back(std::string("execute ") + command.c_str());
        return true;
    }
    RemoteCommandPolicy commandPolicy() override { return policy; }

    bool minimised = false;
    RemoteCommandPolicy policy;
    std::vector<std::string> calls;
};

struct RemoteActionsFixture {
    explicit RemoteActionsFixture(bool tls = false) : server(remoteActionsScenario(tls)) {
        registerTypesOnce();
        session = new ClientSession;
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(tls ? ServerMode::secure : ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = server.port;
        entry->portSecure = server.port;
        session->connect(entry, [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }, 20000));
        desktop = new RecordingDesktop;
        handler = new RemoteActionHandler(session, desktop);
        AMirror* actions = getMirror<RemoteAction>(session->registry());
        REQUIRE(actions);
        REQUIRE(harness.runUntil([&] { return actions->isLoaded(); }));
    }
    ~RemoteActionsFixture() {
        handler = nullptr;
        session->windowSettings()->closeAll();
        session->disconnect();
        GuiTestSession::settleWindows();
    }
    // The server pushes the actions of that step.
    void step(uint32_t number) {
        Message message;
        message.setU32("sys-cmd", 65537);
        message.setU32("sys-type", actionType);
        message.setU32("step", number);
        bool replied = false;
        RefPtr<PendingReply> request = session->request(message, [&](const Message&) { replied = true; });
        REQUIRE(harness.runUntil([&] { return replied; }));
        harness.runFor(100);
    }
    std::vector<std::string> popupLines() {
        std::vector<std::string> lines;
        NotificationPopup* popup = handler->getPopup();
        if (!popup)
            return lines;
        AMap* events = popup->getEvents();
        for (BaseObject* at = events->next(nullptr); at; at = events->next(at)) {
            PopupEvent* event = static_cast<PopupEvent*>(at);
            lines.push_back(std::to_string(event->time) + " " + event->text.c_str() + " " +
                            std::to_string(event->deviceID));
        }
        return lines;
    }
    IWindow* popupWindow() {
        NotificationPopup* popup = handler->getPopup();
        return popup && popup->getFrame() ? popup->getFrame()->getWindow() : nullptr;
    }
    // The popup window once its opening is over: shown and active.
    IWindow* openedPopup() {
        IWindow* window = popupWindow();
        REQUIRE(window);
        REQUIRE(harness.runUntil([&] { return window->isVisible() && GetActiveWindow() == window->getHandle(); }));
        return window;
    }

    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server;
    RefPtr<ClientSession> session;
    RefPtr<RecordingDesktop> desktop;
    RefPtr<RemoteActionHandler> handler;
};

}  // namespace

TEST_CASE("remote actions: each new action reaches the desktop once; changes and removals do nothing") {
    RemoteActionsFixture fixture;
    fixture.step(1);
    // The sound file is not in the store: its fetch fails and plays nothing.
    CHECK(fixture.harness.runUntil([&] { return fixture.handler->pendingSounds() == 0; }));
    CHECK(fixture.desktop->calls == std::vector<std::string>{"flash", "beep", "speak core is down 3 80"});
    CHECK(fixture.popupLines() == std::vector<std::string>{"1700000000 core down 10"});
    IWindow* window = fixture.openedPopup();
    CHECK(std::string(window->getText().c_str()) == "Attention");
    CHECK(fixture.session->windowSettings()->findOwner("popup", 0) == fixture.handler->getPopup());
    ObjectTable* table = fixture.handler->getPopup()->getTable();
    CHECK(table->getTable()->getRowCount() == 1);
}

TEST_CASE("remote actions: a popup closed by the user takes no event; the next one opens a new window") {
    RemoteActionsFixture fixture;
    fixture.step(1);
    IWindow* first = fixture.openedPopup();
    RefPtr<NotificationPopup> closedPopup = fixture.handler->getPopup();
    // The user closes it with Alt+F4.
    SetForegroundWindow(first->getHandle());
    pumpFor(50);
    pressKey(VK_F4, {VK_MENU});
    REQUIRE(pumpUntil([&] { return closedPopup->isClosed(); }));
    CHECK(fixture.session->windowSettings()->findOwner("popup", 0) == nullptr);

    fixture.step(2);
    CHECK(fixture.handler->getPopup() != closedPopup.get());
    CHECK(closedPopup->getEvents()->size() == 1);
    CHECK(fixture.popupLines() == std::vector<std::string>{"1700000100 second 4294967295"});
    fixture.openedPopup();
    CHECK(fixture.session->windowSettings()->findOwner("popup", 0) == fixture.handler->getPopup());
}

TEST_CASE("remote actions: with the main window minimised a popup shows only the balloon") {
    RemoteActionsFixture fixture;
    fixture.desktop->minimised = true;
    fixture.step(2);
    REQUIRE(fixture.desktop->calls.size() == 1);
    CHECK(fixture.desktop->calls[0].rfind("balloon The Vesk wants to notify you | ", 0) == 0);
    CHECK(fixture.desktop->calls[0].find(": second") != std::string::npos);
    CHECK(fixture.popupLines() == std::vector<std::string>{"1700000100 second 4294967295"});
    IWindow* window = fixture.popupWindow();
    CHECK((!window || !window->isVisible()));
    CHECK(fixture.session->windowSettings()->findOwner("popup", 0) == nullptr);
}

TEST_CASE("remote actions: a command runs only when allowed, listed and over an encrypted session") {
    struct Case {
        const char* name;
        bool tls;
        bool enabled;
        std::vector<std::string> allowed;
        std::vector<std::string> calls;
        std::vector<std::string> popup;
    };
    const std::string listed = "/usr/bin/notify-tool --loud";
    const Case cases[] = {
        {"off by default", true, false, {listed}, {},
         {"refused command \"notify-tool\": commands from the server are off 10",
          "refused command \"notify-tool\": commands from the server are off 4294967295"}},
        {"plain session", false, true, {listed}, {},
         {"refused command \"notify-tool\": the session is not encrypted 10",
          "refused command \"notify-tool\": the session is not encrypted 4294967295"}},
        {"listed, encrypted", true, true, {"  " + listed + " "}, {"execute " + listed},
         {"refused command \"notify-tool\": the command is not on the allowed list 4294967295"}},
        {"not listed", true, true, {"/usr/bin/notify-tool"}, {},
         {"refused command \"notify-tool\": the command is not on the allowed list 10",
          "refused command \"notify-tool\": the command is not on the allowed list 4294967295"}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        RemoteActionsFixture fixture(c.tls);
        fixture.desktop->policy.enabled = c.enabled;
        for (const std::string& line : c.allowed)
            fixture.desktop->policy.allowed.push_back(line.c_str());
        fixture.step(3);
        CHECK(fixture.desktop->calls == c.calls);
        // The lines without their time (the server's clock).
        std::vector<std::string> popup;
        for (const std::string& line : fixture.popupLines()) {
            std::string text = line.substr(line.find(' ') + 1);
            text[0] = char(tolower(text[0]));
            popup.push_back(text);
        }
        CHECK(popup == c.popup);
        // Nothing of the arguments is shown.
        for (const std::string& line : popup)
            CHECK(line.find("rm -rf") == std::string::npos);
    }
}

namespace {

// The raises of one window (a move to the top of the z-order), seen by a
// hook of the thread's window procedure calls.
HWND raisedWindow = nullptr;
int raises = 0;

LRESULT CALLBACK countRaises(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_WINDOWPOSCHANGING && call->hwnd == raisedWindow) {
        const WINDOWPOS* position = reinterpret_cast<const WINDOWPOS*>(call->lParam);
        if (!(position->flags & SWP_NOZORDER) && position->hwndInsertAfter == HWND_TOP)
            ++raises;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST_CASE("remote actions: a burst of 2,000 popups shows in batches and raises the window once a batch") {
    RemoteActionsFixture fixture;
    // The window is open and shown before the burst.
    fixture.step(2);
    IWindow* window = fixture.openedPopup();
    raisedWindow = window->getHandle();
    raises = 0;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, countRaises, nullptr, GetCurrentThreadId());
    REQUIRE(hook);
    fixture.step(4);
    REQUIRE(fixture.harness.runUntil([&] { return fixture.popupLines().size() == 2001; }, 60000));
    UnhookWindowsHookEx(hook);
    std::vector<std::string> lines = fixture.popupLines();
    CHECK(lines[1] == "1700000200 row 100 4294967295");
    CHECK(lines.back() == "1700000200 row 2099 4294967295");
    ObjectTable* table = fixture.handler->getPopup()->getTable();
    CHECK(table->getTable()->getRowCount() == 2001);
    // Far fewer raises than popups: one a batch.
    INFO("raises: " << raises);
    CHECK(raises >= 1);
    CHECK(raises <= 400);
}

namespace {

// The turns of the loop in which the platform's costly pieces of a popup
// window's opening came: the frame shown and activated, the table's frame
// (its scroll bar) painted.
struct OpeningTurns {
    HWND frame = nullptr;
    HWND table = nullptr;
    int turn = 0;
    int rows = -1;
    int shown = -1;
    int activated = -1;
    int tableFrame = -1;
};
OpeningTurns* watchedOpening = nullptr;

LRESULT CALLBACK watchOpening(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    OpeningTurns* turns = watchedOpening;
    if (code == HC_ACTION && turns) {
        auto first = [&](int& at) {
            if (at < 0)
                at = turns->turn;
        };
        if (call->hwnd == turns->frame && call->message == WM_WINDOWPOSCHANGED &&
            (reinterpret_cast<const WINDOWPOS*>(call->lParam)->flags & SWP_SHOWWINDOW))
            first(turns->shown);
        if (call->hwnd == turns->frame && call->message == WM_ACTIVATE && LOWORD(call->wParam) != WA_INACTIVE)
            first(turns->activated);
        if (call->hwnd == turns->table && call->message == WM_NCPAINT)
            first(turns->tableFrame);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST_CASE("remote actions: a burst opens its window over turns of the loop: the rows, the show, the table's frame "
          "and the activation each in turns of their own") {
    RemoteActionsFixture fixture;
    NotificationPopup* popup = fixture.handler->getPopup();
    REQUIRE(popup);
    Table* table = popup->getTable()->getTable();
    OpeningTurns turns;
    turns.frame = fixture.popupWindow()->getHandle();
    turns.table = table->getWindow()->getHandle();
    HandleManager& loop = getHandleManager();
    struct Watch {
        HHOOK hook;
        HandleManager& loop;
        ~Watch() {
            UnhookWindowsHookEx(hook);
            watchedOpening = nullptr;
            loop.onTurnBegun = function<void()>();
            loop.onTurnEnded = function<void()>();
        }
    } watch{SetWindowsHookExW(WH_CALLWNDPROC, watchOpening, nullptr, GetCurrentThreadId()), loop};
    REQUIRE(watch.hook);
    watchedOpening = &turns;
    loop.onTurnBegun = [&] { ++turns.turn; };
    loop.onTurnEnded = [&] {
        if (turns.rows < 0 && table->getRowCount() > 0)
            turns.rows = turns.turn;
    };
    fixture.step(4);
    REQUIRE(fixture.harness.runUntil([&] {
        return table->getRowCount() == 2000 && GetActiveWindow() == turns.frame &&
               !GetUpdateRect(turns.table, nullptr, FALSE);
    }, 60000));
    INFO("turns: rows " << turns.rows << ", shown " << turns.shown << ", table's frame " << turns.tableFrame
                        << ", activated " << turns.activated);
    CHECK(turns.rows > 0);
    CHECK(turns.shown > turns.rows);
    CHECK(turns.tableFrame > turns.shown);
    CHECK(turns.activated > turns.shown);
    CHECK(turns.activated != turns.tableFrame);
}
