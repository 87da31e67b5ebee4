// The "Contents" panel over a client session on the protocol test server:
// the root list's listed entries with the maps and panels under their
// kinds' entries (ids 74 to 77 and unlisted types left out), following the
// server's pushes; Undo and Redo whose states and tooltips follow the
// pushed history and whose presses reach the server; the root entries'
// pictures; opening by a click or a double click as the server's
// "contentsPaneBehavior" asks, a drag reported whatever it says, and "Open
// Separately" from the row menu.
#include "gui/win32.h"

#include "../common/sessionharness.h"
#include "../gui/guiharness.h"
#include "../gui/guiinput.h"
#include "../gui/menuinput.h"
#include "../gui/recordingowner.h"
#include "../gui/screenshot.h"

#include "base/functionlistener.h"
#include "base/widestring.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/panelwindow.h"
#include "client/framework/objecttable.h"
#include "client/framework/panecontent.h"
#include "client/maps/networkmapeditor.h"
#include "client/session/clientsession.h"
#include "client/views/objectviews.h"
#include "client/views/typepanel.h"
#include "common/mirrorregistry.h"
#include "gui/buttonbar.h"
#include "gui/interfacenumbers.h"
#include "gui/menu.h"
#include "gui/resourcecache.h"
#include "gui/table.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string typePanelScenario(int behaviour) {
    std::string text = R"({"plugins": ["sessionserver.py", "mirrortable.py"], "connections": 1,
  "onConnect": [{"table": {"type": 4, "ordered": true, "summary": {"sys-name": "str", "status": "u32"}, "objects": [
      {"sys-id": 1, "sys-name": "edit one", "status": 0},
      {"sys-id": 2, "sys-name": "edit two", "status": 1}]}}],
  "handlers": [
    {"match": {"sys-cmd": 12}, "actions": [{"login": {"username": "admin", "password": "", "rootType": 1}}]},
    {"match": {"sys-cmd": 8}, "actions": [{"reply": {}}]},
    {"match": {"sys-cmd": 2, "sys-type": 1}, "actions": [{"rootList": {"types": [["Object List", 1],
        ["Server Configuration", 2], ["History Action", 4, true], ["Network Map", 7], ["Snmp Profile", 8],
        ["Panel", 9], ["Device", 60], ["Service", 820], ["File", 821], ["Log Entry", 822]]}}]},
    {"match": {"sys-cmd": 2, "sys-type": 2}, "actions": [{"pages": {"objects": [
        {"sys-id": 1, "sys-name": "config", "contentsPaneBehavior": BEHAVIOUR}]}}]},
    {"match": {"sys-cmd": 2, "sys-type": 4}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 2, "sys-type": 7}, "actions": [{"pages": {"objects": [
        {"sys-id": 30, "sys-name": "Backbone", "type": "Network Map Element"},
        {"sys-id": 75, "sys-name": "Hidden map", "type": "Network Map Element"}]}}]},
    {"match": {"sys-cmd": 2, "sys-type": 9}, "actions": [{"pages": {"objects": [
        {"sys-id": 31, "sys-name": "Overview", "type": "Panel Element"}]}}]},
    {"match": {"sys-cmd": 2}, "actions": [{"pages": {"objects": []}}]},
    {"match": {"sys-cmd": 65539, "sys-type": 9}, "actions": [{"reply": {"panelID": 31}}]},
    {"match": {"sys-cmd": 10}, "actions": [{"reply": {}}]},
    {"match": {"sys-cmd": 11}, "actions": [{"reply": {}}]},
    {"match": {"sys-cmd": 65537, "step": 1}, "actions": [{"reply": {}},
        {"tableChange": [{"change": 2, "fields": {"status": 0}}]},
        {"push": {"sys-cmd": 3, "sys-type": 7, "sys-id": 32, "sys-name": "Edge", "type": "Network Map Element"}}]},
    {"match": {"sys-cmd": 65537, "step": 2}, "actions": [{"reply": {}},
        {"tableChange": [{"add": {"sys-id": 3, "sys-name": "edit three", "status": 0}}]}]}
  ]})";
    text.replace(text.find("BEHAVIOUR"), 9, std::to_string(behaviour));
    return text;
}

// The log has no list window yet: listed here so that its entry shows.
RefPtr<IPaneContent> noContent(ClientSession*, IWindow*, ObjectList*) {
    return nullptr;
}

struct TypePanelFixture {
    explicit TypePanelFixture(int behaviour = 1) : server(typePanelScenario(behaviour)) {
        registerTypesOnce();
        // The program's own registrations: the maps' contents are listed.
        registerMapContents();
        registerObjectViews();
        getContentTypeRegistry()->registerType("Log Entry", &noContent, true);
        session = new ClientSession;
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = server.port;
        session->connect(entry, [](SessionState) {});
        bool connected = harness.runUntil([&] { return session->state() == SessionConnected; }, 20000);
        if (!connected)
            for (const std::string& line : server.records())
                MESSAGE(line);
        REQUIRE(connected);
        top = owner->createTopLevel(Rect(40, 40, 340, 340));
        panel = new TypePanel(session, top);
        panel->body()->getWindow()->setRect(nullptr, Rect(0, 0, 300, 300), 0);
        RefPtr<EventListener> onOpen = eventFunction<ContentEvent>(
            [this](ContentEvent* event) { opened.push_back(event->object->name.c_str()); });
        RefPtr<EventListener> onDrag = eventFunction<ContentEvent>(
            [this](ContentEvent* event) { dragged.push_back(event->object->name.c_str()); });
        panel->setOpenCallback(onOpen);
        panel->setDragCallback(onDrag);
        REQUIRE(pumpUntil([&] { return bar()->isItemEnabled(TypePanel::buttonSettings); }, 10000));
    }
    ~TypePanelFixture() {
        panel = nullptr;
        top->destroy();
        session->windowSettings()->closeAll();
        session->disconnect();
        GuiTestSession::settleWindows();
        getContentTypeRegistry()->unregisterType("Log Entry");
        unregisterObjectViews();
    }
    ButtonBar* bar() { return panel->getTable()->getMainBar(); }
    // "name" for a top row, "parent/name" below one.
    std::vector<std::string> tree() {
        std::vector<std::string> rows;
        IEnum* contents = panel->contents();
        for (BaseObject* row = contents->next(nullptr); row; row = contents->next(row)) {
            uint32_t parent = contents->getParentId(row);
            BaseObject* above = parent == BaseObject::noId ? nullptr : contents->get(parent);
            rows.push_back((above ? std::string(above->name.c_str()) + "/" : std::string()) + row->name.c_str());
        }
        return rows;
    }
    std::string buttons() {
        const HistoryButtons& state = panel->historyButtons();
        return std::string(bar()->isItemEnabled(TypePanel::buttonUndo) ? "+" : "-") + state.undoTip.c_str() +
               " | " + (bar()->isItemEnabled(TypePanel::buttonRedo) ? "+" : "-") + state.redoTip.c_str();
    }
    void step(uint32_t number) {
        Message message;
        message.setU32("sys-cmd", 65537);
        message.setU32("sys-type", 4);
        message.setU32("step", number);
        bool replied = false;
        RefPtr<PendingReply> request = session->request(message, [&](const Message&) { replied = true; });
        REQUIRE(harness.runUntil([&] { return replied; }));
        harness.runFor(150);
    }
    Point rowPoint(const char* name) {
        Table* table = panel->getTable()->getTable();
        for (uint32_t index = 0; index < table->getRowCount(); ++index) {
            TableRow* row = table->rowAtIndex(index);
            if (row->object->name == name) {
                Rect rect = table->rowRect(row);
                return table->getWindow()->clientToScreen(Point(rect.left + 60, (rect.top + rect.bottom) / 2));
            }
        }
        FAIL("no row " << name);
        return Point();
    }
    size_t requests(const char* cmd) {
        size_t count = 0;
        for (const std::string& line : server.records("request"))
            count += recordValue(line, "cmd") == cmd;
        return count;
    }

    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server;
    RefPtr<ClientSession> session;
    // Counted: the top window holds it until it is gone.
    RefPtr<RecordingOwner> owner = new RecordingOwner;
    IWindow* top = nullptr;
    RefPtr<TypePanel> panel;
    std::vector<std::string> opened;
    std::vector<std::string> dragged;
};

// The texts of a popup menu's entries, separators as "".
std::vector<std::string> menuEntries(IMenu* menu) {
    std::vector<std::string> entries;
    for (int at = 0; at < GetMenuItemCount(menu->getHandle()); ++at) {
        wchar_t entry[128] = {};
        GetMenuStringW(menu->getHandle(), UINT(at), entry, 128, MF_BYPOSITION);
        entries.push_back(wideToUtf8(reinterpret_cast<const char16_t*>(entry)).c_str());
    }
    return entries;
}

}  // namespace

TEST_CASE("contents panel: the listed tree follows pushes, Undo and Redo follow the history") {
    TypePanelFixture f;
    string title;
    f.panel->getTitle(title);
    CHECK(title == "Contents");
    CHECK(f.tree() == std::vector<std::string>{"Object List", "History Action", "Network Map", "Panel", "Device",
                                               "Service", "File", "Log Entry", "Panel/Overview",
                                               "Network Map/Backbone"});
    // The root entries' pictures by their types; the maps and panels under
    // them have none.
    IEnum* contents = f.panel->contents();
    std::vector<std::pair<std::string, Icon*>> pictures;
    for (BaseObject* row = contents->next(nullptr); row; row = contents->next(row))
        pictures.push_back({row->name.c_str(), contents->getIcon(row)});
    ResourceCache* cache = getResourceCache();
    CHECK(pictures == std::vector<std::pair<std::string, Icon*>>{
                          {"Object List", cache->getIcon(2116)}, {"History Action", cache->getIcon(2116)},
                          {"Network Map", cache->getIcon(2116)}, {"Panel", cache->getIcon(2116)},
                          {"Device", cache->getIcon(2116)}, {"Service", cache->getIcon(2049)},
                          {"File", cache->getIcon(2046)}, {"Log Entry", cache->getIcon(2047)},
                          {"Overview", nullptr}, {"Backbone", nullptr}});
    CHECK(cache->getIcon(2046) != nullptr);
    CHECK(cache->getIcon(2047) != nullptr);
    CHECK(f.buttons() == "+Undo: edit one | +Redo: edit two");
    parkMouse();
    GuiTestSession::settleWindows();
    CHECK_SCREENSHOT(f.panel->body()->getWindow(), "typepanel-contents");

    // The user presses Undo: the server hears it.
    Rect undo = f.bar()->getItemRect(TypePanel::buttonUndo);
    clickWindow(static_cast<IWindow*>(f.bar()->getIface(windowInterface)),
                Point((undo.left + undo.right) / 2, (undo.top + undo.bottom) / 2));
    CHECK(f.harness.runUntil([&] { return f.requests("10") == 1; }));

    // Redone on the server, and a new map.
    f.step(1);
    CHECK(f.buttons() == "+Undo: edit two | -Nothing to redo");
    CHECK(f.tree().back() == "Network Map/Edge");
    // A new action.
    f.step(2);
    CHECK(f.buttons() == "+Undo: edit three | -Nothing to redo");
}

TEST_CASE("contents panel: with contentsPaneBehavior 1 a double click opens, a single click does not") {
    TypePanelFixture f;
    GuiTestSession::settleWindows();
    clickAt(f.rowPoint("Device"));
    GuiTestSession::settleWindows();
    CHECK(f.opened.empty());
    clickAt(f.rowPoint("Device"), MouseButton::left, true);
    GuiTestSession::settleWindows();
    CHECK(f.opened == std::vector<std::string>{"Device"});
    pressKey(VK_RETURN);
    GuiTestSession::settleWindows();
    CHECK(f.opened == std::vector<std::string>{"Device", "Device"});
}

TEST_CASE("contents panel: with contentsPaneBehavior 0 a single click or the space bar opens, Enter does not") {
    TypePanelFixture f(0);
    GuiTestSession::settleWindows();
    clickAt(f.rowPoint("Device"));
    REQUIRE(pumpUntil([&] { return !f.opened.empty(); }));
    CHECK(f.opened == std::vector<std::string>{"Device"});
    clickAt(f.rowPoint("Overview"));
    GuiTestSession::settleWindows();
    CHECK(f.opened == std::vector<std::string>{"Device", "Overview"});
    pressKey(VK_RETURN);
    GuiTestSession::settleWindows();
    CHECK(f.opened.size() == 2);
    pressKey(VK_SPACE);
    GuiTestSession::settleWindows();
    CHECK(f.opened == std::vector<std::string>{"Device", "Overview", "Overview"});
    CHECK(f.dragged.empty());
}

TEST_CASE("contents panel: a drag goes to the drag callback and opens nothing") {
    TypePanelFixture f;
    GuiTestSession::settleWindows();
    Point from = f.rowPoint("Backbone");
    dragMouse(from, Point(from.x + 30, from.y + 60), 6);
    GuiTestSession::settleWindows();
    CHECK(f.dragged == std::vector<std::string>{"Backbone"});
    CHECK(f.opened.empty());
}

TEST_CASE("contents panel: Open Separately in the row menu opens the entry in a panel window of its own") {
    TypePanelFixture f;
    GuiTestSession::settleWindows();
    Table* table = f.panel->getTable()->getTable();
    RefPtr<IMenu> menu;
    std::vector<std::string> entries;
    RefPtr<Subscription> listening = subscribe(table->getContextMenuEvent(), eventFunction<MenuEvent>([&](MenuEvent* event) {
                                                   menu = event->getMenu();
                                               }));
    {
        RefPtr<MenuTyping> typing = typeInMenu({VK_ESCAPE}, 40);
        clickAt(f.rowPoint("Device"), MouseButton::right);
        REQUIRE(pumpUntil([&] { return menu != nullptr && typing->typed(); }));
        entries = menuEntries(menu);
    }
    auto entry = std::find(entries.begin(), entries.end(), "Open Separately");
    REQUIRE(entry != entries.end());
    // Down to it as a person does: the separators are passed over.
    std::vector<WORD> keys(size_t(std::count_if(entries.begin(), entry + 1, [](const std::string& text) {
                               return !text.empty();
                           })),
                           WORD(VK_DOWN));
    keys.push_back(VK_RETURN);
    GuiTestSession::settleWindows();
    unsigned before = openPanelWindowCount();
    menu = nullptr;
    RefPtr<MenuTyping> typing = typeInMenu(keys, 40);
    clickAt(f.rowPoint("Device"), MouseButton::right);
    REQUIRE(pumpUntil([&] { return openPanelWindowCount() == before + 1; }, 10000));
    CHECK(f.session->windowSettings()->activate("panel", 60, false));
    // Opened by the panel itself: the owner was not asked.
    CHECK(f.opened.empty());
    listening = nullptr;
}
