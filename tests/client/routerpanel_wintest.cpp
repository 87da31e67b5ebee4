// A managed router's "Zorvanix" tab of the device window against the
// sample network: the fetch of every table when the window opens, the
// interface list's traffic poll (once a second, only while its tab shows),
// the package commands, the refetch, the files tree and the wireless
// registration window's signal table.

#include "samplesession.h"

#include "../base/log_capture.h"
#include "../gui/recordingowner.h"
#include "../gui/screenshot.h"
#include "base/log.h"
#include "base/propertytype.h"
#include "base/widestring.h"
#include "client/framework/clipboard.h"
#include "client/session/transferlist.h"
#include "common/basetypes.h"
#include "common/filesystem.h"
#include "common/filetype.h"
#include "common/filetools.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/views/devicelists.h"
#include "client/views/devicewindow.h"
#include "client/views/routerpanel.h"
#include "client/views/routerwindows.h"
#include "common/routertypes.h"
#include "gui/buttonbar.h"
#include "gui/dragdrop.h"
#include "gui/window.h"
#include "gui/windowowner.h"
#include "gui/rowflag.h"
#include "gui/table.h"
#include "gui/tablerow.h"
#include "gui/tabbedpane.h"
#include "gui/topwindow.h"
#include "gui/windowsettings.h"

#include <shellapi.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <set>

using namespace sample;

namespace {

const uint32_t fetchCommand = uint32_t(RouterCommand::fetch);
const uint32_t pollCommand = uint32_t(RouterCommand::trafficPoll);

DeviceWindow* openDevice(SampleSession& f, const char* name) { return openDeviceWindow(f, f.device(name)->id); }

// The device window's router tab.
ZorvanixDevicePanel* routerTab(DeviceWindow* window) {
    auto* panel = static_cast<ZorvanixDevicePanel*>(window->getRouterTab());
    REQUIRE(panel);
    return panel;
}

size_t routerPanelCountOf(SampleSession& f, uint32_t command) {
    return f.requests(command).size();
}

// The file list on the clipboard, as another program reads it.
std::vector<std::string> clipboardFiles() {
    std::vector<std::string> paths;
    if (!IsClipboardFormatAvailable(CF_HDROP) || !OpenClipboard(nullptr))
        return paths;
    if (HDROP drop = static_cast<HDROP>(GetClipboardData(CF_HDROP))) {
        UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT index = 0; index < count; ++index) {
            wchar_t name[1024];
            if (DragQueryFileW(drop, index, name, 1024) > 0)
                paths.push_back(wideToUtf8(reinterpret_cast<const char16_t*>(name)).c_str());
        }
    }
    CloseClipboard();
    return paths;
}

std::string fileBytes(const std::string& windowsPath) {
    std::string bytes;
    FILE* in = fopen(filesystem::unixPath(windowsPath.c_str()).c_str(), "rb");
    if (!in)
        return bytes;
    char block[4096];
    size_t count;
    while ((count = fread(block, 1, sizeof block, in)) > 0)
        bytes.append(block, count);
    fclose(in);
    return bytes;
}

// A message window with that title shown now, or null.
HWND routerPanelShownBox(const wchar_t* title) {
    HWND box = FindWindowW(nullptr, title);
    return box && IsWindowVisible(box) ? box : nullptr;
}

// The router file of the device with that name, or null.
ZorvanixFile* routerFile(AMirror* files, uint32_t device, const char* name) {
    for (BaseObject* at = files->next(nullptr); at; at = files->next(at)) {
        auto* file = static_cast<ZorvanixFile*>(at);
        if (file->deviceID == device && file->name == name)
            return file;
    }
    return nullptr;
}

// The "File" tab of a router's device window, shown.
struct RouterFiles {
    RouterFiles(SampleSession& f, const char* name) {
        window = openDevice(f, name);
        ZorvanixDevicePanel* panel = routerTab(window);
        files = static_cast<ZorvanixFileList*>(panel->getList(5));
        mirror = files->getMirror();
        clickTab(window->getForm()->getTabbedPane(), DeviceWindow::tabRouter);
        clickTab(panel->tabs(), 5);
        rows = files->getTable()->getTable();
    }
    // The router's file of that name, once the mirror has it.
    ZorvanixFile* file(uint32_t device, const char* name) {
        ZorvanixFile* found = nullptr;
        REQUIRE(pumpUntil([&] { return (found = routerFile(mirror, device, name)) != nullptr; }));
        return found;
    }
    // The row of the file, once the list shows it.
    TableRow* row(uint32_t id) {
        REQUIRE(pumpUntil([&] {
            rows->reloadIfNeeded();
            return rows->findRow(id) != nullptr;
        }));
        return rows->findRow(id);
    }
    Point rowCentre(uint32_t id) { return rows->getWindow()->clientToScreen(centre(rows->rowRect(row(id)))); }
    // A point on the name of the file's row, where a drag takes it or drops on it.
    Point rowName(uint32_t id) {
        Rect rect = rows->rowRect(row(id));
        return rows->getWindow()->clientToScreen(Point(rect.left + 60, (rect.top + rect.bottom) / 2));
    }

    DeviceWindow* window;
    ZorvanixFileList* files;
    AMirror* mirror;
    Table* rows;
};

// Drop targets register with OLE as the program's windows do.
struct RouterPanelOleSession {
    RouterPanelOleSession() { OleInitialize(nullptr); }
    ~RouterPanelOleSession() { OleUninitialize(); }
};

}  // namespace

TEST_CASE("opening a router asks once for each of its tables and polls nothing while its tab is hidden") {
    SampleSession f;
    Device* router = f.device("gw-office");
    DeviceWindow* window = openDevice(f, "gw-office");
    ZorvanixDevicePanel* panel = routerTab(window);
    CHECK(panel->listCount() == 10);
    // Every request from the start, so that a poll made while the panel
    // built its tabs counts too.
    std::vector<std::string> fetches, polls;
    pumpFor(1500);
    for (const std::string& line : f.requests()) {
        std::string command = recordValue(line, "cmd");
        if (command == std::to_string(fetchCommand))
            fetches.push_back(line);
        else if (command == std::to_string(pollCommand))
            polls.push_back(line);
    }
    CHECK(polls.empty());
    std::map<std::string, int> byType;
    for (const std::string& line : fetches) {
        Fields fields = requestFields(line);
        if (fields["deviceID"] != u32Hex(router->id))
            continue;
        ++byType[fields["sys-type"]];
        CHECK(fields["filter"] == u32Hex(5));
        CHECK(fields["acceptableAge"] == u32Hex(0xFFFFFFFF));
        CHECK(fields["stdid"] == u32Hex(0xFFFFFFFF));
    }
    for (size_t index = 0; index < panel->listCount(); ++index) {
        uint32_t type = panel->getList(index)->getMirror()->id;
        CAPTURE(type);
        CHECK(byType[u32Hex(type)] == 1);
    }
    // The "General" tab shows: the interface list is built but not shown.
    pumpFor(1500);
    CHECK(routerPanelCountOf(f, pollCommand) == 0);
    CHECK_FALSE(panel->getList(0)->isPolling());
}

TEST_CASE("a workstation after a router's window left on its router tab: a tab it has, no router table, no router "
          "command") {
    SampleSession f;
    DeviceWindow* router = openDevice(f, "gw-office");
    CHECK(router->getButtons()->isItemEnabled(DeviceWindow::buttonReboot));
    CHECK(router->getButtons()->isItemEnabled(DeviceWindow::buttonReconnect));
    ZorvanixDevicePanel* panel = routerTab(router);
    clickTab(router->getForm()->getTabbedPane(), DeviceWindow::tabRouter);
    clickTab(panel->tabs(), 9);
    closeEditor(router);

    uint32_t workstation = f.device("pc-anna")->id;
    DeviceWindow* window = openDevice(f, "pc-anna");
    TabbedPane* tabs = window->getForm()->getTabbedPane();
    // The remembered tab is none of its own: the window opens on its first.
    CHECK(tabs->getActive() == DeviceWindow::tabGeneral);
    CHECK_FALSE(tabs->isTabVisible(DeviceWindow::tabRouter));
    CHECK(window->getRouterTab() == nullptr);
    CHECK_FALSE(window->getButtons()->isItemEnabled(DeviceWindow::buttonReboot));
    CHECK_FALSE(window->getButtons()->isItemEnabled(DeviceWindow::buttonReconnect));
    CHECK(window->getButtons()->isItemEnabled(DeviceWindow::buttonReprobe));
    pumpFor(500);
    // Every fetch of the device since the session began.
    auto askedFor = [&](uint32_t device) {
        size_t fetched = 0;
        for (const std::string& line : f.server.records("request"))
            fetched += recordValue(line, "cmd") == std::to_string(fetchCommand) &&
                       requestFields(line)["deviceID"] == u32Hex(device);
        return fetched;
    };
    CHECK(askedFor(workstation) == 0);

    // Made a managed router: its tab, its tables and its commands come then.
    f.serverChange("Device", workstation, [](Message& message) { message.setBool("zorvanix", true); });
    REQUIRE(pumpUntil([&] { return tabs->isTabVisible(DeviceWindow::tabRouter); }));
    CHECK(window->getRouterTab() != nullptr);
    CHECK(window->getButtons()->isItemEnabled(DeviceWindow::buttonReboot));
    REQUIRE(pumpUntil([&] { return askedFor(workstation) > 0; }));
    pumpFor(500);
    CHECK(askedFor(workstation) == routerTab(window)->listCount());
}

TEST_CASE("the interface tab polls the router's traffic once a second while it shows, and at once when shown again") {
    SampleSession f;
    Device* router = f.device("gw-office");
    DeviceWindow* window = openDevice(f, "gw-office");
    ZorvanixDevicePanel* panel = routerTab(window);
    TabbedPane* tabs = window->getForm()->getTabbedPane();
    pumpFor(200);
    f.skipRequests();

    clickTab(tabs, DeviceWindow::tabRouter);
    REQUIRE(tabs->getActive() == DeviceWindow::tabRouter);
    std::vector<std::string> first = f.awaitRequests(pollCommand, 1);
    REQUIRE(first.size() >= 1);
    Fields fields = requestFields(first[0]);
    CHECK(fields["deviceID"] == u32Hex(router->id));
    CHECK(fields["sys-type"] == u32Hex(panel->getList(0)->getMirror()->id));
    CHECK(fields.count("oid") == 0);
    // The answers push the interfaces' new rates.
    AMirror* interfaces = panel->getList(0)->getMirror();
    ZorvanixInterface* ether = nullptr;
    for (BaseObject* at = interfaces->next(nullptr); at; at = interfaces->next(at))
        if (static_cast<ZorvanixInterface*>(at)->deviceID == router->id)
            ether = static_cast<ZorvanixInterface*>(at);
    REQUIRE(ether);
    CHECK(pumpUntil([&] { return ether->answTxB != 0; }, 3000));

    // In three seconds at most four polls: one a second, not one per
    // showing or per list.
    f.skipRequests();
    pumpFor(3000);
    size_t polls = routerPanelCountOf(f, pollCommand);
    CHECK(polls >= 1);
    CHECK(polls <= 4);

    // Another tab of the window: no more polls.
    clickTab(tabs, DeviceWindow::tabGeneral);
    pumpFor(100);
    f.skipRequests();
    pumpFor(2500);
    CHECK(routerPanelCountOf(f, pollCommand) == 0);

    // Shown again: one poll at once, then one a second, whose next a loaded
    // machine may bring before the first is seen here.
    ULONGLONG shownAt = GetTickCount64();
    clickTab(tabs, DeviceWindow::tabRouter);
    size_t shown = f.awaitRequests(pollCommand, 1).size();
    ULONGLONG waited = GetTickCount64() - shownAt;
    CAPTURE(waited);
    CHECK(shown >= 1);
    CHECK(shown <= 1 + waited / 1000);

    // Another tab of the panel hides the interfaces as well.
    clickTab(panel->tabs(), 1);
    pumpFor(100);
    f.skipRequests();
    pumpFor(2500);
    CHECK(routerPanelCountOf(f, pollCommand) == 0);
}

TEST_CASE("three packages selected and Disable sends one command for each, naming its oid") {
    SampleSession f;
    Device* router = f.device("gw-office");
    DeviceWindow* window = openDevice(f, "gw-office");
    ZorvanixDevicePanel* panel = routerTab(window);
    clickTab(window->getForm()->getTabbedPane(), DeviceWindow::tabRouter);
    clickTab(panel->tabs(), 4);
    auto* packages = static_cast<ZorvanixPackageList*>(panel->getList(4));
    Table* rows = packages->getTable()->getTable();
    REQUIRE(pumpUntil([&] {
        rows->reloadIfNeeded();
        return rows->getRowCount() == 3;
    }));
    ButtonBar* bar = packages->getTable()->getMainBar();
    f.skipRequests();

    // Nothing selected: nothing sent.
    clickItem(bar, TypeListWindow::commandDisable);
    pumpFor(300);
    CHECK(routerPanelCountOf(f, uint32_t(RouterCommand::packageDisable)) == 0);

    clickWindow(rows->getWindow(), centre(rows->rowRect(rows->rowAtIndex(0))));
    clickWithKeys(rows->getWindow()->clientToScreen(centre(rows->rowRect(rows->rowAtIndex(2)))), {VK_SHIFT}, false);
    pumpFor(100);
    vector<uint32_t> selected;
    rows->getSelection(selected);
    REQUIRE(selected.size() == 3);
    clickItem(bar, TypeListWindow::commandDisable);
    std::vector<std::string> sent = f.awaitRequests(uint32_t(RouterCommand::packageDisable), 3);
    REQUIRE(sent.size() == 3);
    std::set<std::string> oids;
    for (const std::string& line : sent) {
        Fields fields = requestFields(line);
        CHECK(fields["deviceID"] == u32Hex(router->id));
        CHECK(fields["sys-type"] == u32Hex(packages->getMirror()->id));
        oids.insert(fields["oid"]);
    }
    CHECK(oids == std::set<std::string>{u32Hex(0x101), u32Hex(0x102), u32Hex(0x103)});
    for (RouterCommand command :
         {RouterCommand::packageEnable, RouterCommand::packageUninstall, RouterCommand::packageUnschedule})
        CHECK(routerPanelCountOf(f, uint32_t(command)) == 0);
}

TEST_CASE("a changed router login fetches every table of the panel again") {
    SampleSession f;
    Device* router = f.device("gw-office");
    DeviceWindow* window = openDevice(f, "gw-office");
    ZorvanixDevicePanel* panel = routerTab(window);
    pumpFor(300);
    f.skipRequests();
    // The server changes the router's login and pushes the device.
    Message change;
    change.setU32("sys-cmd", 4);
    change.setU32("sys-type", f.typeNumber("Device"));
    change.setU32("sys-id", router->id);
    change.setString("user", "operator");
    RefPtr<Request> pending = f.session->request(change, nullptr);
    std::vector<std::string> fetches = f.awaitRequests(fetchCommand, panel->listCount());
    std::map<std::string, int> byType;
    for (const std::string& line : fetches)
        ++byType[requestFields(line)["sys-type"]];
    for (size_t index = 0; index < panel->listCount(); ++index)
        CHECK(byType[u32Hex(panel->getList(index)->getMirror()->id)] == 1);
}

TEST_CASE("the files of a router show as a tree, and a paste goes to the selected folder or the file's folder") {
    SampleSession f;
    Device* router = f.device("gw-office");
    RouterFiles tab(f, "gw-office");
    ZorvanixFileList* files = tab.files;
    Table* rows = tab.rows;
    auto add = [&](const char* name, uint32_t oid, uint32_t container, uint32_t type) {
        RefPtr<ZorvanixFile> file = new ZorvanixFile;
        file->name = name;
        file->deviceID = router->id;
        file->oid = oid;
        file->container = container;
        file->type = type;
        return addServerObject(f, tab.mirror, file.get());
    };
    uint32_t folder = add("flash", 0x301, BaseObject::noId, 5);
    uint32_t inside = add("backup.rsc", 0x302, 0x301, 2);
    uint32_t top = add("readme.txt", 0x303, BaseObject::noId, 0);
    tab.row(inside);
    CHECK(rows->indentLevel(rows->findRow(inside)) == rows->indentLevel(rows->findRow(folder)) + 1);
    CHECK(rows->indentLevel(rows->findRow(top)) == rows->indentLevel(rows->findRow(folder)));

    const struct {
        uint32_t selected;
        uint32_t folder;
    } cases[] = {{folder, 0x301}, {inside, 0x301}, {top, BaseObject::noId}};
    for (const auto& each : cases) {
        CAPTURE(each.selected);
        clickWindow(rows->getWindow(), centre(rows->rowRect(rows->findRow(each.selected))));
        pumpFor(50);
        CHECK(files->pasteFolder() == each.folder);
    }

    // Copy follows the selection, Paste the clipboard's files.
    ButtonBar* bar = files->getTable()->getMainBar();
    getClipboard()->clear();
    pumpFor(100);
    CHECK(bar->isItemEnabled(TypeListWindow::commandCopy));
    CHECK_FALSE(bar->isItemEnabled(TypeListWindow::commandPaste));
    string local = getCurrentDirectory() + "router-paste.txt";
    FILE* out = fopen(filesystem::unixPath(local).c_str(), "wb");
    REQUIRE(out);
    fputs("pasted", out);
    fclose(out);
    getClipboard()->copyFiles(vector<string>{local});
    REQUIRE(pumpUntil([&] { return bar->isItemEnabled(TypeListWindow::commandPaste); }, 3000));
    // The top file is selected: the paste uploads into the top folder.
    TransferList* transfers = f.session->transferList();
    REQUIRE(transfers);
    size_t before = transfers->size();
    clickItem(bar, TypeListWindow::commandPaste);
    CHECK(pumpUntil([&] { return transfers->size() > before; }, 3000));
    getClipboard()->clear();
    remove(filesystem::unixPath(local).c_str());
}

TEST_CASE("a wireless registration's signal table has a row per whole triple of its strengths") {
    SampleSession f;
    Device* router = f.device("gw-office");
    AMirror* mirror = f.registry->find(f.typeNumber("Zorvanix Wireless Registration"));
    if (!mirror) {
        // Nobody asked for the table yet: the registration list does.
        DeviceWindow* window = openDevice(f, "gw-office");
        REQUIRE(window->getRouterTab());
        mirror = f.registry->find(f.typeNumber("Zorvanix Wireless Registration"));
    }
    REQUIRE(mirror);
    RefPtr<ZorvanixWirelessRegistration> station = new ZorvanixWirelessRegistration;
    station->deviceID = router->id;
    station->oid = 0x401;
    station->radioName = "lobby-ap";
    station->txRate = "54Mbps";
    station->rxRate = "48Mbps";
    // Seven numbers: two whole triples and one left over.
    station->signalStrengths = {70, 15, 0, 45, 3, 0, 12};
    uint32_t id = addServerObject(f, mirror, station.get());
    getObjectOpener(f.session.get())->openById(mirror, id, nullptr);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(pumpUntil([&] { return tracker->findOwner("Zorvanix Wireless Registration", int(id)) != nullptr; }));
    auto* window =
        static_cast<ZorvanixRegistrationWindow*>(tracker->findOwner("Zorvanix Wireless Registration", int(id)));
    CHECK(window->signalRowCount() == 2);
    IWindow* top = window->getTopWindow()->getWindow();
    top->setRect(nullptr, Rect(10, 10, 460, 420), 0);
    top->layout();
    window->getForm()->getTabbedPane()->setActive(1);
    GuiTestSession::settleWindows();
    pumpFor(200);
    CHECK_SCREENSHOT(top, "zorvanix-registration-signal");

    // A push with a whole third triple rebuilds the table.
    f.serverChange("Zorvanix Wireless Registration", id, [&](Message& message) {
        RefPtr<ZorvanixWirelessRegistration> changed = new ZorvanixWirelessRegistration;
        changed->signalStrengths = {70, 15, 0, 45, 3, 0, 12, 11, 0};
        Message saved;
        changed->save(saved, MASK_CONFIG | MASK_STATE | MASK_SERVER);
        ObjectProperty* property = ZorvanixWirelessRegistration::descriptor()->findProperty("signalStrengths");
        REQUIRE(property);
        message.set(property->key.c_str(), *saved.find(property->key.c_str()));
    });
    CHECK(pumpUntil([&] { return window->signalRowCount() == 3; }, 3000));
}

TEST_CASE("the router devices panel lists every router's registrations, refreshed only while their tab shows") {
    SampleSession f;
    Device* office = f.device("gw-office");
    Device* branch = f.device("gw-branch");
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    IWindow* top = frame->createTopLevel(Rect(40, 40, 940, 440));
    RefPtr<ZorvanixPanel> panel = new ZorvanixPanel(f.session.get(), top);
    contentWindow(panel.get())->setRect(nullptr, Rect(0, 0, 900, 400), 0);
    GuiTestSession::settleWindows();
    REQUIRE(panel->tabCount() == 4);
    auto* registrations = static_cast<ZorvanixList*>(panel->tab(2));
    auto* queues = static_cast<ZorvanixList*>(panel->tab(3));
    REQUIRE(registrations->getMirror());
    REQUIRE(queues->getMirror());
    CHECK(registrations->getDevice() == BaseObject::noId);

    // Built: one first fetch of each table for every device, no refresh
    // while the "Device" tab shows.
    pumpFor(500);
    std::map<std::string, std::string> fetchFilters;
    for (const std::string& line : f.requests(fetchCommand)) {
        Fields fields = requestFields(line);
        CHECK(fields["deviceID"] == u32Hex(BaseObject::noId));
        fetchFilters[fields["sys-type"]] += fields["filter"];
    }
    CHECK(fetchFilters[u32Hex(registrations->getMirror()->id)] == u32Hex(5));
    CHECK(fetchFilters[u32Hex(queues->getMirror()->id)] == u32Hex(5));

    auto station = [&](Device* router, const char* radio, uint32_t oid) {
        RefPtr<ZorvanixWirelessRegistration> row = new ZorvanixWirelessRegistration;
        row->deviceID = router->id;
        row->oid = oid;
        row->radioName = radio;
        row->txRate = "54Mbps";
        row->rxRate = "48Mbps";
        return addServerObject(f, registrations->getMirror(), row.get());
    };
    uint32_t lobby = station(office, "lobby-ap", 0x401);
    uint32_t yard = station(branch, "yard-cam", 0x402);

    // Shown by a click: a refresh of every device's registrations at once.
    clickTab(panel->tabs(), 2);
    std::vector<std::string> refreshes = f.awaitRequests(fetchCommand, 1);
    REQUIRE(refreshes.size() == 1);
    Fields fields = requestFields(refreshes[0]);
    CHECK(fields["sys-type"] == u32Hex(registrations->getMirror()->id));
    CHECK(fields["deviceID"] == u32Hex(BaseObject::noId));
    CHECK(fields["filter"] == u32Hex(7));
    CHECK(fields["acceptableAge"] == u32Hex(10));
    CHECK(registrations->isPolling());
    Table* rows = registrations->getTable()->getTable();
    REQUIRE(pumpUntil([&] {
        rows->reloadIfNeeded();
        return rows->findRow(lobby) && rows->findRow(yard);
    }));
    parkMouse();
    pumpFor(200);
    CHECK_SCREENSHOT(contentWindow(panel.get()), "zorvanix-registrations-every-router");

    // Back to the routers: the refresh stops.
    clickTab(panel->tabs(), 0);
    CHECK_FALSE(registrations->isPolling());
    CHECK_FALSE(queues->isPolling());
    CHECK(f.awaitRequests(fetchCommand, 1).empty());
    panel = nullptr;
    top->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("a nested router panel restored to a refreshing tab asks nothing while its own tab is hidden") {
    SampleSession f;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    IWindow* top = frame->createTopLevel(Rect(40, 40, 940, 440));
    RefPtr<ZorvanixPanel> panel = new ZorvanixPanel(f.session.get(), top);
    contentWindow(panel.get())->setRect(nullptr, Rect(0, 0, 900, 400), 0);
    // Its owner shows another tab: the panel hears it is hidden.
    panel->setVisible(false);
    panel->tabs()->setActive(3);
    Message queueTab;
    panel->saveState(queueTab);
    panel->tabs()->setActive(0);
    GuiTestSession::settleWindows();
    f.skipRequests();
    panel->loadState(queueTab);
    auto* queues = static_cast<ZorvanixList*>(panel->tab(3));
    CHECK(panel->tabs()->getActive() == 3);
    CHECK_FALSE(queues->isPolling());
    pumpFor(300);
    CHECK(f.requests(fetchCommand).empty());
    // Shown: the restored tab refreshes at once.
    panel->setVisible(true);
    CHECK(queues->isPolling());
    CHECK(f.awaitRequests(fetchCommand, 1).size() == 1);
    panel->setVisible(false);
    panel = nullptr;
    top->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("a router file copied goes through the store onto the clipboard as a file of its bytes") {
    SampleSession f;
    Device* router = f.device("gw-office");
    RouterFiles tab(f, "gw-office");
    ZorvanixFile* notes = tab.file(router->id, "notes.txt");
    REQUIRE(notes->size > 61440);
    tab.row(notes->getId());
    getClipboard()->clear();
    clickAt(tab.rowCentre(notes->getId()));
    pumpFor(50);
    ButtonBar* bar = tab.files->getTable()->getMainBar();
    REQUIRE(bar->isItemEnabled(TypeListWindow::commandCopy));
    clickItem(bar, TypeListWindow::commandCopy);

    // The router copies the file to the store, polled; the store's copy
    // comes down; then the clipboard holds the file.
    std::vector<std::string> paths;
    REQUIRE(pumpUntil([&] { return !(paths = clipboardFiles()).empty(); }, 15000));
    REQUIRE(paths.size() == 1);
    CHECK(paths[0].size() > 9);
    CHECK(paths[0].substr(paths[0].size() - 9) == "notes.txt");
    std::string bytes = fileBytes(paths[0]);
    CHECK(bytes.size() == notes->size);
    char head[80];
    snprintf(head, sizeof head, "# notes.txt on device %u (file 0x383)\n", router->id);
    CHECK(bytes.compare(0, strlen(head), head) == 0);
    std::vector<std::string> jobs;
    for (const std::string& line : f.server.records())
        if (recordValue(line, "event") == "\"deviceJob\"")
            jobs.push_back(recordValue(line, "devid") + "/" + recordValue(line, "fileid"));
    CHECK(jobs == std::vector<std::string>{std::to_string(router->id) + "/" + std::to_string(0x383)});
    // The store's copy is of the kind its name says, as the server files list shows it.
    AMirror* store = getMirror<File>(f.registry);
    REQUIRE(store);
    auto* copy = static_cast<File*>(store->findByName("notes.txt"));
    REQUIRE(copy);
    CHECK(copy->type == FileType::mib);
    getClipboard()->clear();
}

TEST_CASE("a router's interfaces show their 'D' flag even when a tool's interface choice asked for them first") {
    SampleSession f;
    Device* router = f.device("gw-office");
    // What the traffic monitor and the spectral scan do when they open.
    RefPtr<IEnum> names = getDeviceInterfaceEnum(f.session.get(), router->id, BaseObject::noId);
    AMirror* interfaces = routerInterfaceMirror(f.registry);
    REQUIRE(interfaces);
    RefPtr<ZorvanixInterface> made = new ZorvanixInterface;
    made->deviceID = router->id;
    made->oid = 0x2F1;
    made->name = "pppoe-out1";
    made->dynamic = true;
    uint32_t id = addServerObject(f, interfaces, made.get());
    vector<RowFlag*> flags;
    interfaces->find(id)->getFlags(flags);
    CHECK(std::string(describeRowFlags(flags).c_str()).find('D') != std::string::npos);
    // The names by "oid" follow the mirror.
    CHECK(pumpUntil([&] { return names->get(0x2F1) != nullptr; }));
    CHECK(names->get(0x2F1)->getName() == "pppoe-out1");
}

TEST_CASE("a router file dragged onto a folder row of its list is copied into that folder on the router") {
    RouterPanelOleSession ole;
    SampleSession f;
    Device* router = f.device("gw-office");
    RouterFiles tab(f, "gw-office");
    uint32_t notes = tab.file(router->id, "notes.txt")->getId();
    uint32_t flash = tab.file(router->id, "flash")->getId();
    tab.row(notes);
    tab.row(flash);
    CHECK(tab.files->folderOf(notes) == BaseObject::noId);
    CHECK(tab.files->folderOf(flash) == 0x381);

    // Down from the router through the store into a copy folder, then up
    // again through the store into the router's "flash".
    dragMouse(tab.rowName(notes), tab.rowName(flash), 8);
    std::vector<std::string> staged;
    REQUIRE(pumpUntil([&] {
        staged = f.server.records("fileStored");
        return !staged.empty();
    }, 20000));
    CHECK(recordValue(staged[0], "name") == "\"flash/notes.txt\"");
    REQUIRE(pumpUntil([&] {
        for (const std::string& line : f.server.records("deviceJob"))
            if (recordValue(line, "cmd") == std::to_string(0x10007))
                return true;
        return false;
    }, 10000));
    std::vector<std::string> jobs;
    for (const std::string& line : f.server.records("deviceJob"))
        jobs.push_back(recordValue(line, "cmd") + " " + recordValue(line, "devid"));
    std::string device = std::to_string(router->id);
    CHECK(jobs == std::vector<std::string>{std::to_string(0x10008) + " " + device,
                                           std::to_string(0x10007) + " " + device});
}

TEST_CASE("a router copy that fails is named in a message, and only the files copied reach the clipboard") {
    SampleSession f;
    Device* router = f.device("gw-office");
    RouterFiles tab(f, "gw-office");
    ZorvanixFile* notes = tab.file(router->id, "notes.txt");
    // A file the list shows that the router no longer has: its copy job
    // ends with the router's error.
    RefPtr<ZorvanixFile> ghost = new ZorvanixFile;
    ghost->name = "ghost.txt";
    ghost->deviceID = router->id;
    ghost->oid = 0x3F0;
    ghost->container = BaseObject::noId;
    uint32_t ghostId = addServerObject(f, tab.mirror, ghost.get());
    getClipboard()->clear();
    clickAt(tab.rowCentre(notes->getId()));
    clickWithKeys(tab.rowCentre(ghostId), {VK_CONTROL}, false);
    pumpFor(50);
    vector<uint32_t> selected;
    tab.rows->getSelection(selected);
    REQUIRE(selected.size() == 2);
    LogCapture log(debugLog());
    clickItem(tab.files->getTable()->getMainBar(), TypeListWindow::commandCopy);

    // The message names the file and the router's reason.
    HWND box = nullptr;
    REQUIRE(pumpUntil([&] { return (box = routerPanelShownBox(L"Copy")) != nullptr; }, 15000));
    GuiTestSession::settleWindows();
    IWindow* shown = windowFromHandle(box);
    REQUIRE(shown);
    CHECK_SCREENSHOT(shown, "router-copy-failed");
    CHECK(log.text().find("copy: not on the clipboard: ghost.txt: no such file on the router") != std::string::npos);
    CHECK(log.text().find("clipboard: cannot place") == std::string::npos);
    // Only the copied file is on the clipboard, with its bytes.
    std::vector<std::string> paths = clipboardFiles();
    REQUIRE(paths.size() == 1);
    CHECK(paths[0].substr(paths[0].size() - 9) == "notes.txt");
    CHECK(fileBytes(paths[0]).size() == notes->size);
    SetForegroundWindow(box);
    GuiTestSession::settleWindows();
    pressKey(VK_RETURN);
    CHECK(pumpUntil([&] { return !IsWindow(box); }, 3000));
    getClipboard()->clear();
}

TEST_CASE("files dropped from another program's window onto a router folder row are copied into that folder") {
    RouterPanelOleSession ole;
    SampleSession f;
    Device* router = f.device("gw-office");
    RouterFiles tab(f, "gw-office");
    uint32_t flashId = tab.file(router->id, "flash")->getId();
    tab.row(flashId);

    // Two files of this computer, as another program's drag carries them:
    // only the shell's file list, none of the program's own formats.
    std::vector<std::string> names = {"startup.rsc", "motd.txt"};
    vector<string> paths;
    for (const std::string& name : names) {
        string path = getCurrentDirectory() + name.c_str();
        FILE* out = fopen(filesystem::unixPath(path).c_str(), "wb");
        REQUIRE(out);
        fprintf(out, "%s from the desktop\n", name.c_str());
        fclose(out);
        paths.push_back(path);
    }
    vector<unsigned char> list = buildDropFiles(paths);
    DataObject* data = createDataObject(nullptr);
    REQUIRE(setGlobalData(data, CF_HDROP, list.data(), int(list.size())));

    // The other program: a top-level window beside the device window that
    // starts the platform's drag loop when pressed.
    struct Source : IDropSource {
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
            return comQueryInterface(iid, out, IID_IDropSource, this);
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
            if (escape)
                return DRAGDROP_S_CANCEL;
            return keys & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
        }
        HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
    } source;
    DWORD effect = 0;
    HRESULT result = E_FAIL;
    RefPtr<RecordingOwner> desktop = new RecordingOwner;
    desktop->handler = [&](UINT message, WPARAM, LPARAM, LRESULT* answer) {
        if (message != WM_LBUTTONDOWN)
            return false;
        result = DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
        *answer = 0;
        return true;
    };
    IWindow* other = desktop->createTopLevel(Rect(940, 100, 1200, 300), WS_POPUP | WS_VISIBLE);
    REQUIRE(other);
    GuiTestSession::settleWindows();

    dragMouse(other->clientToScreen(Point(100, 100)), tab.rowName(flashId), 8);
    // The drop is a copy, and both files go up into "flash" on the router.
    REQUIRE(pumpUntil([&] { return result != E_FAIL; }, 10000));
    CHECK(result == DRAGDROP_S_DROP);
    CHECK(effect == DROPEFFECT_COPY);
    std::set<std::string> stored;
    REQUIRE(pumpUntil([&] {
        stored.clear();
        for (const std::string& line : f.server.records("fileStored"))
            stored.insert(recordValue(line, "name"));
        return stored.size() == 2;
    }, 20000));
    CHECK(stored == std::set<std::string>{"\"flash/startup.rsc\"", "\"flash/motd.txt\""});
    REQUIRE(pumpUntil([&] {
        size_t copies = 0;
        for (const std::string& line : f.server.records("deviceJob"))
            copies += recordValue(line, "cmd") == std::to_string(0x10007);
        return copies == 2;
    }, 10000));
    // Copied, not moved: the other program's files stay.
    for (const string& path : paths) {
        CHECK(fileExists(path));
        deleteFile(path);
    }
    desktop->handler = nullptr;
    other->destroy();
    data->Release();
    GuiTestSession::settleWindows();
}
