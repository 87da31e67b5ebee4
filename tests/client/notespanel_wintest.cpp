// The notes lists over the "Note" mirror of a client session on the
// protocol test server: an object's list shows its notes only, follows the
// server's pushes and opens the note editor; a note added from a device's
// notes window belongs to the device; the list of all notes carries the
// owner column and is the content the registry makes for "Note"; the window
// lets go of its panel when the user closes it.
#include "gui/win32.h"

#include "../common/sessionharness.h"
#include "../gui/guiharness.h"
#include "../gui/guiinput.h"
#include "../gui/viewform.h"

#include "base/configview.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/noteeditor.h"
#include "client/framework/notesflagscell.h"
#include "client/framework/notespanel.h"
#include "client/framework/sessionconfig.h"
#include "client/framework/typelistwindow.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "core/filestream.h"
#include "client/framework/objecttable.h"
#include "client/session/clientsession.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "gui/buttonbar.h"
#include "gui/fieldview.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "gui/displaytext.h"

#include <string>
#include <vector>

namespace {

// "Note" is type 50: notes 1 and 3 belong to device 10, note 2 to device 11.
// A request "step" 1 makes the server add a note of device 10 and one of
// device 11.
std::string notesPanelScenario() {
    return R"({"plugins": ["sessionserver.py", "mirrortable.py", "batchserver.py"], "connections": 1,
  "onConnect": [{"table": {"type": 50, "summary": {"sys-name": "str", "objID": "u32", "timeAdded": "u32"},
      "objects": [
        {"sys-id": 1, "sys-name": "replaced the fan\r\nsee ticket 7", "objID": 10, "timeAdded": 1700000000},
        {"sys-id": 2, "sys-name": "other", "objID": 11, "timeAdded": 1700000100},
        {"sys-id": 3, "sys-name": "firmware 7.1", "objID": 10, "timeAdded": 1700000200}]}}],
  "handlers": [)" +
           loginHandlers("", R"(, ["Note", 50], ["Device", 60])") + R"(,
    {"match": {"sys-cmd": 2, "sys-type": 60}, "actions": [{"pages": {"objects": [
        {"sys-id": 10, "sys-name": "gateway"}, {"sys-id": 11, "sys-name": "printer"},
        {"sys-id": 12, "sys-name": "switch"}]}}]},
    {"match": {"sys-cmd": 2, "sys-type": 50}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 65537, "step": 1}, "actions": [{"reply": {}},
        {"tableChange": [{"add": {"sys-id": 4, "sys-name": "new one", "objID": 10, "timeAdded": 1700000300}},
                         {"add": {"sys-id": 5, "sys-name": "elsewhere", "objID": 11, "timeAdded": 1700000400}}]}]},
    {"match": {"sys-cmd": 3}, "actions": [{"batchCommand": {}}]},
    {"match": {"sys-cmd": 4}, "actions": [{"batchCommand": {}}]},
    {"match": {"sys-cmd": 1}, "actions": [{"reply": {"currentSeconds": 1700000500}}]},
    {"match": {"sys-cmd": 0}, "actions": [{"reply": {}}]}
  ]})";
}

RefPtr<ClientSession> connectClient(LinkHarness& harness, uint16_t port) {
    registerTypesOnce();
    RefPtr<ClientSession> session = new ClientSession;
    RefPtr<ServerEntry> entry = new ServerEntry;
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = port;
    entry->password = "";
    session->connect(entry, [](SessionState) {});
    REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }));
    return session;
}

std::vector<uint32_t> idsOf(IEnum* notes) {
    std::vector<uint32_t> ids;
    if (!notes)
        return ids;
    for (BaseObject* item = notes->next(nullptr); item; item = notes->next(item))
        ids.push_back(item->id);
    return ids;
}

std::vector<uint32_t> widthsOf(ObjectTable* table) {
    vector<uint32_t> widths;
    table->getTable()->getColumnWidths(widths);
    return std::vector<uint32_t>(widths.begin(), widths.end());
}

std::string notesPanelReadBytes(const string& path) {
    ifstream file(filesystem::hostPath(path), ios::in | ios::binary);
    std::string text;
    char chunk[512];
    size_t got;
    while ((got = file.rdbuf()->xsgetn(chunk, sizeof chunk)) > 0)
        text.append(chunk, got);
    return text;
}

bool hasButton(ButtonBar* bar, int id) {
    for (size_t index = 0; index < bar->itemCount(); ++index)
        if (bar->itemIdAt(index) == id)
            return true;
    return false;
}

std::string lastRequest(TestServerProcess& server, const std::string& cmd) {
    std::string found;
    for (const std::string& line : server.records())
        if (recordValue(line, "event") == "\"request\"" && recordValue(line, "cmd") == cmd)
            found = line;
    return found;
}

}  // namespace

TEST_CASE("notes: a device's notes window lists its notes, follows pushes, opens them and adds one of its own") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(notesPanelScenario());
    RefPtr<ClientSession> session = connectClient(harness, server.port);

    RefPtr<Device> gateway = new Device;
    gateway->id = 10;
    gateway->name = "gateway";
    RefPtr<NotesWindow> window = new NotesWindow(nullptr, session, gateway);
    IWindow* frame = window->getFrame()->getWindow();
    REQUIRE(frame);
    CHECK(frame->getText() == "gateway Device Notes");
    frame->setRect(nullptr, Rect(40, 40, 700, 360), 0);
    frame->show(true);
    NotesPanel* panel = window->getPanel();
    string title;
    panel->getTitle(title);
    CHECK(title == "Notes");
    CHECK(panel->getObjectId() == 10);
    CHECK(panel->getFlags() == 14);
    // The flag column, then no owner column: the list is the device's.
    CHECK(widthsOf(panel->getTable()) == std::vector<uint32_t>{32, 110, 400});

    REQUIRE(harness.runUntil([&] { return idsOf(panel->getNotes()) == std::vector<uint32_t>{1, 3}; }));
    GuiTestSession::settleWindows();
    Table* rows = panel->getTable()->getTable();
    CHECK(rows->getRowCount() == 2);

    // The server's new notes: the device's arrives, the other does not.
    Message step;
    step.setU32("sys-cmd", 65537);
    step.setU32("sys-type", 50);
    step.setU32("step", 1);
    bool replied = false;
    RefPtr<PendingReply> request = session->request(step, [&](const Message&) { replied = true; });
    REQUIRE(harness.runUntil([&] { return replied && idsOf(panel->getNotes()).size() == 3; }));
    CHECK(idsOf(panel->getNotes()) == std::vector<uint32_t>{1, 3, 4});

    // Enter on a selected note opens its editor, owned by the notes window;
    // asked again, the same editor comes forward.
    GuiTestSession::settleWindows();
    rows->selectItem(3);
    rows->getWindow()->setFocus();
    pressKey(VK_RETURN);
    REQUIRE(harness.runUntil([&] { return panel->getEditors()->activate("Note", 3, false); }));
    RefPtr<NoteEditor> opened = panel->getNewestEditor();
    REQUIRE(opened);
    CHECK(opened->getTopWindow()->getWindow()->getText() == "firmware 7.1 - Note");
    CHECK(GetWindow(opened->getTopWindow()->getWindow()->getHandle(), GW_OWNER) == frame->getHandle());
    panel->run(TypeListWindow::commandSettings);
    CHECK(panel->getEditors()->windowCount() == 1);

    // Insert adds a note: it belongs to the device.
    rows->getWindow()->setFocus();
    pressKey(VK_INSERT);
    REQUIRE(harness.runUntil([&] { return panel->getEditors()->windowCount() == 2; }));
    RefPtr<NoteEditor> added = panel->getNewestEditor();
    REQUIRE(added != opened);
    CHECK(std::string(added->getTopWindow()->getWindow()->getText().c_str()) == "New Note");
    typeInto(windowOfObject(added->getTextView()->getEdit()), u"fan noise again");
    added->getButtons()->click(ObjectWindow::buttonOk);
    REQUIRE(harness.runUntil([&] { return idsOf(panel->getNotes()).size() == 4; }));
    CHECK(recordValue(lastRequest(server, "3"), "objID") == "\"0a000000\"");
    BaseObject* newest = panel->getTable()->getShownRows()->get(6);
    REQUIRE(newest);
    CHECK(static_cast<Note*>(newest)->objID == 10);
    CHECK(newest->name == "fan noise again");

    // Closed by the user, the window lets go of its panel and its editors.
    RefPtr<NotesPanel> held = panel;
    frame->send(WM_CLOSE, 0, 0);
    GuiTestSession::settleWindows();
    CHECK(window->getPanel() == nullptr);
    held = nullptr;
    session->disconnect();
}

TEST_CASE("notes: the list of all notes shows every note with its owner's id; the registry makes it for \"Note\"") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(notesPanelScenario());
    RefPtr<ClientSession> session = connectClient(harness, server.port);
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "All notes", nullptr, 4, 4, true, Point(700, 300));
    RefPtr<ObjectList> list = new ObjectList;
    list->type = "Note";
    CHECK_FALSE(getContentTypeRegistry()->isListed("Note"));
    RefPtr<IPaneContent> content = getContentTypeRegistry()->create(session, frame->getWindow(), list);
    REQUIRE(content);
    NotesPanel* panel = static_cast<NotesPanel*>(content.get());
    frame->setCenter(content.get());
    CHECK(panel->getFlags() == 12);
    CHECK(panel->getObjectId() == allNotes);
    CHECK(widthsOf(panel->getTable()) == std::vector<uint32_t>{32, 80, 110, 400});
    REQUIRE(harness.runUntil([&] { return idsOf(panel->getNotes()) == std::vector<uint32_t>{1, 2, 3}; }));
    // The list of all notes adds none.
    ButtonBar* bar = panel->getTable()->getMainBar();
    CHECK_FALSE(hasButton(bar, TypeListWindow::commandAdd));
    CHECK(hasButton(bar, TypeListWindow::commandRemove));
    content = nullptr;
    frame->getWindow()->destroy();
    session->disconnect();
}

TEST_CASE("notes: a list window shows each object's notes and the info flag, and its Notes button opens them") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(notesPanelScenario());
    RefPtr<ClientSession> session = connectClient(harness, server.port);
    AMirror* devices = getMirror<Device>(session->registry());
    REQUIRE(devices);
    REQUIRE(harness.runUntil([&] { return devices->size() == 3 && session->noteIndex()->size() == 3; }));
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "Devices", nullptr, 4, 4, true, Point(700, 300));
    // Other tests of this program put their own content under "Device".
    getContentTypeRegistry()->registerType("Device", &createTypeListContent, true);
    RefPtr<ObjectList> list = new ObjectList;
    list->type = "Device";
    RefPtr<IPaneContent> content = getContentTypeRegistry()->create(session, frame->getWindow(), list);
    REQUIRE(content);
    frame->setCenter(content.get());
    frame->getWindow()->setRect(nullptr, Rect(40, 40, 740, 340), 0);
    frame->getWindow()->show(true);
    TypeListWindow* devicesList = static_cast<TypeListWindow*>(content.get());
    ObjectTable* table = devicesList->getTable();
    // The standard list puts its name first.
    CHECK(widthsOf(table) == std::vector<uint32_t>{200, 32, 250});

    // The flag column names the info flag of devices with notes; the Notes
    // column joins their texts on one line each.
    string path = "notespanel-devices.csv";
    deleteNode(path);
    REQUIRE(table->exportCsv(path));
    CHECK(notesPanelReadBytes(path) ==
          "Name,Flag,Notes\r\n"
          "gateway,info,\"replaced the fan  see ticket 7, firmware 7.1\"\r\n"
          "printer,info,other\r\n"
          "switch,,\r\n");

    // The tooltip of the info flag lists the notes; none without flags or notes.
    RefPtr<ConfigView> config = createSessionConfigView(session);
    RefPtr<ICellRenderer> flags = createNotesFlagsCell(devices, session->noteIndex(), config);
    RefPtr<IWindow> tip = flags->createCellTooltip(nullptr, nullptr, devices->find(11), Point(), Rect());
    CHECK(tip != nullptr);
    if (tip)
        tip->destroy();
    CHECK(flags->createCellTooltip(nullptr, nullptr, devices->find(12), Point(), Rect()) == nullptr);

    // Notes is enabled by a selection and opens the device's notes window once.
    ButtonBar* bar = table->getMainBar();
    CHECK(hasButton(bar, TypeListWindow::commandNotes));
    Table* rows = table->getTable();
    GuiTestSession::settleWindows();
    rows->selectItem(10);
    vector<uint32_t> selected;
    rows->getSelection(selected);
    CHECK(std::vector<uint32_t>(selected.begin(), selected.end()) == std::vector<uint32_t>{10});
    rows->getWindow()->setFocus();
    pressKey('N');
    GuiTestSession::settleWindows();
    WindowSettings* opened = devicesList->getNotesWindows();
    REQUIRE(opened);
    CHECK(opened->windowCount() == 1);
    CHECK(opened->activate("notes", 10, false));
    bar->click(TypeListWindow::commandNotes);
    CHECK(opened->windowCount() == 1);

    content = nullptr;
    frame->getWindow()->destroy();
    GuiTestSession::settleWindows();
    session->disconnect();
}
