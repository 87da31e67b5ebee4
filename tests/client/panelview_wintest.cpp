// The panel view against the test server's panel store (panelserver.py),
// shared by two clients: the exact requests of the title-bar buttons and of
// a splitter drag, the tree both clients build from the pushes, a cell
// state stored by one client and loaded by the other without being sent
// back, a refused edit shown, locked panels, and elements or panels that
// point back at themselves.

#include "../common/sessionharness.h"

#include "base/enum.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/panelview.h"
#include "client/framework/panelwindow.h"
#include "client/session/clientsession.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/screenshot.h"
#include "gui/topwindow.h"
#include "gui/windowsettings.h"

#include <string>
#include <vector>

namespace {

// A content of the "Device" list that keeps one number as its state and,
// as some contents do, reports its state changed when it loads one.
class CountingContent : public PaneContent {
public:
    CountingContent(IWindow* parent, const string& title) : PaneContent(parent), title(title) {}

    void getTitle(string& out) override { out = title; }
    void loadState(const Message& state) override {
        ++loads;
        value = state.getU32("value", value);
        callState();
    }
    void saveState(Message& state) override { state.setU32("value", value); }
    void change(uint32_t next) {
        value = next;
        callState();
    }
    // What a list does when the user drags a row or opens it.
    void drag(BaseObject* object) { callDrag(object); }
    void open(BaseObject* object) { callOpen(object); }

    string title;
    uint32_t value = 0;
    int loads = 0;
};

RefPtr<IPaneContent> makeCounting(ClientSession*, IWindow* parent, ObjectList* list) {
    return new CountingContent(parent, list->getName());
}

const uint32_t deviceList = 5;

std::string elementJson(uint32_t id, uint32_t panel, bool split, uint32_t first, uint32_t second, uint32_t objId) {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"\", \"panelID\": " + std::to_string(panel) +
           ", \"split\": " + (split ? "true" : "false") + ", \"splitType\": 0, \"splitShare\": 50000" +
           ", \"firstID\": " + std::to_string(first) + ", \"secondID\": " + std::to_string(second) +
           ", \"objID\": " + std::to_string(objId) + "}";
}

const uint32_t panelViewNone = BaseObject::noId;

// Types: 3 "Panel", 4 "Panel Element", 5 "Device"; the login names panel 1.
std::string panelViewScenario(const std::string& panels, const std::string& elements, int connections,
                     const std::string& refuse = std::string()) {
    return "{\"plugins\": [\"sessionserver.py\", \"panelserver.py\"], \"connections\": " +
           std::to_string(connections) +
           ", \"onConnect\": [{\"panelStore\": {\"panelType\": 3, \"elementType\": 4, \"panels\": [" + panels +
           "], \"elements\": [" + elements + "]" + (refuse.empty() ? "" : ", \"refuse\": \"" + refuse + "\"") +
           "}}], \"handlers\": [" +
           loginHandlers("", ", [\"Panel\", 3], [\"Panel Element\", 4], [\"Device\", 5]") +
           ", {\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"panelPage\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 4}, \"actions\": [{\"panelPage\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2}, \"actions\": [{\"pages\": {\"objects\": []}}]},"
           "{\"match\": {\"sys-cmd\": 65539}, \"actions\": [{\"reply\": {\"panelID\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 2147483649, \"sys-type\": 4}, \"actions\": [{\"panelEdit\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2147483650, \"sys-type\": 4}, \"actions\": [{\"panelEdit\": {}}]},"
           "{\"match\": {\"sys-cmd\": 4, \"sys-type\": 4}, \"actions\": [{\"panelChange\": {}}]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {\"currentSeconds\": 1000}}]},"
           "{\"match\": {\"sys-cmd\": 0}, \"actions\": [{\"reply\": {}}]}"
           "]}";
}

std::string panelJson(uint32_t id, uint32_t top, bool locked = false, const char* admin = "") {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"Panel " + std::to_string(id) +
           "\", \"type\": \"Panel Element\", \"topElementID\": " + std::to_string(top) +
           ", \"titleBars\": true, \"locked\": " + (locked ? "true" : "false") + ", \"admin\": \"" + admin + "\"}";
}

// Panel 1 split side by side: the device list in cell 1, cell 2 empty.
std::string twoCells(int connections) {
    return panelViewScenario(panelJson(1, 3),
                             elementJson(3, 1, true, 1, 2, panelViewNone) + "," +
                                 elementJson(1, 1, false, panelViewNone, panelViewNone, deviceList) + "," +
                                 elementJson(2, 1, false, panelViewNone, panelViewNone, panelViewNone),
                             connections);
}

// One client: its session and a frame with the view of a panel.
struct PanelViewClient {
    PanelViewClient(LinkHarness& harness, uint16_t port, uint32_t panelId = 1) {
        registerTypesOnce();
        getContentTypeRegistry()->registerType("Device", &makeCounting, true);
        session = new ClientSession;
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = port;
        entry->password = "";
        session->connect(entry, [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }));
        AMirror* panels = getMirror<Panel>(session->registry());
        REQUIRE(panels);
        Panel* panel = static_cast<Panel*>(panels->find(panelId));
        REQUIRE(panel);
        frame = createTopWindow(nullptr, "panel", nullptr, 0, 0, true, Point(400, 300));
        view = new PanelView(session, frame->getWindow(), panel);
        view->setRefusalHook([this](const string& text) { refusals.push_back(text.c_str()); });
        frame->setCenter(view);
        frame->getWindow()->setRect(nullptr, Rect(40, 40, 440, 340), 0);
        frame->getWindow()->show(true);
        REQUIRE(harness.runUntil([&] { return !view->isLoading() && view->rootCell(); }));
    }
    ~PanelViewClient() {
        if (frame && frame->getWindow()) frame->getWindow()->destroy();
        view = nullptr;
        if (session) session->disconnect();
    }

    // The tree as "id(first,second)", leaves "id:objID" or "id:-", with
    // "*" after a leaf that shows a content.
    std::string tree() { return shape(view->rootCell()); }
    static std::string shape(PanelCell* cell) {
        if (!cell) return "?";
        std::string id = cell->elementId() == panelViewNone ? std::string("local") : std::to_string(cell->elementId());
        if (cell->isSplit()) {
            PanelSplit* split = static_cast<PanelSplit*>(cell);
            return id + "(" + shape(split->first()) + "," + shape(split->second()) + ")";
        }
        PanelLeaf* leaf = static_cast<PanelLeaf*>(cell);
        uint32_t objId = cell->element()->objID;
        return id + ":" + (objId == panelViewNone ? std::string("-") : std::to_string(objId)) +
               (leaf->content() ? "*" : "");
    }
    PanelLeaf* leaf(uint32_t elementId) {
        PanelCell* cell = view->rootCell() ? view->rootCell()->findById(elementId) : nullptr;
        return cell && !cell->isSplit() ? static_cast<PanelLeaf*>(cell) : nullptr;
    }
    // A click on the canvas at the point, as the mouse gives it.
    void click(const Point& point) {
        IWindow* canvas = view->canvasWindow();
        canvas->send(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        canvas->send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        canvas->send(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    void clickButton(uint32_t elementId, int button) {
        PanelLeaf* cell = leaf(elementId);
        REQUIRE(cell);
        REQUIRE((cell->titleBar().mask & (1u << button)) != 0);
        const Rect& square = cell->titleBar().buttons[button];
        click(Point(square.left + 6, square.top + 6));
    }

    RefPtr<ClientSession> session;
    RefPtr<TopWindow> frame;
    RefPtr<PanelView> view;
    std::vector<std::string> refusals;
};

}  // namespace

TEST_CASE("title-bar buttons send the layout edits; both clients follow the server's pushes") {
    LinkHarness harness;
    TestServerProcess server(
        panelViewScenario(panelJson(1, 1), elementJson(1, 1, false, panelViewNone, panelViewNone, deviceList), 2));
    PanelViewClient first(harness, server.port);
    PanelViewClient second(harness, server.port);
    CHECK(first.tree() == "1:5*");
    CHECK(second.tree() == "1:5*");
    // The root offers neither the spacer nor Close; its content leaves out
    // the split buttons by default.
    CHECK(first.leaf(1)->buttonMask() == 0x0F);

    // Insert Below: the cell stays first in a stacked split.
    first.clickButton(1, panelInsertBelow);
    REQUIRE(harness.runUntil([&] { return server.records("panelEdit").size() == 1; }));
    std::string edit = server.records("panelEdit")[0];
    CHECK(recordValue(edit, "conn") == "1");
    CHECK(recordValue(edit, "cmd") == "2147483649");
    CHECK(recordValue(edit, "panel") == "1");
    CHECK(recordValue(edit, "element") == "1");
    CHECK(recordValue(edit, "type") == "1");
    CHECK(recordValue(edit, "first") == "true");
    CHECK(recordValue(edit, "typeID") == "null");
    // The server made leaf 2 and split 3 around cell 1.
    REQUIRE(harness.runUntil([&] { return first.tree() == "3(1:5*,2:-)" && second.tree() == "3(1:5*,2:-)"; }));
    CHECK(!first.leaf(2)->content());

    // Insert On Left of the new empty cell: it becomes the second child.
    // An empty cell offers only the split buttons and Close.
    CHECK(first.leaf(2)->buttonMask() == 0xF0);
    second.clickButton(2, panelSplitHorizontally);
    REQUIRE(harness.runUntil([&] { return server.records("panelEdit").size() == 2; }));
    edit = server.records("panelEdit")[1];
    CHECK(recordValue(edit, "conn") == "2");
    CHECK(recordValue(edit, "element") == "2");
    CHECK(recordValue(edit, "type") == "0");
    CHECK(recordValue(edit, "first") == "true");
    REQUIRE(harness.runUntil(
        [&] { return first.tree() == "3(1:5*,5(2:-,4:-))" && second.tree() == "3(1:5*,5(2:-,4:-))"; }));

    // Close the first cell: its split goes and the sibling takes the root.
    first.clickButton(1, panelClose);
    REQUIRE(harness.runUntil([&] { return server.records("panelEdit").size() == 3; }));
    edit = server.records("panelEdit")[2];
    CHECK(recordValue(edit, "cmd") == "2147483650");
    CHECK(recordValue(edit, "element") == "1");
    CHECK(recordValue(edit, "type") == "0");
    CHECK(recordValue(edit, "first") == "false");
    REQUIRE(harness.runUntil([&] { return first.tree() == "5(2:-,4:-)" && second.tree() == "5(2:-,4:-)"; }));
    // Nothing but the edits went to the server: the views store no cell
    // for a push.
    CHECK(server.records("elementChange").empty());
}

TEST_CASE("a splitter drag stores the share; the other client takes it") {
    LinkHarness harness;
    TestServerProcess server(twoCells(2));
    PanelViewClient first(harness, server.port);
    PanelViewClient second(harness, server.port);
    REQUIRE(first.tree() == "3(1:5*,2:-)");
    IPaneContent* content = first.leaf(1)->content();
    PanelSplit* split = static_cast<PanelSplit*>(first.view->rootCell());
    Rect bar = split->geometry().splitter;
    Rect whole = split->rect();
    REQUIRE(bar.width() == 3);
    IWindow* canvas = first.view->canvasWindow();
    int y = whole.top + whole.height() / 2;
    canvas->send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.left + 1, y));
    // Past the left edge: 5 pixels stay.
    canvas->send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, y));
    CHECK(split->element()->splitShare == uint32_t(5 * 100000 / whole.width()));
    int target = whole.left + whole.width() / 4;
    canvas->send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(target, y));
    canvas->send(WM_LBUTTONUP, 0, MAKELPARAM(target, y));
    uint32_t share = uint32_t((target - whole.left) * 100000 / whole.width());
    CHECK(split->element()->splitShare == share);
    REQUIRE(harness.runUntil([&] { return server.records("elementChange").size() == 1; }));
    std::string change = server.records("elementChange")[0];
    CHECK(recordValue(change, "element") == "3");
    CHECK(recordValue(change, "splitShare") == std::to_string(share));
    REQUIRE(harness.runUntil([&] {
        PanelCell* root = second.view->rootCell();
        return root && root->element()->splitShare == share;
    }));
    PanelSplit* other = static_cast<PanelSplit*>(second.view->rootCell());
    CHECK(other->geometry().first.width() == int(int64_t(other->rect().width()) * share / 100000) - 1);
    harness.runFor(200);
    CHECK(server.records("elementChange").size() == 1);
    // The push of the same values back to the client that sent them
    // replaced no content.
    CHECK(first.leaf(1)->content() == content);
}

TEST_CASE("an object dropped on a cell is shown there and stored; the other client shows it too") {
    LinkHarness harness;
    TestServerProcess server(twoCells(2));
    PanelViewClient first(harness, server.port);
    PanelViewClient second(harness, server.port);
    REQUIRE(first.tree() == "3(1:5*,2:-)");
    BaseObject* devices = first.session->registry()->rootView()->get(deviceList);
    REQUIRE(devices);
    PanelLeaf* target = first.leaf(2);
    Rect area = target->rect();
    Point over((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    IWindow* canvas = first.view->canvasWindow();
    first.view->startDrag(devices);
    canvas->send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
    // The cell under the pointer shows the dragged object's name.
    CHECK(target->titleOverride() == "Device");
    CHECK(target->titleText() == "Device");
    canvas->send(WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
    CHECK(!first.view->isDraggingObject());
    CHECK(target->titleOverride().empty());
    CHECK(first.tree() == "3(1:5*,2:5*)");
    REQUIRE(harness.runUntil([&] { return server.records("elementChange").size() == 1; }));
    std::string change = server.records("elementChange")[0];
    CHECK(recordValue(change, "element") == "2");
    CHECK(recordValue(change, "objID") == "5");
    REQUIRE(harness.runUntil([&] { return second.tree() == "3(1:5*,2:5*)"; }));
    harness.runFor(200);
    CHECK(server.records("elementChange").size() == 1);

    // Dropped again where it is shown: the cell gets a fresh content.
    IPaneContent* before = first.leaf(1)->content();
    Rect shown = first.leaf(1)->rect();
    Point again((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    first.view->startDrag(devices);
    canvas->send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(again.x, again.y));
    canvas->send(WM_LBUTTONUP, 0, MAKELPARAM(again.x, again.y));
    CHECK(first.leaf(1)->content() != nullptr);
    CHECK(first.leaf(1)->content() != before);
    CHECK(first.tree() == "3(1:5*,2:5*)");
}

TEST_CASE("the login's panel takes its contents' drags and opens, also of contents made after a push") {
    LinkHarness harness;
    TestServerProcess server(twoCells(1));
    PanelViewClient client(harness, server.port);
    REQUIRE(client.tree() == "3(1:5*,2:-)");
    BaseObject* devices = client.session->registry()->rootView()->get(deviceList);
    REQUIRE(devices);
    auto listIn = [&](uint32_t element) {
        PanelLeaf* cell = client.leaf(element);
        REQUIRE(cell);
        REQUIRE(cell->content());
        return static_cast<CountingContent*>(cell->content());
    };
    // Before: a list's drag reaches nobody.
    listIn(1)->drag(devices);
    CHECK(!client.view->isDraggingObject());
    client.view->takeDragAndOpen();

    // A row dragged out of the list and released over the empty cell.
    listIn(1)->drag(devices);
    REQUIRE(client.view->isDraggingObject());
    Rect area = client.leaf(2)->rect();
    Point over((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    IWindow* canvas = client.view->canvasWindow();
    canvas->send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
    canvas->send(WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
    CHECK(client.tree() == "3(1:5*,2:5*)");
    REQUIRE(harness.runUntil([&] { return server.records("elementChange").size() == 1; }));
    CHECK(recordValue(server.records("elementChange")[0], "element") == "2");

    // Opened from the content the drop made ("single click open"): every
    // cell but the last closes, and the last shows the object again.
    listIn(2)->open(devices);
    REQUIRE(harness.runUntil([&] { return server.records("panelEdit").size() == 1; }));
    CHECK(recordValue(server.records("panelEdit")[0], "cmd") == "2147483650");
    CHECK(recordValue(server.records("panelEdit")[0], "element") == "1");
    REQUIRE(harness.runUntil([&] { return server.records("elementChange").size() == 2; }));
    CHECK(recordValue(server.records("elementChange")[1], "element") == "2");
    CHECK(recordValue(server.records("elementChange")[1], "objID") == "5");
    REQUIRE(harness.runUntil([&] { return client.tree() == "2:5*"; }));
}

TEST_CASE("a cell's state goes to the server once; the other client loads it without sending it back") {
    LinkHarness harness;
    TestServerProcess server(
        panelViewScenario(panelJson(1, 1), elementJson(1, 1, false, panelViewNone, panelViewNone, deviceList), 2));
    PanelViewClient first(harness, server.port);
    PanelViewClient second(harness, server.port);
    CountingContent* mine = static_cast<CountingContent*>(first.leaf(1)->content());
    CountingContent* theirs = static_cast<CountingContent*>(second.leaf(1)->content());
    REQUIRE(mine);
    REQUIRE(theirs);
    int loadsBefore = theirs->loads;
    mine->change(42);
    REQUIRE(harness.runUntil([&] { return theirs->value == 42; }));
    CHECK(theirs->loads == loadsBefore + 1);
    // The same content stays: only its state was loaded.
    CHECK(second.leaf(1)->content() == theirs);
    harness.runFor(300);
    std::vector<std::string> changes = server.records("elementChange");
    REQUIRE(changes.size() == 1);
    CHECK(recordValue(changes[0], "conn") == "1");
    CHECK(recordValue(changes[0], "objID") == "5");
    CHECK(recordValue(changes[0], "metaBytes") != "0");
}

TEST_CASE("an edit the server refuses is shown, and the tree stays") {
    LinkHarness harness;
    TestServerProcess server(panelViewScenario(panelJson(1, 1),
                                               elementJson(1, 1, false, panelViewNone, panelViewNone, deviceList), 1,
                                               "the panel is being edited"));
    PanelViewClient client(harness, server.port);
    client.clickButton(1, panelInsertLeft);
    REQUIRE(harness.runUntil([&] { return !client.refusals.empty(); }));
    CHECK(client.refusals[0] == "the panel is being edited");
    CHECK(client.tree() == "1:5*");
}

TEST_CASE("a locked panel or another admin's panel offers nothing but follows the server") {
    struct Case {
        const char* name;
        bool locked;
        const char* admin;
        uint32_t panelId;
        bool readOnly;
    };
    const Case cases[] = {
        {"the login's panel", false, "", 1, false},
        {"the login's panel, locked", true, "", 1, true},
        {"another panel with an admin", false, "boris", 2, true},
        {"another panel without one", false, "", 2, false},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        LinkHarness harness;
        std::string panel = panelJson(c.panelId, 1, c.locked, c.admin);
        if (c.panelId != 1) panel = panelJson(1, 7) + "," + panel;
        TestServerProcess server(
            panelViewScenario(panel, elementJson(1, c.panelId, false, panelViewNone, panelViewNone, deviceList), 1));
        PanelViewClient client(harness, server.port, c.panelId);
        CHECK(client.view->isReadOnly() == c.readOnly);
        PanelLeaf* leaf = client.leaf(1);
        REQUIRE(leaf);
        CHECK((leaf->buttonMask() == 0) == c.readOnly);
        client.view->editLayout(leaf, panelInsertAbove, panelViewNone);
        harness.runFor(200);
        CHECK(server.records("panelEdit").size() == (c.readOnly ? 0u : 1u));
    }
}

TEST_CASE("elements that loop and panels that hold each other make a finite tree") {
    LinkHarness harness;
    // Panel 1: split 1 whose first child is itself and whose second is a
    // leaf showing panel 2; panel 2's only cell shows panel 1 again.
    std::string panels = panelJson(1, 1) + "," + panelJson(2, 10);
    std::string elements = elementJson(1, 1, true, 1, 2, panelViewNone) + "," +
                           elementJson(2, 1, false, panelViewNone, panelViewNone, 2) + "," +
                           elementJson(10, 2, false, panelViewNone, panelViewNone, 1);
    TestServerProcess server(panelViewScenario(panels, elements, 1));
    PanelViewClient client(harness, server.port);
    CHECK(client.tree() == "1(local:-,2:2*)");
    PanelView* nested = static_cast<PanelView*>(client.leaf(2)->content());
    REQUIRE(harness.runUntil([&] { return !nested->isLoading() && nested->rootCell(); }));
    // Panel 1 inside panel 2 inside panel 1 is refused: the cell is empty.
    CHECK(PanelViewClient::shape(nested->rootCell()) == "10:1");
    // A panel is never shown in itself.
    AMirror* mirror = getMirror<Panel>(client.session->registry());
    CHECK(client.view->createContentFor(mirror->find(1)) == nullptr);
}

TEST_CASE("an object opens in one window of its own, brought to the front when opened again") {
    LinkHarness harness;
    // Panel 101: an id that no entry of the root list (ids are type
    // numbers) has, since those are looked at first.
    TestServerProcess server(panelViewScenario(panelJson(1, 1) + "," + panelJson(101, 20),
                                      elementJson(1, 1, false, panelViewNone, panelViewNone, deviceList) + "," +
                                          elementJson(20, 101, false, panelViewNone, panelViewNone, panelViewNone),
                                      1));
    PanelViewClient client(harness, server.port);
    RefPtr<WindowSettings> windows = createWindowSettings();
    unsigned before = openPanelWindowCount();
    // The "Device" entry of the root list, and a panel from the contents.
    IPaneContent* devices = openPanelWindow(client.session, windows, nullptr, deviceList);
    REQUIRE(devices);
    string title;
    devices->getTitle(title);
    CHECK(title == "Device");
    CHECK(openPanelWindow(client.session, windows, nullptr, deviceList) == devices);
    IPaneContent* panel = openPanelWindow(client.session, windows, nullptr, 101);
    REQUIRE(panel);
    panel->getTitle(title);
    CHECK(title == "Panel 101");
    CHECK(openPanelWindowCount() == before + 2);
    CHECK(openPanelWindow(client.session, windows, nullptr, 4711) == nullptr);
    windows->closeAll();
    CHECK(openPanelWindowCount() == before);
}

namespace {

// The main window's local layout in a shown frame of 500 x 400.
struct MainLayoutFrame {
    RefPtr<TopWindow> frame;
    RefPtr<PanelView> view;
    MainLayoutFrame() {
        registerTypesOnce();
        getContentTypeRegistry()->registerType("Device", &makeCounting, true);
        frame = createTopWindow(nullptr, "main", nullptr, 0, 0, true, Point(500, 400));
        view = PanelView::createMainLayout(nullptr, frame->getWindow());
        frame->setCenter(view);
        frame->getWindow()->setRect(nullptr, Rect(30, 30, 530, 430), 0);
        frame->getWindow()->show(true);
    }
};

}  // namespace

TEST_CASE("the main window's local layout: three cells, contents put in place, edits applied at once") {
    MainLayoutFrame layout;
    RefPtr<TopWindow> frame = layout.frame;
    RefPtr<PanelView> view = layout.view;
    CHECK(view->isLocalLayout());
    CHECK(!view->isLoading());
    CHECK(!view->isReadOnly());
    CHECK(PanelViewClient::shape(view->rootCell()) == "local(local(local:-,local:-),local:-)");
    PanelSplit* root = static_cast<PanelSplit*>(view->rootCell());
    CHECK(root->element()->splitShare == 20000);
    CHECK(root->geometry().first.width() == int(int64_t(root->rect().width()) * 20000 / 100000) - 1);
    CHECK(static_cast<PanelSplit*>(root->first())->element()->splitShare == 70000);

    RefPtr<ObjectList> devices = new ObjectList;
    devices->id = deviceList;
    devices->name = "Devices";
    devices->type = "Device";
    RefPtr<IPaneContent> contents = view->createContentFor(devices);
    RefPtr<IPaneContent> main = view->createContentFor(devices);
    REQUIRE(contents);
    REQUIRE(main);
    view->setContentsCell(contents);
    view->setMainCell(main);
    CHECK(PanelViewClient::shape(view->rootCell()) == "local(local(local:-*,local:-),local:-*)");
    // Without title bars a content fills its cell.
    PanelLeaf* mainLeaf = static_cast<PanelLeaf*>(root->second());
    CHECK(mainLeaf->titleBarHeight() == 0);
    Rect shown = contentWindow(main)->getRect();
    CHECK(shown.left == mainLeaf->rect().left);
    CHECK(shown.top == mainLeaf->rect().top);
    CHECK(shown.width() == mainLeaf->rect().width());
    CHECK(shown.height() == mainLeaf->rect().height());

    RefPtr<IPaneContent> aside = view->createContentFor(devices);
    view->showAside(aside);
    PanelCell* asideCell = static_cast<PanelSplit*>(root->first())->second();
    view->showAside(aside);
    CHECK(static_cast<PanelSplit*>(root->first())->second() == asideCell);
    view->showAside(nullptr);
    CHECK(PanelViewClient::shape(view->rootCell()) == "local(local(local:-*,local:-),local:-*)");

    // Insert On Left of the main cell: a new empty cell first, the main
    // cell second; closing the new cell puts the main cell back.
    view->editLayout(mainLeaf, panelInsertLeft, panelViewNone);
    CHECK(PanelViewClient::shape(view->rootCell()) == "local(local(local:-*,local:-),local(local:-,local:-*))");
    PanelSplit* inserted = static_cast<PanelSplit*>(root->second());
    CHECK(inserted->element()->splitType == 0);
    view->editLayout(static_cast<PanelLeaf*>(inserted->first()), panelClose, panelViewNone);
    CHECK(PanelViewClient::shape(view->rootCell()) == "local(local(local:-*,local:-),local:-*)");
    CHECK(root->second() == mainLeaf);
    frame->getWindow()->destroy();
}

TEST_CASE("the main window's local layout: a cell that shows nothing gives its room to the content beside it") {
    MainLayoutFrame layout;
    RefPtr<TopWindow> frame = layout.frame;
    RefPtr<PanelView> view = layout.view;
    RefPtr<ObjectList> devices = new ObjectList;
    devices->id = deviceList;
    devices->name = "Devices";
    devices->type = "Device";
    RefPtr<IPaneContent> main = view->createContentFor(devices);
    REQUIRE(main);
    view->setMainCell(main);
    Rect whole = view->canvasWindow()->getClientRect();
    PanelSplit* root = static_cast<PanelSplit*>(view->rootCell());
    // The main cell alone: the whole canvas, no splitter.
    CHECK(root->second()->rect() == whole);
    CHECK(root->geometry().splitter.isEmpty());
    // An aside: the column back at its share, the aside the whole column.
    RefPtr<IPaneContent> aside = view->createContentFor(devices);
    view->showAside(aside);
    CHECK(view->asideContent() == aside.get());
    CHECK(root->geometry().first.width() == int(int64_t(whole.width()) * 20000 / 100000) - 1);
    PanelSplit* side = static_cast<PanelSplit*>(root->first());
    CHECK(side->second()->rect() == root->geometry().first);
    Rect shown = contentWindow(aside)->getRect();
    CHECK(shown.height() == root->geometry().first.height());
    // Contents above it: the column's own share again.
    RefPtr<IPaneContent> contents = view->createContentFor(devices);
    view->setContentsCell(contents);
    CHECK(side->geometry().first.height() == int(int64_t(whole.height()) * 70000 / 100000) - 1);
    // Without the aside the contents take the column.
    view->showAside(nullptr);
    CHECK(view->asideContent() == nullptr);
    CHECK(side->first()->rect() == root->geometry().first);
    frame->getWindow()->destroy();
}

TEST_CASE("a panel's cells as drawn: title bars with their buttons, a content and an empty cell") {
    LinkHarness harness;
    TestServerProcess server(twoCells(1));
    PanelViewClient client(harness, server.port);
    REQUIRE(client.tree() == "3(1:5*,2:-)");
    IWindow* canvas = client.view->canvasWindow();
    // The pointer beside the window, wherever it was placed, so that no title is lit.
    RECT frame;
    GetWindowRect(GetAncestor(canvas->getHandle(), GA_ROOT), &frame);
    SetCursorPos(frame.left > 30 ? frame.left - 20 : frame.right + 20,
                 frame.top > 30 ? frame.top - 20 : frame.bottom + 20);
    harness.runFor(100);
    // Whatever input an earlier test left queued has been handled; the canvas
    // now hears the pointer is below the titles, and is drawn at once.
    SendMessageW(canvas->getHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 200));
    canvas->invalidate(false);
    canvas->update();
    CHECK_SCREENSHOT(canvas, "panel-cells");
}
