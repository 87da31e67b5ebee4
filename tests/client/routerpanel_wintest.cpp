// A managed router's "Zorvanix" tab of the device window against the
// sample network: the fetch of every table when the window opens, the
// interface list's traffic poll (once a second, only while its tab shows),
// the package commands, the refetch, the files tree and the wireless
// registration window's signal table.

#include "samplesession.h"

#include "../gui/screenshot.h"
#include "base/propertytype.h"
#include "client/framework/clipboard.h"
#include "client/session/transferlist.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/views/devicewindow.h"
#include "client/views/routerpanel.h"
#include "client/views/routerwindows.h"
#include "common/routertypes.h"
#include "gui/buttonbar.h"
#include "gui/table.h"
#include "gui/tabbedpane.h"
#include "gui/topwindow.h"
#include "gui/windowsettings.h"

#include <stdio.h>

#include <map>
#include <set>

using namespace sample;

namespace {

const uint32_t fetchCommand = uint32_t(RouterCommand::fetch);
const uint32_t pollCommand = uint32_t(RouterCommand::trafficPoll);

DeviceWindow* openDevice(SampleSession& f, const char* name) {
    uint32_t id = f.device(name)->id;
    getObjectOpener(f.session.get())->openById(f.devices, id, nullptr);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(pumpUntil([&] { return tracker->findOwner("Device", int(id)) != nullptr; }));
    auto* window = static_cast<DeviceWindow*>(tracker->findOwner("Device", int(id)));
    IWindow* top = window->getTopWindow()->getWindow();
    top->setRect(nullptr, Rect(10, 10, 900, 600), 0);
    top->layout();
    GuiTestSession::settleWindows();
    return window;
}

size_t countOf(SampleSession& f, uint32_t command) {
    return f.requests(command).size();
}

// Adds a router object as the server would report it, and waits until
// the session's mirror holds it; answers its id.
uint32_t addRouterObject(SampleSession& f, AMirror* mirror, BaseObject* object) {
    Message message;
    object->save(message, MASK_CONFIG | MASK_STATE | MASK_SERVER);
    message.setU32("sys-cmd", 3);
    message.setU32("sys-type", mirror->id);
    uint32_t id = BaseObject::noId;
    RefPtr<RefCounted> pending =
        f.session->request(message, [&](const Message& reply) { id = reply.getU32("sys-id", BaseObject::noId); });
    REQUIRE(f.harness.runUntil([&] { return id != BaseObject::noId && mirror->find(id) != nullptr; }));
    f.skipRequests();
    return id;
}

}  // namespace

TEST_CASE("opening a router asks once for each of its tables and polls nothing while its tab is hidden") {
    SampleSession f;
    Device* router = f.device("gw-office");
    DeviceWindow* window = openDevice(f, "gw-office");
    auto* panel = static_cast<ZorvanixDevicePanel*>(window->getRouterTab());
    REQUIRE(panel);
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
    CHECK(countOf(f, pollCommand) == 0);
    CHECK_FALSE(panel->getList(0)->isPolling());
}

TEST_CASE("the interface tab polls the router's traffic once a second while it shows, and at once when shown again") {
    SampleSession f;
    Device* router = f.device("gw-office");
    DeviceWindow* window = openDevice(f, "gw-office");
    auto* panel = static_cast<ZorvanixDevicePanel*>(window->getRouterTab());
    REQUIRE(panel);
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
    size_t polls = countOf(f, pollCommand);
    CHECK(polls >= 1);
    CHECK(polls <= 4);

    // Another tab of the window: no more polls.
    clickTab(tabs, DeviceWindow::tabGeneral);
    pumpFor(100);
    f.skipRequests();
    pumpFor(2500);
    CHECK(countOf(f, pollCommand) == 0);

    // Shown again: one poll at once.
    clickTab(tabs, DeviceWindow::tabRouter);
    CHECK(f.awaitRequests(pollCommand, 1).size() == 1);

    // Another tab of the panel hides the interfaces as well.
    clickTab(panel->tabs(), 1);
    pumpFor(100);
    f.skipRequests();
    pumpFor(2500);
    CHECK(countOf(f, pollCommand) == 0);
}

TEST_CASE("three packages selected and Disable sends one command for each, naming its oid") {
    SampleSession f;
    Device* router = f.device("gw-office");
    DeviceWindow* window = openDevice(f, "gw-office");
    auto* panel = static_cast<ZorvanixDevicePanel*>(window->getRouterTab());
    REQUIRE(panel);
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
    CHECK(countOf(f, uint32_t(RouterCommand::packageDisable)) == 0);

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
        CHECK(countOf(f, uint32_t(command)) == 0);
}

TEST_CASE("a changed router login fetches every table of the panel again") {
    SampleSession f;
    Device* router = f.device("gw-office");
    DeviceWindow* window = openDevice(f, "gw-office");
    auto* panel = static_cast<ZorvanixDevicePanel*>(window->getRouterTab());
    REQUIRE(panel);
    pumpFor(300);
    f.skipRequests();
    // The server changes the router's login and pushes the device.
    Message change;
    change.setU32("sys-cmd", 4);
    change.setU32("sys-type", f.typeNumber("Device"));
    change.setU32("sys-id", router->id);
    change.setString("user", "operator");
    RefPtr<RefCounted> pending = f.session->request(change, nullptr);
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
    DeviceWindow* window = openDevice(f, "gw-office");
    auto* panel = static_cast<ZorvanixDevicePanel*>(window->getRouterTab());
    REQUIRE(panel);
    auto* files = static_cast<ZorvanixFileList*>(panel->getList(5));
    AMirror* mirror = files->getMirror();
    auto add = [&](const char* name, uint32_t oid, uint32_t container, uint32_t type) {
        RefPtr<ZorvanixFile> file = new ZorvanixFile;
        file->name = name;
        file->deviceID = router->id;
        file->oid = oid;
        file->container = container;
        file->type = type;
        return addRouterObject(f, mirror, file.get());
    };
    uint32_t folder = add("flash", 0x301, BaseObject::noId, 5);
    uint32_t inside = add("backup.rsc", 0x302, 0x301, 2);
    uint32_t top = add("readme.txt", 0x303, BaseObject::noId, 0);
    clickTab(window->getForm()->getTabbedPane(), DeviceWindow::tabRouter);
    clickTab(panel->tabs(), 5);
    Table* rows = files->getTable()->getTable();
    REQUIRE(pumpUntil([&] {
        rows->reloadIfNeeded();
        return rows->findRow(inside) != nullptr;
    }));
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
    uint32_t id = addRouterObject(f, mirror, station.get());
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
