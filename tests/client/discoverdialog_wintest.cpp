// Device discovery on the test server, by real input: the dialog prefilled
// from the server's configuration, once per map, the exact discover
// command it sends; the editor's bar of the map's running scans and the
// layout started once when the discovery's scan ends (not on other scans'
// changes).

#include "mapeditorfixture.h"

#include "client/maps/layoutdialog.h"
#include "client/views/discoverdialog.h"
#include "client/views/mapviews.h"
#include "gui/statusbar.h"

#include <doctest/doctest.h>

#include <algorithm>

using namespace editortest;

namespace {

const uint32_t mapType = 8, elementType = 9, discoverType = 22;
// 192.168.1.17 / 255.255.255.0 and 10.9.0.1 / 255.255.0.0 in network order.
const uint32_t firstAddress = 0x1101A8C0u, firstMask = 0x00FFFFFFu;
const uint32_t secondAddress = 0x0100090Au, secondMask = 0x0000FFFFu;
const uint32_t otherMap = 501, otherJob = 960;

// The office with a server configuration of two networks and its
// discovery defaults; a job of another map.
std::string officeWithConfiguration(bool firstConnection) {
    std::string network = officeNetwork();
    std::string objects = R"("objects": {)";
    std::string config = R"("Server Configuration": [{"sys-id": 950, "sys-name": "Server Configuration",
        "firstConnection": )" + std::string(firstConnection ? "true" : "false") + R"(,
        "localAddrs": {"u32s": [)" + std::to_string(firstAddress) + ", " + std::to_string(firstMask) + ", " +
                         std::to_string(secondAddress) + ", " + std::to_string(secondMask) + R"(]},
        "discoverHops": 4, "discoverMode": 1, "discoverSimultaneous": 20, "discoverLinks": true}],
      "Discover Info": [{"sys-id": 960, "sys-name": "", "netMapID": 501, "scanning": false}],
      )";
    network.insert(network.find(objects) + objects.size(), config);
    return network;
}

std::string hexU32(uint32_t value) {
    char text[9];
    snprintf(text, sizeof text, "%02x%02x%02x%02x", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF,
             value >> 24);
    return text;
}

DiscoverDialog* openFromToolbar(EditorServer& server) {
    server.clickItem(NetworkMapEditor::itemDiscover);
    REQUIRE(pumpUntil([&] { return server.editor->lastOpened() != nullptr; }));
    GuiTestSession::settleWindows();
    return static_cast<DiscoverDialog*>(server.editor->lastOpened());
}

void discoverDialogClickButton(ButtonBar* buttons, int item) {
    Rect rect = buttons->getItemRect(item);
    clickAt(buttons->getWindow()->clientToScreen(Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2)));
    parkMouse();
}

template <class Dialog>
IWindow* windowOf(Dialog* dialog) {
    return queryInterface<IWindow>(dialog);
}

// A scan of the map as the server pushes it.
void pushScan(EditorServer& server, uint32_t code, uint32_t id, uint32_t mapId, bool scanning, const char* text,
              uint32_t progress) {
    Message reply = server.command(code, "Discover Info", id, [&](Message& fields) {
        fields.setU32("netMapID", mapId);
        fields.setBool("scanning", scanning);
        fields.setString("scanString", text);
        fields.setU32("scanProgress", progress);
    });
    REQUIRE_FALSE(reply.hasError());
}

std::vector<uint32_t> elementChanges(const std::vector<Applied>& sent) {
    std::vector<uint32_t> ids;
    for (const Applied& one : sent)
        if (one.cmd == 4 && one.type == elementType)
            ids.push_back(one.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TEST_CASE(
    "Discover dialog: prefilled from the configuration, once per map; Discover sends the map's discover command") {
    MapViewsRegistration views;
    EditorServer office(officeWithConfiguration(false));
    DiscoverDialog* dialog = openFromToolbar(office);
    REQUIRE(dialog);
    RefPtr<DiscoverDialog> held(dialog);
    IWindow* window = windowOf(dialog);
    REQUIRE(window);
    CHECK(window->getTrimmedText() == "Device Discovery");
    // Only the first network in normal mode, as its whole range.
    CHECK(dialog->request()->scanNetworks == vector<uint32_t>{0x0001A8C0u, 0xFF01A8C0u});
    CHECK(dialog->request()->hops == 4);
    CHECK_FALSE(dialog->layoutAfter());
    CHECK_SCREENSHOT(window, "discoverdialog-general");

    // Asked again: the same window in front.
    office.clickItem(NetworkMapEditor::itemDiscover);
    pumpFor(300);
    CHECK(office.editor->lastOpened() == dialog);
    CHECK(GetForegroundWindow() == window->getHandle());

    discoverDialogClickButton(dialog->buttonBar(), 1);
    REQUIRE(pumpUntil([&] { return office.records("discover") == 1; }, 10000));
    std::string sent = office.server.records("discover")[0];
    CAPTURE(sent);
    CHECK(numberAfter(sent, "cmd") == 0x80000001u);
    CHECK(numberAfter(sent, "type") == mapType);
    CHECK(numberAfter(sent, "id") == officeMap);
    CHECK(sent.find("\"scanNetworks\":\"" + hexU32(0x0001A8C0u) + hexU32(0xFF01A8C0u)) != std::string::npos);
    CHECK(sent.find("\"hops\":\"" + hexU32(4) + "\"") != std::string::npos);
    CHECK(sent.find("\"mode\":\"" + hexU32(1) + "\"") != std::string::npos);
    CHECK(sent.find("\"maxSimultaneous\":\"" + hexU32(20) + "\"") != std::string::npos);
    CHECK(pumpUntil([&] { return windowOf(dialog) == nullptr; }));
}

TEST_CASE("Discover dialog: a range that does not parse keeps the window open and sends nothing") {
    MapViewsRegistration views;
    EditorServer office(officeWithConfiguration(false));
    DiscoverDialog* dialog = openFromToolbar(office);
    REQUIRE(dialog);
    RefPtr<DiscoverDialog> held(dialog);
    // The first field of "Scan Networks" has the focus.
    pressKey(VK_END);
    typeText(u"x");
    pressKey(VK_RETURN);
    pumpFor(300);
    // The error's message box goes with Enter.
    pressKey(VK_RETURN);
    pumpFor(500);
    CHECK(office.records("discover") == 0);
    CHECK(windowOf(dialog) != nullptr);
}

TEST_CASE("Discovery: the first connection proposes its networks; the scans show in the editor's bar and the "
          "layout starts once when this scan ends") {
    MapViewsRegistration views;
    EditorServer office(officeWithConfiguration(true));
    // The first connection opened the dialog by itself.
    REQUIRE(pumpUntil([&] { return office.editor->lastOpened() != nullptr; }));
    DiscoverDialog* dialog = static_cast<DiscoverDialog*>(office.editor->lastOpened());
    RefPtr<DiscoverDialog> held(dialog);
    CHECK(dialog->request()->scanNetworks ==
          vector<uint32_t>{0x0001A8C0u, 0xFF01A8C0u, 0x0000090Au, 0xFFFF090Au});
    CHECK(dialog->request()->hops == 3);
    CHECK(dialog->layoutAfter());
    GuiTestSession::settleWindows();
    discoverDialogClickButton(dialog->buttonBar(), 1);
    REQUIRE(pumpUntil([&] { return office.records("discover") == 1; }, 10000));
    REQUIRE(pumpUntil([&] { return windowOf(dialog) == nullptr; }));

    // The map reports its scans.
    Message reply =
        office.command(4, "Network Map", officeMap, [](Message& fields) { fields.setBool("reportScanning", true); });
    REQUIRE_FALSE(reply.hasError());
    // Another map's scans changing before this one began (twice: the second
    // change once started the layout): no bar, no layout.
    pushScan(office, 4, otherJob, otherMap, false, "elsewhere", 100);
    pushScan(office, 4, otherJob, otherMap, true, "elsewhere", 20);
    pushScan(office, 4, otherJob, otherMap, false, "elsewhere", 100);
    CHECK(office.editor->discoveryBar() == nullptr);
    CHECK(office.editor->lastOpened() == dialog);

    pushScan(office, 3, 0, officeMap, true, "192.168.1.0/24", 10);
    REQUIRE(office.editor->discoveryBar());
    pushScan(office, 3, 0, officeMap, true, "10.9.0.0/16", 40);
    StatusBar* bar = office.editor->discoveryBar();
    REQUIRE(bar);
    CHECK(bar->getFieldIds().size() == 4);
    CHECK_SCREENSHOT(bar->getWindow(), "discovery-scans");
    CHECK(office.editor->lastOpened() == dialog);

    // The scans end: the bar goes, the layout of the whole map starts.
    std::vector<uint32_t> jobs;
    for (BaseObject* info = getMirror<DiscoverInfo>(office.session->registry())->next(nullptr); info;
         info = getMirror<DiscoverInfo>(office.session->registry())->next(info))
        if (static_cast<DiscoverInfo*>(info)->netMapID == officeMap)
            jobs.push_back(info->id);
    REQUIRE(jobs.size() == 2);
    pushScan(office, 4, jobs[0], officeMap, false, "192.168.1.0/24", 100);
    CHECK(office.editor->discoveryBar() != nullptr);
    CHECK(office.editor->lastOpened() == dialog);
    pushScan(office, 4, jobs[1], officeMap, false, "10.9.0.0/16", 100);
    CHECK(office.editor->discoveryBar() == nullptr);
    REQUIRE(pumpUntil([&] { return office.editor->lastOpened() != dialog; }));
    REQUIRE(pumpUntil([&] { return office.records("batchClose") == 1; }, 20000));
    pumpFor(200);
    CHECK(elementChanges(office.applied()) ==
          std::vector<uint32_t>{routerNode, switchNode, serverNode, printerNode, staticNode});

    // Later changes of the map's jobs start no second layout.
    pushScan(office, 4, jobs[0], officeMap, false, "192.168.1.0/24", 100);
    pumpFor(300);
    CHECK(office.records("batchClose") == 1);
}

TEST_CASE("Discovery: the map says that the discovery was sent, that its scan runs and that it finished") {
    MapViewsRegistration views;
    EditorServer office(officeWithConfiguration(false));
    Message quiet =
        office.command(4, "Network Map", officeMap, [](Message& fields) { fields.setBool("reportScanning", false); });
    REQUIRE_FALSE(quiet.hasError());
    CHECK(office.editor->discoveryNoticeText().empty());
    DiscoverDialog* dialog = openFromToolbar(office);
    REQUIRE(dialog);
    RefPtr<DiscoverDialog> held(dialog);
    discoverDialogClickButton(dialog->buttonBar(), 1);
    REQUIRE(pumpUntil([&] { return windowOf(dialog) == nullptr; }));
    NetMapDrawer* map = office.editor->drawer();
    REQUIRE(map);
    // The map does not report its scans: its corner says it all.
    CHECK(map->activityNote() == "Discovery sent to the server; waiting for its scan to start");
    pushScan(office, 3, 0, officeMap, true, "192.168.1.0/24", 10);
    REQUIRE(pumpUntil([&] { return map->activityNote() == "Discovery running: 192.168.1.0/24 (10%)"; }));
    CHECK(office.editor->discoveryBar() == nullptr);
    uint32_t job = BaseObject::noId;
    for (BaseObject* info = getMirror<DiscoverInfo>(office.session->registry())->next(nullptr); info;
         info = getMirror<DiscoverInfo>(office.session->registry())->next(info))
        if (static_cast<DiscoverInfo*>(info)->netMapID == officeMap)
            job = info->id;
    REQUIRE(job != BaseObject::noId);
    pushScan(office, 4, job, officeMap, false, "192.168.1.0/24", 100);
    REQUIRE(pumpUntil([&] { return map->activityNote() == "Discovery finished: 0 new devices on the map"; }));
    CHECK(office.editor->discoveryNoticeText() == map->activityNote());

    // With the bar of the running scans, the bar tells of them; the end
    // is told in the corner again.
    Message reply =
        office.command(4, "Network Map", officeMap, [](Message& fields) { fields.setBool("reportScanning", true); });
    REQUIRE_FALSE(reply.hasError());
    office.clickItem(NetworkMapEditor::itemDiscover);
    REQUIRE(pumpUntil([&] { return office.editor->lastOpened() != dialog; }));
    GuiTestSession::settleWindows();
    DiscoverDialog* again = static_cast<DiscoverDialog*>(office.editor->lastOpened());
    RefPtr<DiscoverDialog> heldAgain(again);
    discoverDialogClickButton(again->buttonBar(), 1);
    REQUIRE(pumpUntil([&] { return windowOf(again) == nullptr; }));
    CHECK(map->activityNote() == "Discovery sent to the server; waiting for its scan to start");
    pushScan(office, 4, job, officeMap, true, "192.168.1.0/24", 50);
    REQUIRE(pumpUntil([&] { return office.editor->discoveryBar() != nullptr; }));
    CHECK(map->activityNote().empty());
    pushScan(office, 4, job, officeMap, false, "192.168.1.0/24", 100);
    REQUIRE(pumpUntil([&] { return map->activityNote() == "Discovery finished: 0 new devices on the map"; }));
}
