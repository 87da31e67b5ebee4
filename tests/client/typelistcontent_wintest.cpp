// The standard list window as the content of a panel cell, against the
// test server's panel store shared by two clients: the cell of the
// "Device" list shows the server's devices, the "Service" cell its (empty)
// list, and a column hidden by one client is stored with the cell and shown
// hidden by the other.

#include "../common/sessionharness.h"

#include "client/framework/contenttyperegistry.h"
#include "client/framework/objecttable.h"
#include "client/framework/panelview.h"
#include "client/framework/typelistwindow.h"
#include "client/session/clientsession.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/table.h"
#include "gui/topwindow.h"

#include <string>
#include <vector>

namespace {

const uint32_t typeListNone = BaseObject::noId;
const uint32_t typeListDeviceList = 5;
const uint32_t serviceList = 6;

std::string typeListElementJson(uint32_t id, bool split, uint32_t first, uint32_t second, uint32_t objId) {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"\", \"panelID\": 1, \"split\": " +
           (split ? "true" : "false") + ", \"splitType\": 0, \"splitShare\": 50000, \"firstID\": " +
           std::to_string(first) + ", \"secondID\": " + std::to_string(second) + ", \"objID\": " +
           std::to_string(objId) + "}";
}

// Panel 1: a split (element 3) of the device list (1) over the service
// list (2). Types: 3 "Panel", 4 "Panel Element", 5 "Device", 6 "Service".
std::string typeListScenario() {
    std::string elements = typeListElementJson(3, true, 1, 2, typeListNone) + ", " +
                           typeListElementJson(1, false, typeListNone, typeListNone, typeListDeviceList) + ", " +
                           typeListElementJson(2, false, typeListNone, typeListNone, serviceList);
    return "{\"plugins\": [\"sessionserver.py\", \"panelserver.py\"], \"connections\": 2, \"onConnect\": "
           "[{\"panelStore\": {\"panelType\": 3, \"elementType\": 4, \"panels\": [{\"sys-id\": 1, \"sys-name\": "
           "\"Panel 1\", \"type\": \"Panel Element\", \"topElementID\": 3, \"titleBars\": true, \"locked\": false, "
           "\"admin\": \"\"}], \"elements\": [" +
           elements + "]}}], \"handlers\": [" +
           loginHandlers("", ", [\"Panel\", 3], [\"Panel Element\", 4], [\"Device\", 5], [\"Service\", 6]") +
           ", {\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"panelPage\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 4}, \"actions\": [{\"panelPage\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 5}, \"actions\": [{\"pages\": {\"objects\": ["
           "{\"sys-id\": 21, \"sys-name\": \"gateway\"}, {\"sys-id\": 22, \"sys-name\": \"printer\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2}, \"actions\": [{\"pages\": {\"objects\": []}}]},"
           "{\"match\": {\"sys-cmd\": 65539}, \"actions\": [{\"reply\": {\"panelID\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 4, \"sys-type\": 4}, \"actions\": [{\"panelChange\": {}}]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {\"currentSeconds\": 1000}}]},"
           "{\"match\": {\"sys-cmd\": 0}, \"actions\": [{\"reply\": {}}]}"
           "]}";
}

// One client with the device mirror loaded and the view of panel 1.
struct TypeListClient {
    TypeListClient(LinkHarness& harness, uint16_t port) {
        registerTypesOnce();
        // Other tests of this program put their own content under "Device".
        getContentTypeRegistry()->registerType("Device", &createTypeListContent, true);
        session = new ClientSession;
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = port;
        entry->password = "";
        session->connect(entry, [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }));
        AMirror* devices = getMirror<Device>(session->registry());
        REQUIRE(devices);
        REQUIRE(harness.runUntil([&] { return devices->size() == 2; }));
        AMirror* panels = getMirror<Panel>(session->registry());
        REQUIRE(panels);
        Panel* panel = static_cast<Panel*>(panels->find(1));
        REQUIRE(panel);
        frame = createTopWindow(nullptr, "panel", nullptr, 0, 0, true, Point(600, 400));
        view = new PanelView(session, frame->getWindow(), panel);
        frame->setCenter(view);
        frame->getWindow()->setRect(nullptr, Rect(40, 40, 640, 440), 0);
        frame->getWindow()->show(true);
        REQUIRE(harness.runUntil([&] { return !view->isLoading() && view->rootCell(); }));
    }
    ~TypeListClient() {
        if (frame && frame->getWindow()) frame->getWindow()->destroy();
        view = nullptr;
        if (session) session->disconnect();
    }

    PanelLeaf* leaf(uint32_t elementId) {
        PanelCell* cell = view->rootCell() ? view->rootCell()->findById(elementId) : nullptr;
        return cell && !cell->isSplit() ? static_cast<PanelLeaf*>(cell) : nullptr;
    }
    // The device list of cell 1 (the registered factory made it).
    TypeListWindow* deviceContent() {
        PanelLeaf* cell = leaf(1);
        return cell ? static_cast<TypeListWindow*>(cell->content()) : nullptr;
    }

    RefPtr<ClientSession> session;
    RefPtr<TopWindow> frame;
    RefPtr<PanelView> view;
};

}  // namespace

TEST_CASE("a panel cell shows the list of its type; a column hidden by one client is stored and the other hides it") {
    LinkHarness harness;
    TestServerProcess server(typeListScenario());
    TypeListClient first(harness, server.port);
    TypeListClient second(harness, server.port);

    TypeListWindow* mine = first.deviceContent();
    TypeListWindow* theirs = second.deviceContent();
    REQUIRE(mine);
    REQUIRE(theirs);
    // The service list comes from the same registration, empty here.
    REQUIRE(first.leaf(2));
    TypeListWindow* services = static_cast<TypeListWindow*>(first.leaf(2)->content());
    REQUIRE(services);
    string serviceTitle;
    services->getTitle(serviceTitle);
    CHECK(serviceTitle == string("Service"));
    services->getTable()->getTable()->reloadIfNeeded();
    CHECK(services->getTable()->getTable()->getRowCount() == 0);

    string title;
    mine->getTitle(title);
    CHECK(title == string("Device"));
    CHECK(contentWindow(mine) == mine->getBody()->getWindow());
    Table* rows = mine->getTable()->getTable();
    rows->reloadIfNeeded();
    CHECK(rows->getRowCount() == 2);

    // Column 1 is the name; hiding it changes the list's state, which the
    // cell sends to the server once and the other client loads.
    REQUIRE(mine->getTable()->isColumnVisible(1));
    mine->getTable()->setColumnVisible(1, false);
    REQUIRE(harness.runUntil([&] { return !theirs->getTable()->isColumnVisible(1); }));
    // The other client kept its content and only loaded the state.
    CHECK(second.deviceContent() == theirs);
    harness.runFor(300);
    std::vector<std::string> changes = server.records("elementChange");
    REQUIRE(changes.size() == 1);
    CHECK(recordValue(changes[0], "conn") == "1");
    CHECK(recordValue(changes[0], "objID") == "5");
}
