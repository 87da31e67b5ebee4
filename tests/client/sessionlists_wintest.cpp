// The client session's lists and editors against the protocol test server:
// the session's object opener, made once the mirrors loaded, opens the
// standard editor of a device (once; asked again it brings that one back),
// the edit typed into it reaches the server as a change of the device, the
// list window of the session opens its selected row through it, the
// disconnect closes the editors and drops the opener; and the list prints
// the rows it shows with its visible columns, also through its Print button
// and key P and the save dialog. An editor's Notes shows the object's notes
// window once, and the tab chosen in an editor is the one shown when an
// editor of the type opens again.

#include "../common/sessionharness.h"
#include "../gui/guiharness.h"
#include "../gui/guiinput.h"
#include "filedialoginput.h"
// The platform headers make "near" a macro, which the fixtures use as a name.
#undef near
#include "drawingfixtures.h"

#include "base/fontrecord.h"
#include "base/ipaddress.h"
#include "base/widestring.h"
#include "client/framework/clientcells.h"
#include "client/framework/notespanel.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objectwindow.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/framework/typelistwindow.h"
#include "client/session/clientsession.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/filetools.h"
#include "client/session/transfer.h"
#include "client/session/transferlist.h"
#include "common/devicetypes.h"
#include "common/mutableenum.h"
#include "gui/cellfactories.h"
#include "gui/menu.h"
#include "gui/buttonbar.h"
#include "gui/dragdrop.h"
#include "gui/fieldview.h"
#include "gui/persistent.h"
#include "gui/statusbar.h"
#include "gui/tabbedpane.h"
#include "gui/tablerow.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "gui/displaytext.h"

#include <string>

#include <string.h>

namespace {

class OpenerWindows : public SessionWindows {
public:
    RefPtr<ObjectOpener> createObjectOpener(ClientSession* session) override {
        return createSessionObjectOpener(session);
    }
};

// Types: 3 "Panel" (panel 7), 4 "Device" (router 1, switch 2), 5 "Note"
// (note 30 of the router); changes are answered.
std::string sessionListsScenario() {
    return "{\"plugins\": [\"sessionserver.py\"], \"handlers\": [" +
           loginHandlers("pw", ", [\"Panel\", 3], [\"Device\", 4], [\"Note\", 5]") +
           ",{\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 7, \"sys-name\": \"Main\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 4}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"router\", \"addresses\": {\"hex\": \"0a000001\"}}, "
           "{\"sys-id\": 2, \"sys-name\": \"switch\", \"addresses\": {\"hex\": \"0a000002\"}}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 5}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 30, \"sys-name\": \"replaced the fan\", \"objID\": 1, \"timeAdded\": 1700000000}]}}]},"
           "{\"match\": {\"sys-cmd\": 2}, \"actions\": [{\"pages\": {\"objects\": []}}]},"
           "{\"match\": {\"sys-cmd\": 65539, \"sys-type\": 3}, \"actions\": [{\"reply\": {\"panelID\": 7}}]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {\"currentSeconds\": 1000}}]},"
           "{\"match\": {}, \"actions\": [{\"reply\": {}}]}"
           "]}";
}

std::string windowText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return wideToUtf8(reinterpret_cast<const char16_t*>(text), -1).c_str();
}

struct WindowSearch {
    std::string part;
    HWND found;
};

BOOL CALLBACK matchTitle(HWND window, LPARAM data) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(data);
    if (IsWindowVisible(window) && windowText(window).find(search->part) != std::string::npos) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK matchEdit(HWND window, LPARAM data) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    std::string className = wideToUtf8(reinterpret_cast<const char16_t*>(name), -1).c_str();
    if (className != "Edit" && className != "EDIT")
        return TRUE;
    *reinterpret_cast<HWND*>(data) = window;
    return FALSE;
}

// The top-level window of the process whose title holds the text.
HWND findTopWindow(const std::string& part) {
    WindowSearch search{part, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), matchTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND findEditField(HWND top) {
    HWND found = nullptr;
    EnumChildWindows(top, matchEdit, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Shows the window in front at a fixed place, the pane filling it, with the
// mouse parked, so that clicks land where the test means.
void sessionListsShowInFront(TopWindow* top, IBase* center) {
    top->setCenter(center);
    IWindow* window = top->getWindow();
    window->setRect(nullptr, Rect(60, 60, 660, 360), 0);
    window->layout();
    window->show(true);
    SetForegroundWindow(window->getHandle());
    pumpUntil([window] { return GetForegroundWindow() == window->getHandle(); });
    parkMouse();
    GuiTestSession::settleWindows();
}

// A row between two addresses.
struct SessionListsLinkRow : TestItem {
    SessionListsLinkRow(uint32_t id, const char* from, const char* to)
        : TestItem(id, "link"), from(ip(from)), to(ip(to)) {}
    static uint32_t ip(const char* text) {
        uint32_t value = 0;
        if (*text)
            parseDottedIpv4(text, strlen(text), value);
        return value;
    }
    uint32_t from;
    uint32_t to;
};

template <class Member>
uint32_t sessionListsLinkOffset(Member SessionListsLinkRow::*member) {
    static SessionListsLinkRow probe(0, "", "");
    return uint32_t(reinterpret_cast<char*>(&(probe.*member)) - reinterpret_cast<char*>(&probe));
}

// A drag's data holding one dropped file.
IDataObject* fileDrop(const string& path) {
    std::vector<char16_t> wide(path.size() + 2, 0);
    utf8ToWide(path, wide.data(), int(wide.size()));
    std::vector<char> bytes(sizeof(DROPFILES) + wide.size() * 2, 0);
    DROPFILES* header = reinterpret_cast<DROPFILES*>(bytes.data());
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    memcpy(bytes.data() + sizeof(DROPFILES), wide.data(), wide.size() * 2);
    DataObject* data = createDataObject(nullptr);
    setGlobalData(data, CF_HDROP, bytes.data(), int(bytes.size()));
    return data;
}

struct SessionFixture {
    SessionFixture() : server(sessionListsScenario()) {
        registerTypesOnce();
        windows = new OpenerWindows;
        session = new ClientSession(windows.get());
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = server.port;
        entry->password = "pw";
        CHECK(!getObjectOpener(session.get()));
        session->connect(entry, [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }));
        devices = getMirror<Device>(session->registry());
        REQUIRE(devices);
    }
    ~SessionFixture() {
        session->disconnect();
        GuiTestSession::settleWindows();
    }
    // The change requests of devices that carry the name.
    bool changeNamed(const std::string& name) {
        std::string hex;
        for (unsigned char c : name) {
            const char* digits = "0123456789abcdef";
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        for (const std::string& line : server.records("request")) {
            if (recordValue(line, "cmd") == "4" && recordValue(line, "type") == "4" &&
                line.find(hex) != std::string::npos)
                return true;
        }
        return false;
    }

    // The harness makes the process globals; the GUI session uses them.
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server;
    RefPtr<OpenerWindows> windows;
    RefPtr<ClientSession> session;
    AMirror* devices = nullptr;
};

Point sessionListsCentre(const Rect& rect) {
    return Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// An editor's own copy of the mirror's object.
RefPtr<BaseObject> copyOf(AMirror* mirror, uint32_t id) {
    RefPtr<BaseObject> copy = mirror->createObject();
    mirror->copyObject(copy, mirror->find(id));
    return copy;
}

// A tabbed editor of a device with the pages "General" and "Other", placed
// by the tracker under "Device".
RefPtr<ObjectWindow> openTabbedEditor(SessionFixture& f, WindowSettings* tracker, uint32_t id) {
    RefPtr<ObjectArray> objects = new ObjectArray(copyOf(f.devices, id));
    RefPtr<ObjectWindow> editor =
        new ObjectWindow(nullptr, ObjectWindowArgs(f.devices, f.session->confirmer(), objects.get()).tabbed());
    BaseObject* working = editor->getEdit()->getWorkingCopy();
    editor->getForm()->addPage("General", 1);
    editor->getForm()->addView(createTextFieldView("Name", &working->name, 0, 255), "");
    editor->getForm()->addPage("Other", 1);
    editor->getForm()->addView(createTextFieldView("Also Name", &working->name, 0, 255), "");
    editor->load();
    tracker->addWindow(editor.get(), "Device", int(id), 0);
    return editor;
}

}  // namespace

TEST_CASE("an editor's Notes shows the object's notes window once and brings it forward again") {
    SessionFixture f;
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(f.harness.runUntil([&] { return f.devices->find(1) != nullptr; }));
    RefPtr<ObjectArray> objects = new ObjectArray(copyOf(f.devices, 1));
    RefPtr<ObjectWindow> editor =
        static_cast<ObjectWindow*>(createStandardEditor(f.session.get(), nullptr, f.devices, objects.get()).get());
    tracker->addWindow(editor.get(), "Device", 1, 0);
    HWND editorWindow = editor->getTopWindow()->getWindow()->getHandle();
    SetWindowPos(editorWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    ButtonBar* buttons = editor->getButtons();
    Rect notesButton = buttons->getItemRect(ObjectWindow::buttonNotes);
    REQUIRE(notesButton.width() > 0);
    clickWindow(buttons->getWindow(), sessionListsCentre(notesButton));
    REQUIRE(tracker->activate("notes", 1, false));
    CHECK(tracker->windowCount() == 2);
    HWND notesWindow = findTopWindow("router Device Notes");
    REQUIRE(notesWindow);
    CHECK(GetWindow(notesWindow, GW_OWNER) == editorWindow);
    CHECK(GetActiveWindow() == notesWindow);

    // Out of the way of the editor, which the user brings back to the front.
    RECT editorRect;
    GetWindowRect(editorWindow, &editorRect);
    SetWindowPos(notesWindow, nullptr, editorRect.right + 10, 0, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    clickWindow(editor->getStatusBar()->getWindow(), Point(5, 5));
    CHECK(GetActiveWindow() == editorWindow);
    clickWindow(buttons->getWindow(), sessionListsCentre(notesButton));
    CHECK(tracker->windowCount() == 2);
    CHECK(GetActiveWindow() == notesWindow);

    // Closing the editor closes the notes window it owns.
    editor->cancel();
    CHECK(tracker->windowCount() == 0);
}

TEST_CASE("an editor of several objects, or of a new one, has no Notes") {
    SessionFixture f;
    REQUIRE(f.harness.runUntil([&] { return f.devices->find(2) != nullptr; }));
    RefPtr<ObjectArray> both = new ObjectArray(copyOf(f.devices, 1));
    both->add(copyOf(f.devices, 2));
    RefPtr<ObjectArray> fresh = new ObjectArray(f.devices->createObject());
    for (ObjectArray* objects : {both.get(), fresh.get()}) {
        RefPtr<ObjectWindow> editor =
            static_cast<ObjectWindow*>(createStandardEditor(f.session.get(), nullptr, f.devices, objects).get());
        CHECK(editor->getButtons()->getItemRect(ObjectWindow::buttonNotes).width() == 0);
        CHECK(editor->getButtons()->getItemRect(ObjectWindow::buttonRemove).width() > 0);
        editor->openNotes();
        CHECK(f.session->windowSettings()->windowCount() == 0);
        editor->cancel();
    }
}

TEST_CASE("the tab chosen in an editor is the tab shown when an editor of the type opens again") {
    SessionFixture f;
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(f.harness.runUntil([&] { return f.devices->find(2) != nullptr; }));
    size_t entries = persistentEntryCount();
    {
        RefPtr<ObjectWindow> editor = openTabbedEditor(f, tracker, 2);
        TabbedPane* tabs = editor->getForm()->getTabbedPane();
        REQUIRE(tabs);
        CHECK(tabs->getActive() == 0);
        const Rect& other = tabs->getStrip().rects[1];
        clickWindow(tabs->getWindow(), sessionListsCentre(other));
        CHECK(tabs->getActive() == 1);
        clickWindow(editor->getButtons()->getWindow(),
                    sessionListsCentre(editor->getButtons()->getItemRect(ObjectWindow::buttonCancel)));
        CHECK(editor->isClosed());
        CHECK(tracker->windowCount() == 0);
    }
    // The editor's registration went with it.
    CHECK(persistentEntryCount() == entries);

    RefPtr<ObjectWindow> again = openTabbedEditor(f, tracker, 2);
    CHECK(again->getForm()->getTabbedPane()->getActive() == 1);
    again->cancel();

    // Saved with the tracker's state (the settings file's "winmgr-settings"),
    // it comes back in the next run's tracker.
    Message saved;
    tracker->saveState(saved);
    CHECK(saved.getCompactMessage("window-settings").getCompactMessage("Device").getString("tab-active") == "Other");
    RefPtr<WindowSettings> nextRun = createWindowSettings();
    nextRun->loadState(saved);
    RefPtr<ObjectWindow> restored = openTabbedEditor(f, nextRun.get(), 1);
    CHECK(restored->getForm()->getTabbedPane()->getActive() == 1);
    nextRun->closeAll();
}

TEST_CASE("the session's opener opens a device's editor once, and what is typed there is sent as its change") {
    SessionFixture f;
    ObjectOpener* opener = getObjectOpener(f.session.get());
    REQUIRE(opener);
    WindowSettings* tracker = f.session->windowSettings();
    opener->openById(f.devices, 2, nullptr);
    REQUIRE(tracker->windowCount() == 1);
    CHECK(tracker->activate("Device", 2, false));
    HWND editor = findTopWindow("switch");
    REQUIRE(editor);
    // Asked again: the same editor comes to the front, no second one.
    opener->openById(f.devices, 2, nullptr);
    CHECK(tracker->windowCount() == 1);
    opener->openById(f.devices, 9, nullptr);
    CHECK(tracker->windowCount() == 1);

    HWND field = findEditField(editor);
    REQUIRE(field);
    CHECK(windowText(field) == "switch");
    RECT rect;
    GetWindowRect(field, &rect);
    clickAt(Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    pressKey(VK_END);
    pressKey(VK_HOME, {VK_SHIFT});
    typeText(u"core");
    pressKey(VK_RETURN);
    REQUIRE(f.harness.runUntil([&] { return f.changeNamed("core"); }));
    // Ok closes the editor once the server answered.
    REQUIRE(f.harness.runUntil([&] { return tracker->windowCount() == 0; }));
}

TEST_CASE("the session's opener opens a note in the note editor") {
    SessionFixture f;
    ObjectOpener* opener = getObjectOpener(f.session.get());
    REQUIRE(opener);
    AMirror* notes = getMirror<Note>(f.session->registry());
    REQUIRE(notes);
    REQUIRE(f.harness.runUntil([&] { return notes->find(30) != nullptr; }));
    opener->openById(notes, 30, nullptr);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(tracker->windowCount() == 1);
    CHECK(tracker->activate("Note", 30, false));
    HWND editor = findTopWindow("Note");
    REQUIRE(editor);
    // The note editor's text field holds the note, not the standard editor's name row.
    HWND field = findEditField(editor);
    REQUIRE(field);
    CHECK(windowText(field) == "replaced the fan");
    tracker->closeAll();
}

TEST_CASE("the session's list window opens its selected row through the session's opener") {
    SessionFixture f;
    RefPtr<TopWindow> top = createTopWindow(nullptr, "devices", nullptr, 0, 0, true, Point(400, 300));
    RefPtr<ObjectList> list = new ObjectList;
    list->type = "Device";
    RefPtr<IPaneContent> content = createTypeListContent(f.session.get(), top->getWindow(), list.get());
    REQUIRE(content);
    TypeListWindow* listWindow = static_cast<TypeListWindow*>(content.get());
    Table* table = listWindow->getTable()->getTable();
    listWindow->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 400, 300), 0);
    table->reloadIfNeeded();
    table->selectItem(1);
    listWindow->run(TypeListWindow::commandSettings);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(tracker->windowCount() == 1);
    CHECK(tracker->activate("Device", 1, false));
    CHECK(findTopWindow("router"));

    // The disconnect closes the editor and drops the opener.
    f.session->disconnect();
    CHECK(tracker->windowCount() == 0);
    CHECK(!findTopWindow("router"));
    CHECK(!getObjectOpener(f.session.get()));
    top->getWindow()->destroy();
}

TEST_CASE("the session's list window prints the rows it shows with its visible columns") {
    SessionFixture f;
    Config* config = f.session->getConfig();
    REQUIRE(config);
    config->reportFont = makeFontRecord(12, "Arial");
    RefPtr<TopWindow> top = createTopWindow(nullptr, "devices", nullptr, 0, 0, true, Point(400, 300));
    RefPtr<ObjectList> list = new ObjectList;
    list->type = "Device";
    RefPtr<IPaneContent> content = createTypeListContent(f.session.get(), top->getWindow(), list.get());
    REQUIRE(content);
    ObjectTable* table = static_cast<TypeListWindow*>(content.get())->getTable();
    ButtonBar* bar = table->getMainBar();
    bool print = false;
    bool exportCsv = false;
    for (size_t index = 0; index < bar->itemCount(); ++index) {
        print = print || bar->itemIdAt(index) == ObjectTable::commandPrint;
        exportCsv = exportCsv || bar->itemIdAt(index) == ObjectTable::commandExportCsv;
    }
    CHECK(print);
    CHECK(exportCsv);

    string path = drawingtest::scratchPath("devices.pdf");
    REQUIRE(table->printTo(path));
    std::string text = drawingtest::runTool("pdftotext -layout '" + drawingtest::hostName(path) + "' -");
    CHECK(text.find("Device") != std::string::npos);
    CHECK(text.find("Name") != std::string::npos);
    CHECK(text.find("router") != std::string::npos);
    CHECK(text.find("switch") != std::string::npos);
    // A hidden column is not printed (the list's first column is its name).
    table->setColumnVisible(1, false);
    REQUIRE(table->printTo(path));
    text = drawingtest::runTool("pdftotext -layout '" + drawingtest::hostName(path) + "' -");
    CHECK(text.find("Name") == std::string::npos);
    CHECK(text.find("router") == std::string::npos);
    top->getWindow()->destroy();
}

TEST_CASE(
    "Print and key P on the session's list ask for a PDF path and write the rows there; a cancel writes nothing") {
    SessionFixture f;
    Config* config = f.session->getConfig();
    REQUIRE(config);
    config->reportFont = makeFontRecord(12, "Arial");
    RefPtr<TopWindow> top = createTopWindow(nullptr, "devices", nullptr, 0, 0, true, Point(400, 300));
    RefPtr<ObjectList> list = new ObjectList;
    list->type = "Device";
    RefPtr<IPaneContent> content = createTypeListContent(f.session.get(), top->getWindow(), list.get());
    REQUIRE(content);
    ObjectTable* table = static_cast<TypeListWindow*>(content.get())->getTable();
    sessionListsShowInFront(top.get(), static_cast<TypeListWindow*>(content.get())->body());
    ButtonBar* bar = table->getMainBar();
    const wchar_t* title = L"Save Portable Document Format";

    auto printedText = [](const string& path) {
        return drawingtest::runTool("pdftotext -layout '" + drawingtest::hostName(path) + "' -");
    };
    auto saveAs = [&](const string& path) {
        HWND dialog = filedialoginput::waitForDialog(title);
        REQUIRE(dialog);
        CHECK(filedialoginput::windowText(filedialoginput::fileNameField(dialog)).find(".pdf") != std::string::npos);
        filedialoginput::enterFileName(dialog, path.c_str());
        filedialoginput::clickItem(dialog, IDOK);
        CHECK(filedialoginput::waitUntilGone(dialog));
        REQUIRE(pumpUntil([&] { return fileExists(path); }, 10000));
    };

    // The Print button.
    string byButton = drawingtest::scratchPath("printed-by-button.pdf");
    deleteFile(byButton);
    Rect item = bar->getItemRect(ObjectTable::commandPrint);
    clickWindow(bar->getWindow(), Point((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    saveAs(byButton);
    std::string text = printedText(byButton);
    CHECK(text.find("Name") != std::string::npos);
    CHECK(text.find("router") != std::string::npos);
    CHECK(text.find("switch") != std::string::npos);

    // Key P in the table, after a click on a row.
    Table* rows = table->getTable();
    rows->reloadIfNeeded();
    TableRow* row = rows->findRow(1);
    REQUIRE(row);
    Rect rect = rows->rowRect(row);
    clickWindow(rows->getWindow(), Point(20, (rect.top + rect.bottom) / 2));
    REQUIRE(pumpUntil([&] { return rows->getWindow()->hasFocus(); }));
    string byKey = drawingtest::scratchPath("printed-by-key.pdf");
    deleteFile(byKey);
    pressKey('P');
    saveAs(byKey);
    CHECK(printedText(byKey).find("router") != std::string::npos);

    // Cancelled: no file.
    pressKey('P');
    HWND dialog = filedialoginput::waitForDialog(title);
    REQUIRE(dialog);
    string cancelled = drawingtest::scratchPath("printed-cancelled.pdf");
    deleteFile(cancelled);
    filedialoginput::enterFileName(dialog, cancelled.c_str());
    filedialoginput::clickItem(dialog, IDCANCEL);
    CHECK(filedialoginput::waitUntilGone(dialog));
    pumpFor(300);
    CHECK(!fileExists(cancelled));
    top->getWindow()->destroy();
}

TEST_CASE("a table of address rows offers the settings of the device that has the address clicked") {
    SessionFixture f;
    RefPtr<TopWindow> top = createTopWindow(nullptr, "links", nullptr, 0, 0, true, Point(400, 300));
    RefPtr<MutableEnum> rows = new MutableEnum;
    rows->add(new SessionListsLinkRow(1, "10.0.0.1", "10.0.0.2"));
    rows->add(new SessionListsLinkRow(2, "10.0.0.9", ""));
    RefPtr<ObjectTable> table = new ObjectTable(top.get(), f.session.get(), rows.get(), "Links");
    table->addColumn(createTextCell(uint32_t(nameOffset())), "Name", ColumnArgs(100));
    table->addColumn(createIpAddressCell(sessionListsLinkOffset(&SessionListsLinkRow::from)), "From", ColumnArgs(100));
    table->addColumn(createIpAddressCell(sessionListsLinkOffset(&SessionListsLinkRow::to)), "To", ColumnArgs(100));
    table->addAddressMember(sessionListsLinkOffset(&SessionListsLinkRow::from));
    table->addAddressMember(sessionListsLinkOffset(&SessionListsLinkRow::to));
    BaseObject* link = rows->get(1);
    BaseObject* stray = rows->get(2);
    // Each member's own column, and the nearest member's elsewhere.
    CHECK(table->findRowDevice(link, 1) == 1);
    CHECK(table->findRowDevice(link, 2) == 2);
    CHECK(table->findRowDevice(link, 0) == 1);
    CHECK(table->findRowDevice(stray, 1) == BaseObject::noId);
    CHECK(table->findRowDevice(stray, 2) == BaseObject::noId);

    auto menuFor = [&](BaseObject* object, int column) {
        RefPtr<IMenu> menu = createPopupMenu();
        MenuEvent event(menu.get(), object, column);
        RefPtr<Dependee> fired = table->getTable()->getContextMenuEvent();
        fired->fire(&event);
        return menu->getCount();
    };
    // An address no device has offers Add Device and the tools; no
    // address, nothing.
    CHECK(menuFor(stray, 1) == 2);
    CHECK(menuFor(stray, 2) == 0);
    CHECK(menuFor(nullptr, 1) == 0);
    REQUIRE(menuFor(link, 2) == 3);
    MenuChoice choice(ObjectTable::commandDeviceSettings, 1, 0);
    RefPtr<Dependee> command = table->getTable()->getMenuCommandEvent();
    command->fire(&choice);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(tracker->windowCount() == 1);
    CHECK(tracker->activate("Device", 2, false));
    CHECK(findTopWindow("switch"));

    // Files dropped on the row go to the device as uploads of copies; the
    // dropped file itself stays.
    string dropped = drawingtest::scratchPath("dropped-on-row.txt");
    FILE* file = fopen(drawingtest::hostName(dropped).c_str(), "wb");
    REQUIRE(file);
    fputs("config", file);
    fclose(file);
    IEnum* transfers = f.session->transferList()->getNotifier();
    CHECK(!transfers->next(nullptr));
    vector<string> paths;
    paths.push_back(dropped);
    CHECK(table->uploadFiles(2, paths) == 1);
    CHECK(transfers->next(nullptr));
    CHECK(fileExists(dropped));
    CHECK(table->uploadFiles(BaseObject::noId, paths) == 0);

    // The same through a drop on the row's "To" cell: the upload goes to
    // the device of that address.
    IDataObject* data = fileDrop(dropped);
    Table* rowsTable = table->getTable();
    table->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 400, 300), 0);
    rowsTable->reloadIfNeeded();
    TableRow* row = rowsTable->findRow(1);
    REQUIRE(row);
    Rect rect = rowsTable->rowRect(row);
    Point point(0, (rect.top + rect.bottom) / 2);
    while (point.x < 400 && rowsTable->getHeader()->userColumnAt(point) != 2)
        point.x += 5;
    CHECK(rowsTable->dragOver(nullptr, data, point) != 0);
    CHECK(rowsTable->drop(nullptr, data, point));
    data->Release();
    int toSwitch = 0;
    for (BaseObject* item = transfers->next(nullptr); item; item = transfers->next(item)) {
        toSwitch += static_cast<Transfer*>(item)->device == 2 ? 1 : 0;
    }
    CHECK(toSwitch == 2);

    // A device member names the device itself.
    RefPtr<ObjectTable> byId = new ObjectTable(top.get(), f.session.get(), rows.get(), "Links");
    byId->addColumn(createTextCell(uint32_t(nameOffset())), "Name", ColumnArgs(100));
    byId->addDeviceMember(uint32_t(idOffset()));
    CHECK(byId->findRowDevice(link, 0) == 1);
    table = nullptr;
    byId = nullptr;
    top->getWindow()->destroy();
}
