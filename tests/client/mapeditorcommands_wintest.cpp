// The map editor's commands and gestures against the test server, by real
// input: the exact requests each one sends (Remove, Copy, Paste, Lock,
// drags, alignments, a new dependency, the context menu's device entries)
// and what the server then holds; refusals put the map back as the server
// has it; Find and the keyboard; exports read back by real readers.

#include "mapeditorfixture.h"

// windef.h's "near" would take the helpers' name.
#undef near
#include "drawingfixtures.h"

#include "base/functionlistener.h"
#include "client/framework/clipboard.h"
#include "client/framework/exportformat.h"
#include "client/framework/findbar.h"
#include "client/maps/dependencyview.h"
#include "client/maps/linkview.h"
#include "client/tools/toolservices.h"
#include "client/tools/torchwindow.h"
#include "common/config.h"
#include "common/routertypes.h"
#include "common/templatecontext.h"
#include "common/templatesubject.h"
#include "gui/buttonbar.h"
#include "gui/combobox.h"
#include "gui/displaytext.h"
#include "gui/fieldview.h"
#include "gui/tooltip.h"
#include "gui/windowsettings.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

using namespace editortest;
using namespace drawingtest;

namespace {

const uint32_t mapEditorElementType = 9;
const uint32_t mapEditorDeviceType = 5;
const uint32_t mapEditorMapType = 8;

// A point (view pixels) where the view, and nothing above it, is hit.
Point pointOn(NetMapDrawer* drawer, MapElementView* view) {
    view->prepare();
    Rect bounds = view->getBounds();
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x)
            if (drawer->hitTest(Point(x, y)) == view && drawer->hitTest(Point(x + 1, y)) == view &&
                drawer->hitTest(Point(x, y + 1)) == view)
                return Point(x, y);
    FAIL("no point hits the view");
    return Point();
}

// A drag with keys held (Shift for a constrained line).
void dragWithKeys(const Point& from, const Point& to, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers)
        inputs.push_back(keyInput(modifier, false));
    sendInputs(inputs);
    dragMouse(from, to, 5);
    inputs.clear();
    for (auto modifier = modifiers.end(); modifier != modifiers.begin();)
        inputs.push_back(keyInput(*--modifier, true));
    sendInputs(inputs);
}

// A drag as a hand makes it: the press, then the pointer in steps of
// `step` pixels, each taken by the loop `pause` ms before the next, and the
// release where the last step ended.
void mapEditorSlowDrag(const Point& from, const Point& to, int step, uint32_t pause) {
    mouseAt(from);
    mouseAt(from, MOUSEEVENTF_LEFTDOWN);
    pumpFor(pause);
    int length = int(std::lround(std::hypot(double(to.x - from.x), double(to.y - from.y))));
    int steps = std::max(1, (length + step - 1) / step);
    for (int at = 1; at <= steps; ++at) {
        mouseAt(Point(from.x + (to.x - from.x) * at / steps, from.y + (to.y - from.y) * at / steps));
        pumpFor(pause);
    }
    mouseAt(to, MOUSEEVENTF_LEFTUP);
}

// Chooses an entry of a drop-down list with the keyboard: the list
// opened, the keys, Enter.
void chooseInList(IWindow* box, std::vector<WORD> keys) {
    box->setFocus();
    pressKey(VK_DOWN, {VK_MENU});
    for (WORD key : keys)
        pressKey(key);
    pressKey(VK_RETURN);
}

// The message box of the title that is open now, or null.
HWND findBox(const wchar_t* title) {
    return FindWindowW(nullptr, title);
}

// Waits for the box and presses its Ok as a person does.
void closeBox(const wchar_t* title) {
    HWND box = nullptr;
    REQUIRE(pumpUntil([&] { return (box = findBox(title)) != nullptr; }, 5000));
    SetForegroundWindow(box);
    GuiTestSession::settleWindows();
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return findBox(title) == nullptr; }, 5000));
}

// The services of the later layers, recorded: upgrades and traffic
// monitors asked for.
class RecordingServices : public MapEditorServices {
public:
    bool offers(Service service) override { return service == upgrade || service == trafficMonitor; }
    void upgradeDevice(ClientSession*, Device* device, uint32_t verID, bool force) override {
        upgrades.push_back({device->id, verID, force});
    }
    struct Upgrade {
        uint32_t device;
        // The verID.
        uint32_t version;
        bool force;
    };
    std::vector<Upgrade> upgrades;
};

}  // namespace

TEST_CASE("Remove: nodes and links as removals of their elements, asked first as the server's configuration says; "
          "two arrows into one device as one change") {
    EditorServer office(officeNetwork());
    NetMapDrawer* drawer = office.drawer;
    office.clickView(office.node(printerNode)->getPosition());
    office.clickView(pointOn(drawer, drawer->findLink(switchServerLink)), {VK_CONTROL});
    REQUIRE(drawer->viewState().getSelection().size() == 2);
    pressKey(VK_DELETE);
    // The configuration asks removals to be confirmed: a box over the
    // editor, Yes (Enter) removes.
    auto question = [] { return FindWindowW(nullptr, L"Confirm More Than One Network Map Element Remove"); };
    REQUIRE(pumpUntil([&] { return question() && IsWindowVisible(question()); }));
    CHECK(office.applied().empty());
    pressKey(VK_RETURN);
    REQUIRE(office.waitApplied(2));
    std::vector<Applied> sent = office.applied();
    REQUIRE(sent.size() == 2);
    CHECK((sent[0].cmd == 5 && sent[0].type == mapEditorElementType && sent[0].id == printerNode));
    CHECK((sent[1].cmd == 5 && sent[1].type == mapEditorElementType && sent[1].id == switchServerLink));
    CHECK(office.records("batchClose") == 1);
    CHECK(office.node(printerNode) == nullptr);
    CHECK(drawer->viewState().getSelection().empty());

    // The dependency layer, chosen in its list: the server depends on the
    // router and on the switch; both arrows into it go in one change.
    chooseInList(office.editor->layerChoice()->getWindow(), {VK_DOWN});
    REQUIRE(drawer->getLayer() == MapLayer::dependencies);
    DependencyView* fromRouter = nullptr;
    DependencyView* fromSwitch = nullptr;
    for (const RefPtr<DependencyView>& arrow : drawer->dependencyViews()) {
        if (arrow->to->getElement()->id != serverNode)
            continue;
        (arrow->from->getElement()->id == routerNode ? fromRouter : fromSwitch) = arrow;
    }
    REQUIRE(fromRouter);
    REQUIRE(fromSwitch);
    // Ctrl adds to a selection of a node; a lone arrow takes no company, so
    // the arrows join the server's node, which then leaves.
    Point server = office.node(serverNode)->getPosition();
    office.clickView(server);
    office.clickView(pointOn(drawer, fromRouter), {VK_CONTROL});
    office.clickView(pointOn(drawer, fromSwitch), {VK_CONTROL});
    office.clickView(server, {VK_CONTROL});
    REQUIRE(drawer->viewState().getSelection().size() == 2);
    CHECK(drawer->viewState().isSelected(fromRouter));
    CHECK(drawer->viewState().isSelected(fromSwitch));
    pressKey(VK_DELETE);
    REQUIRE(office.waitApplied(3));
    sent = office.applied();
    REQUIRE(sent.size() == 3);
    CHECK((sent[2].cmd == 4 && sent[2].type == mapEditorDeviceType && sent[2].id == serverDevice));
    CHECK(sent[2].fields.find("parentIDs") != std::string::npos);
    CHECK(office.device(serverDevice)->parentIDs.empty());
    // The switch keeps its own parent.
    CHECK(office.device(switchDevice)->parentIDs == vector<uint32_t>({routerDevice}));
    for (const RefPtr<DependencyView>& arrow : drawer->dependencyViews())
        CHECK(arrow->to->getElement()->id != serverNode);
}

TEST_CASE("Copy sends no removal and puts the elements on the clipboard; Paste adds them back") {
    EditorServer office(officeNetwork());
    NetMapDrawer* drawer = office.drawer;
    getClipboard()->setText("not objects");
    REQUIRE(pumpUntil([&] { return !office.editor->isPasteAllowed(); }));
    CHECK_FALSE(office.editor->toolbar()->isItemEnabled(NetworkMapEditor::itemPaste));
    office.clickView(office.node(routerNode)->getPosition());
    office.clickView(office.node(switchNode)->getPosition(), {VK_CONTROL});
    // "C" alone copies: no modifier is needed.
    pressKey('C');
    REQUIRE(pumpUntil([&] { return getClipboardTypeWatcher()->getTypeName() == "NetworkMapElement"; }, 10000));
    std::string copied = getClipboard()->getText().c_str();
    CHECK(copied.find("<NetworkMapElement") != std::string::npos);
    size_t elements = 0;
    for (size_t at = copied.find("<NetworkMapElement"); at != std::string::npos;
         at = copied.find("<NetworkMapElement", at + 1))
        ++elements;
    CHECK(elements == 2);
    // Nothing reached the server as a command: no removal, no change.
    CHECK(office.applied().empty());
    CHECK(office.records("batchClose") == 1);
    CHECK(office.server.records("batchClose")[0].find("\"copy\":true") != std::string::npos);
    CHECK(office.node(routerNode));
    CHECK(office.node(switchNode));
    // Paste follows the clipboard; "V" adds the two elements as copies.
    REQUIRE(pumpUntil([&] { return office.editor->isPasteAllowed(); }));
    CHECK(office.editor->toolbar()->isItemEnabled(NetworkMapEditor::itemPaste));
    size_t nodes = drawer->nodeViews().size();
    pressKey('V');
    REQUIRE(office.waitApplied(2));
    std::vector<Applied> sent = office.applied();
    CHECK((sent[0].cmd == 3 && sent[0].type == mapEditorElementType));
    CHECK((sent[1].cmd == 3 && sent[1].type == mapEditorElementType));
    CHECK(office.server.records("batchClose").back().find("\"paste\":true") != std::string::npos);
    CHECK(drawer->nodeViews().size() == nodes + 2);
}

TEST_CASE("Lock sends the map changed each time; a locked map neither drags nor aligns") {
    EditorServer office(officeNetwork());
    NetworkMapEditor* editor = office.editor;
    office.clickItem(NetworkMapEditor::itemLock);
    REQUIRE(office.waitApplied(1));
    std::vector<Applied> sent = office.applied();
    CHECK((sent[0].cmd == 4 && sent[0].type == mapEditorMapType && sent[0].id == officeMap));
    CHECK(office.drawer->mirrors().getMap()->locked);
    CHECK(editor->isLocked());
    CHECK(editor->toolbar()->isItemDown(NetworkMapEditor::itemLock));

    // A drag of a node: it stays, nothing is sent.
    Point router = office.node(routerNode)->getPosition();
    dragMouse(office.screenOf(router), office.screenOf(Point(router.x + 80, router.y + 60)));
    pumpFor(300);
    CHECK(office.node(routerNode)->getPosition() == router);
    // Nor does an alignment move anything.
    office.clickView(office.node(switchNode)->getPosition(), {VK_CONTROL});
    REQUIRE(office.drawer->viewState().getSelection().size() == 2);
    office.clickItem(NetworkMapEditor::modeAlignInLine);
    CHECK(editor->mode() == NetworkMapEditor::modeAlignInLine);
    dragMouse(office.screenOf(Point(60, 330)), office.screenOf(Point(300, 330)));
    pumpFor(300);
    CHECK(office.node(routerNode)->getPosition() == router);
    CHECK(office.applied().size() == 1);
    CHECK(editor->mode() == NetworkMapEditor::modeSelect);

    // Pressed again: a second change, unlocked.
    office.clickItem(NetworkMapEditor::itemLock);
    REQUIRE(office.waitApplied(2));
    sent = office.applied();
    CHECK((sent[1].cmd == 4 && sent[1].type == mapEditorMapType && sent[1].id == officeMap));
    CHECK_FALSE(office.drawer->mirrors().getMap()->locked);
    CHECK_FALSE(editor->toolbar()->isItemDown(NetworkMapEditor::itemLock));
}

TEST_CASE("a drag sends the new places of the whole selection at once; the server gets exact positions") {
    EditorServer office(officeNetwork());
    office.clickView(office.node(routerNode)->getPosition());
    office.clickView(office.node(printerNode)->getPosition(), {VK_CONTROL});
    Point router = office.node(routerNode)->getPosition();
    dragMouse(office.screenOf(router), office.screenOf(Point(router.x + 60, router.y + 30)), 6);
    REQUIRE(office.waitApplied(2));
    std::vector<Applied> sent = office.applied();
    REQUIRE(sent.size() == 2);
    std::vector<uint32_t> ids = {sent[0].id, sent[1].id};
    std::sort(ids.begin(), ids.end());
    CHECK(ids == std::vector<uint32_t>({routerNode, printerNode}));
    CHECK(sent[0].cmd == 4);
    CHECK(office.records("batchClose") == 1);
    CHECK(office.element(routerNode)->itemX == 160);
    CHECK(office.element(routerNode)->itemY == 110);
    CHECK(office.element(printerNode)->itemX == 160);
    CHECK(office.element(printerNode)->itemY == 270);
    CHECK(office.node(routerNode)->getPosition() == Point(160, 110));
    CHECK_FALSE(office.drawer->viewState().hasLocalPositions());
    // Dragging the only selected link moves nothing.
    Point onLink = pointOn(office.drawer, office.drawer->findLink(switchServerLink));
    office.clickView(onLink);
    dragMouse(office.screenOf(onLink), office.screenOf(Point(onLink.x + 40, onLink.y)));
    pumpFor(300);
    CHECK(office.applied().size() == 2);
}

TEST_CASE("a drag the server refuses puts the nodes back where the server has them") {
    EditorServer office(officeNetwork(R"(, "refuse": ["Network Map Element"])"));
    Point router = office.node(routerNode)->getPosition();
    dragMouse(office.screenOf(router), office.screenOf(Point(router.x + 50, router.y + 40)));
    closeBox(L"Error");
    CHECK(office.applied().empty());
    CHECK(office.element(routerNode)->itemX == 100);
    CHECK(office.node(routerNode)->getPosition() == router);
    CHECK_FALSE(office.drawer->viewState().hasLocalPositions());
    CHECK(office.drawer->hitTest(router) == office.node(routerNode));
}

TEST_CASE("alignment: a line with Shift, one node at the press point, and the full circle of an arc") {
    EditorServer office(officeNetwork());
    NetworkMapEditor* editor = office.editor;
    // Three nodes, in the order the line takes them.
    office.clickView(office.node(printerNode)->getPosition());
    office.clickView(office.node(switchNode)->getPosition(), {VK_CONTROL});
    office.clickView(office.node(routerNode)->getPosition(), {VK_CONTROL});
    office.clickItem(NetworkMapEditor::modeAlignInLine);
    dragWithKeys(office.screenOf(Point(60, 330)), office.screenOf(Point(260, 340)), {VK_SHIFT});
    REQUIRE(office.waitApplied(3));
    struct Place {
        uint32_t element;
        uint32_t x;
        uint32_t y;
    } line[] = {{printerNode, 60, 330}, {switchNode, 160, 330}, {routerNode, 260, 330}};
    for (const Place& place : line) {
        CAPTURE(place.element);
        CHECK(office.element(place.element)->itemX == place.x);
        CHECK(office.element(place.element)->itemY == place.y);
    }
    CHECK(editor->mode() == NetworkMapEditor::modeSelect);
    CHECK(editor->toolbar()->isItemDown(NetworkMapEditor::modeSelect));

    // One node stays at the press point wherever the pointer goes.
    office.clickView(office.node(serverNode)->getPosition());
    office.clickItem(NetworkMapEditor::modeAlignInLine);
    dragMouse(office.screenOf(Point(420, 60)), office.screenOf(Point(560, 300)));
    REQUIRE(office.waitApplied(4));
    CHECK(office.element(serverNode)->itemX == 420);
    CHECK(office.element(serverNode)->itemY == 60);

    // The arc: a click without moving (p1 = p2), then a drag to p3: the
    // full circle whose diameter runs from p1 to p3.
    office.clickView(office.node(printerNode)->getPosition());
    office.clickView(office.node(switchNode)->getPosition(), {VK_CONTROL});
    office.clickView(office.node(routerNode)->getPosition(), {VK_CONTROL});
    office.clickView(office.node(serverNode)->getPosition(), {VK_CONTROL});
    office.clickItem(NetworkMapEditor::modeAlignInArc);
    clickAt(office.screenOf(Point(100, 200)));
    CHECK(editor->mode() == NetworkMapEditor::modeAlignInArc);
    dragMouse(office.screenOf(Point(300, 250)), office.screenOf(Point(300, 200)));
    REQUIRE(office.waitApplied(8));
    uint32_t order[] = {printerNode, switchNode, routerNode, serverNode};
    Point expected[] = {Point(100, 200), Point(200, 100), Point(300, 200), Point(200, 300)};
    for (int at = 0; at < 4; ++at) {
        CAPTURE(at);
        CHECK(std::abs(int(office.element(order[at])->itemX) - expected[at].x) <= 1);
        CHECK(std::abs(int(office.element(order[at])->itemY) - expected[at].y) <= 1);
    }
    CHECK(editor->mode() == NetworkMapEditor::modeSelect);
}

TEST_CASE("alignment of nodes chosen by a band: their places run evenly from the press to the release, the links "
          "taking none; the selection stays for the next") {
    EditorServer office(officeNetwork(), Point(900, 600));
    NetworkMapEditor* editor = office.editor;
    // A band round the four nodes takes the two links between them too.
    dragMouse(office.screenOf(Point(40, 30)), office.screenOf(Point(380, 300)));
    REQUIRE(office.drawer->viewState().getSelection().size() == 6);
    uint32_t nodes[] = {routerNode, switchNode, serverNode, printerNode};
    // Where the four nodes are now, by x then y.
    auto placesNow = [&] {
        std::vector<Point> places;
        for (uint32_t node : nodes)
            places.push_back(Point(int(office.element(node)->itemX), int(office.element(node)->itemY)));
        std::sort(places.begin(), places.end(),
                  [](const Point& a, const Point& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return places;
    };
    auto near = [](const Point& a, const Point& b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; };
    // Lines drawn by a slow hand, the pointer taken step by step, and drawn
    // again with the selection the first left.
    struct Drag {
        Point from;
        Point to;
        int step;
        uint32_t pause;
    } drags[] = {{Point(60, 400), Point(660, 400), 30, 60}, {Point(100, 60), Point(700, 360), 60, 150}};
    size_t sent = 0;
    for (const Drag& drag : drags) {
        CAPTURE(drag.step);
        REQUIRE(office.drawer->viewState().getSelection().size() == 6);
        office.clickItem(NetworkMapEditor::modeAlignInLine);
        REQUIRE(editor->mode() == NetworkMapEditor::modeAlignInLine);
        mapEditorSlowDrag(office.screenOf(drag.from), office.screenOf(drag.to), drag.step, drag.pause);
        sent += 4;
        REQUIRE(office.waitApplied(sent));
        std::vector<Point> places = placesNow();
        for (int at = 0; at < 4; ++at) {
            CAPTURE(at);
            Point wanted(drag.from.x + (drag.to.x - drag.from.x) * at / 3,
                         drag.from.y + (drag.to.y - drag.from.y) * at / 3);
            CAPTURE(places[at].x);
            CAPTURE(places[at].y);
            CHECK(near(places[at], wanted));
        }
        CHECK(editor->mode() == NetworkMapEditor::modeSelect);
    }

    // The arc alike: the chord from A to B, bent through C; the nodes at
    // its ends and two between, a quarter of a circle apart.
    Point a(150, 300), b(550, 300), c(350, 100);
    office.clickItem(NetworkMapEditor::modeAlignInArc);
    CHECK(office.drawer->hintNote().empty());
    mapEditorSlowDrag(office.screenOf(a), office.screenOf(b), 40, 60);
    REQUIRE(editor->mode() == NetworkMapEditor::modeAlignInArc);
    // Nothing is sent yet: the map says that a second drag sets the arc.
    CHECK(office.applied().size() == sent);
    CHECK(office.drawer->hintNote() == "Align In Arc: drag again to bend the line into an arc; the places are sent then");
    parkMouse();
    CHECK_SCREENSHOT(office.canvas(), "mapeditor-arc-hint");
    mapEditorSlowDrag(office.screenOf(b), office.screenOf(c), 40, 60);
    sent += 4;
    REQUIRE(office.waitApplied(sent));
    CHECK(office.drawer->hintNote().empty());
    std::vector<Point> places = placesNow();
    CHECK(near(places[0], a));
    CHECK(near(places[3], b));
    // The circle through A, B and C has its centre at (350, 300), radius 200:
    // the places between lie on it, 60 degrees apart from the ends.
    for (int at = 1; at < 3; ++at) {
        CAPTURE(at);
        CHECK(std::abs(std::hypot(places[at].x - 350, places[at].y - 300) - 200) <= 2);
        CHECK(std::abs(places[at].x - (at == 1 ? 250 : 450)) <= 2);
    }
    CHECK(office.drawer->viewState().getSelection().size() == 6);
}

TEST_CASE("Align In Arc chosen again after its chord was left for another mode begins with a new chord") {
    EditorServer office(officeNetwork());
    NetworkMapEditor* editor = office.editor;
    office.clickView(office.node(printerNode)->getPosition());
    office.clickView(office.node(switchNode)->getPosition(), {VK_CONTROL});
    office.clickItem(NetworkMapEditor::modeAlignInArc);
    clickAt(office.screenOf(Point(100, 200)));
    REQUIRE(editor->mode() == NetworkMapEditor::modeAlignInArc);
    office.clickItem(NetworkMapEditor::modeSelect);
    REQUIRE(editor->mode() == NetworkMapEditor::modeSelect);

    // Leaving the chord takes its hint away.
    CHECK(office.drawer->hintNote().empty());
    // The press draws a chord, not the bend of the one left behind.
    office.clickItem(NetworkMapEditor::modeAlignInArc);
    clickAt(office.screenOf(Point(300, 200)));
    CHECK(editor->mode() == NetworkMapEditor::modeAlignInArc);
    CHECK_FALSE(office.drawer->hintNote().empty());
    // A right click drops the chord, and the hint with it.
    clickAt(office.screenOf(Point(320, 220)), MouseButton::right);
    REQUIRE(pumpUntil([&] { return editor->mode() == NetworkMapEditor::modeSelect; }));
    CHECK(office.drawer->hintNote().empty());
}

TEST_CASE("Add Dependency: sent with the device as the server has it; no self-dependency, no cycle") {
    EditorServer office(officeNetwork());
    NetworkMapEditor* editor = office.editor;
    chooseInList(editor->layerChoice()->getWindow(), {VK_DOWN});
    REQUIRE(office.drawer->getLayer() == MapLayer::dependencies);
    // The context menu on empty map: its last entry is "Add Dependency".
    auto startAdding = [&] {
        RefPtr<MenuTyping> keys = typeInMenu({VK_UP, VK_RETURN}, 200);
        clickAt(office.screenOf(Point(560, 330)), MouseButton::right);
        REQUIRE(pumpUntil([&] { return editor->mode() == NetworkMapEditor::modeAddDependency; }, 5000));
    };
    startAdding();
    // The switch gets renamed on the server while the line is drawn; the
    // change sent carries the new name.
    Point printer = office.node(printerNode)->getPosition();
    Point target = office.node(switchNode)->getPosition();
    mouseAt(office.screenOf(printer), MOUSEEVENTF_LEFTDOWN);
    mouseAt(office.screenOf(Point((printer.x + target.x) / 2, (printer.y + target.y) / 2)));
    office.command(4, "Device", switchDevice, [](Message& fields) { fields.setString("sys-name", "core switch"); });
    mouseAt(office.screenOf(target));
    CHECK(office.drawer->viewState().addLinkTarget() == office.node(switchNode));
    mouseAt(office.screenOf(target), MOUSEEVENTF_LEFTUP);
    REQUIRE(office.waitApplied(2));
    std::vector<Applied> sent = office.applied();
    CHECK((sent[1].cmd == 4 && sent[1].type == mapEditorDeviceType && sent[1].id == switchDevice));
    CHECK(office.device(switchDevice)->parentIDs == vector<uint32_t>({routerDevice, printerDevice}));
    CHECK(office.device(switchDevice)->name == "core switch");
    CHECK(editor->mode() == NetworkMapEditor::modeSelect);

    // The router depending on the server would close a cycle: refused.
    startAdding();
    dragMouse(office.screenOfNode(serverNode), office.screenOfNode(routerNode));
    closeBox(L"Add Dependency");
    CHECK(office.applied().size() == 2);
    // A line back to its own node adds nothing.
    startAdding();
    Point router = office.node(routerNode)->getPosition();
    dragMouse(office.screenOf(router), office.screenOf(Point(router.x + 3, router.y + 2)));
    pumpFor(300);
    CHECK(office.applied().size() == 2);
    CHECK(editor->mode() == NetworkMapEditor::modeSelect);
}

TEST_CASE("the context menu tells a tool from a version of the same id, and Upgrade from Force Upgrade") {
    EditorServer office(officeNetwork(), Point(640, 480), true);
    RefPtr<RecordingServices> services = new RecordingServices;
    setMapEditorServices(services);
    RecordingActions* actions = office.windows->actions;
    // Settings, Appearance, Tools, Reprobe, Ack, Unack, Upgrade, Force
    // Upgrade, Notes, Remove, Select Adjacent.
    auto choose = [&](std::vector<WORD> keys) {
        RefPtr<MenuTyping> typing = typeInMenu(keys, 300);
        clickAt(office.screenOfNode(routerNode), MouseButton::right);
        pumpFor(800);
        parkMouse();
    };
    choose({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN});
    REQUIRE(pumpUntil([&] { return !actions->tools.empty(); }));
    CHECK(actions->tools == std::vector<uint32_t>({900}));
    CHECK(actions->devices == std::vector<uint32_t>({routerDevice}));
    CHECK(services->upgrades.empty());
    choose({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN});
    REQUIRE(pumpUntil([&] { return services->upgrades.size() == 1; }));
    // Versions 900 and 901 carry the verIDs 7 and 8.
    CHECK(services->upgrades[0].version == 7);
    CHECK_FALSE(services->upgrades[0].force);
    choose({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
    REQUIRE(pumpUntil([&] { return services->upgrades.size() == 2; }));
    CHECK(services->upgrades[1].version == 8);
    CHECK(services->upgrades[1].force);
    CHECK(actions->tools.size() == 1);
    // Reprobe, Ack and Unack: each its own device command reaches the
    // server.
    const struct {
        int downs;
        const char* command;
    } commands[] = {{4, "\"cmd\":2147483651"}, {5, "\"cmd\":2147483652"}, {6, "\"cmd\":2147483653"}};
    size_t sent = 0;
    for (const auto& command : commands) {
        CAPTURE(command.command);
        std::vector<WORD> keys(size_t(command.downs), WORD(VK_DOWN));
        keys.push_back(VK_RETURN);
        choose(keys);
        REQUIRE(pumpUntil([&] { return office.records("deviceCommand") == sent + 1; }));
        CHECK(office.server.records("deviceCommand")[sent].find(command.command) != std::string::npos);
        ++sent;
    }
    CHECK(actions->tools.size() == 1);
    CHECK(services->upgrades.size() == 2);
    // Notes: the router's own notes window.
    WindowSettings* windows = office.session->windowSettings();
    CHECK(windows->findOwner("notes", int(routerDevice)) == nullptr);
    std::vector<WORD> toNotes(9, WORD(VK_DOWN));
    toNotes.push_back(VK_RETURN);
    choose(toNotes);
    REQUIRE(pumpUntil([&] { return windows->findOwner("notes", int(routerDevice)) != nullptr; }, 5000));
    windows->closeAll();
}

TEST_CASE("the Add menu and the context menu on an empty spot offer the same kinds, each as its service allows") {
    EditorServer office(officeNetwork(), Point(640, 480), true);
    RefPtr<RecordingServices> services = new RecordingServices;
    setMapEditorServices(services);
    auto texts = [](const RefPtr<MenuTyping>& typing) {
        std::vector<std::string> shown;
        for (const MenuTyping::Entry& entry : typing->entries())
            shown.push_back(entry.text + (entry.enabled ? "" : " (off)"));
        return shown;
    };
    // Only Static asks for no service; these services add nothing.
    RefPtr<MenuTyping> onMap = typeInMenu({VK_ESCAPE}, 300);
    clickAt(office.screenOf(Point(540, 320)), MouseButton::right);
    REQUIRE(pumpUntil([&] { return onMap->typed(); }, 5000));
    CHECK(texts(onMap) == std::vector<std::string>({"Add Device (off)", "Add Network (off)", "Add Submap (off)",
                                                    "Add Static", "Add Link (off)"}));
    pumpFor(300);
    RefPtr<MenuTyping> onButton = typeInMenu({VK_ESCAPE}, 300);
    clickItem(office.editor->toolbar(), NetworkMapEditor::itemAdd);
    REQUIRE(pumpUntil([&] { return onButton->typed(); }, 5000));
    CHECK(texts(onButton) ==
          std::vector<std::string>({"Device (off)", "Network (off)", "Submap (off)", "Static", "Link (off)"}));
    parkMouse();
}

TEST_CASE("a link the router masters: \"Torch\" waits for the tools, then opens the traffic monitor of its interface") {
    // Router to printer over the router's interface 3; the server runs torches.
    EditorServer office(
        officeNetwork(R"(, "torch": {"id": 31})",
                      R"(, {"sys-id": 712, "sys-name": "", "mapID": 500, "type": 1, "linkFrom": 700, "linkTo": 703,
                           "linkID": 950})",
                      R"(, "Link": [{"sys-id": 950, "sys-name": "uplink", "masteringType": 2, "masterDevice": 600,
                                   "masterInterface": 3, "netMapID": 500, "netMapElementID": 712}])"),
        Point(640, 480), true);
    LinkView* uplink = office.drawer->findLink(712);
    REQUIRE(uplink);
    REQUIRE(uplink->link);
    Point onLink = office.screenOf(pointOn(office.drawer, uplink));
    WindowSettings* windows = office.session->windowSettings();
    auto openMenu = [&](std::vector<WORD> keys) {
        RefPtr<MenuTyping> typing = typeInMenu(keys, 300);
        clickAt(onLink, MouseButton::right);
        REQUIRE(pumpUntil([&] { return typing->typed(); }, 5000));
        pumpFor(300);
        parkMouse();
        return typing;
    };

    // Nothing offers the traffic monitor yet: the entry is there, disabled.
    RefPtr<MenuTyping> before = openMenu({VK_ESCAPE});
    REQUIRE(before->entry("Torch"));
    CHECK_FALSE(before->entry("Torch")->enabled);
    CHECK(windows->findOwner("torch", int(routerDevice)) == nullptr);

    // The tools stack their services on those before, which keep theirs.
    RefPtr<RecordingServices> earlier = new RecordingServices;
    setMapEditorServices(earlier);
    registerToolServices();
    registerToolServices();
    CHECK(mapEditorOffers(MapEditorServices::upgrade));
    CHECK(mapEditorOffers(MapEditorServices::trafficMonitor));
    // Settings, Appearance, Notes, Remove, Torch: Up reaches Torch only
    // while it is enabled (else Remove, which the server would record).
    RefPtr<MenuTyping> after = openMenu({VK_UP, VK_RETURN});
    REQUIRE(after->entry("Torch"));
    CHECK(after->entry("Torch")->enabled);
    REQUIRE(pumpUntil([&] { return windows->findOwner("torch", int(routerDevice)) != nullptr; }, 5000));
    TorchWindow* torch = static_cast<TorchWindow*>(windows->findOwner("torch", int(routerDevice)));
    CHECK(torch->getRequest()->dev == routerDevice);
    CHECK(torch->getRequest()->iface == 3);
    // Opened on an interface, the torch starts at once on that interface.
    REQUIRE(pumpUntil([&] { return office.records("torchStart") == 1; }, 5000));
    std::string start = office.server.records("torchStart")[0];
    CAPTURE(start);
    CHECK(start.find("\"dev\":600,") != std::string::npos);
    CHECK(start.find("\"iface\":3,") != std::string::npos);
    REQUIRE(pumpUntil([&] { return torch->isRunning() && torch->getRequest()->id == 31; }, 5000));
    CHECK(office.applied().empty());
    torch->stop();
    REQUIRE(pumpUntil([&] { return office.records("torchStop") == 1; }, 5000));
    torch->getFrame()->getWindow()->destroy();
    unregisterToolServices();
    CHECK(getMapEditorServices() == earlier.get());
}

TEST_CASE("the keyboard reaches every command: elements by Tab, Find, the menu key") {
    EditorServer office(officeNetwork());
    NetworkMapEditor* editor = office.editor;
    NetMapDrawer* drawer = office.drawer;
    office.clickView(Point(560, 330));
    // Tab walks the nodes by id, then the links; Shift+Tab walks back.
    uint32_t order[] = {routerNode, switchNode, serverNode, printerNode, staticNode, routerSwitchLink};
    for (uint32_t element : order) {
        pressKey(VK_TAB);
        REQUIRE(drawer->viewState().getSelection().size() == 1);
        CHECK(drawer->viewState().getSelection()[0]->getElement()->id == element);
    }
    pressKey(VK_TAB, {VK_SHIFT});
    CHECK(drawer->viewState().getSelection()[0]->getElement()->id == staticNode);
    // Past the last element Tab leaves the map for the next control.
    // (Clicks on empty map, each somewhere else: two at one place in a
    // short while are a double click.)
    office.clickView(Point(540, 320));
    CHECK(drawer->viewState().getSelection().empty());
    pressKey(VK_TAB, {VK_SHIFT});
    CHECK(drawer->viewState().getSelection()[0]->getElement()->id == switchServerLink);
    pressKey(VK_TAB);
    CHECK_FALSE(office.canvas()->hasFocus());
    // Enter opens what the selection stands for: the router's device.
    office.clickView(Point(520, 300));
    pressKey(VK_TAB);
    REQUIRE(drawer->viewState().getSelection()[0]->getElement()->id == routerNode);
    size_t open = office.session->windowSettings()->windowCount();
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return office.session->windowSettings()->windowCount() == open + 1; }, 5000));
    office.session->windowSettings()->closeAll();
    SetForegroundWindow(office.frame->getWindow()->getHandle());
    office.clickView(Point(560, 330));

    // F opens the find bar; what is typed finds labels, then tooltips.
    pressKey('F');
    FindBar* finder = editor->findBar();
    REQUIRE(finder);
    typeText(u"ER");
    // Next walks the matches (router, server, printer), and past the last
    // one wraps to the first, as a list's find does.
    for (uint32_t match : {routerNode, serverNode, printerNode, routerNode}) {
        CAPTURE(match);
        pressKey(VK_RETURN);
        CHECK(finder->getState()->status == FindStatus::none);
        REQUIRE(drawer->viewState().getSelection().size() == 1);
        CHECK(drawer->viewState().getSelection()[0]->getElement()->id == match);
    }
    // One match is found again and again.
    finder->getState()->what = "PRINT";
    for (int again = 0; again < 2; ++again) {
        editor->find(*finder->getState());
        CHECK(finder->getState()->status == FindStatus::none);
        CHECK(drawer->viewState().getSelection()[0]->getElement()->id == printerNode);
    }
    finder->getState()->findInLabels = false;
    finder->getState()->findInTooltips = false;
    RefPtr<FindState> state = finder->getState();
    editor->find(*state);
    CHECK(state->status == FindStatus::notFound);
    state->findInTooltips = true;
    state->what = "Static Wiring";
    editor->find(*state);
    CHECK(drawer->viewState().getSelection()[0]->getElement()->id == staticNode);
    pressKey(VK_ESCAPE);
    CHECK(editor->findBar() == nullptr);

    // The menu key opens the selection's context menu (a device: its last
    // entries Remove and Select Adjacent); Remove removes.
    office.clickView(Point(500, 280));
    for (int step = 0; step < 4; ++step)
        pressKey(VK_TAB);
    REQUIRE(drawer->viewState().getSelection()[0]->getElement()->id == printerNode);
    RefPtr<MenuTyping> keys = typeInMenu({VK_UP, VK_UP, VK_RETURN}, 200);
    pressKey(VK_APPS);
    auto question = [] { return FindWindowW(nullptr, L"Confirm Network Map Element Remove"); };
    REQUIRE(pumpUntil([&] { return question() && IsWindowVisible(question()); }));
    pressKey(VK_RETURN);
    REQUIRE(office.waitApplied(1));
    std::vector<Applied> sent = office.applied();
    CHECK((sent[0].cmd == 5 && sent[0].type == mapEditorElementType && sent[0].id == printerNode));
}

TEST_CASE("element tooltips: the configuration's templates for devices, the static text, a dependency's") {
    EditorServer office(officeNetwork());
    NetworkMapEditor* editor = office.editor;
    NetMapDrawer* drawer = office.drawer;
    CHECK(editor->tooltipText(office.node(staticNode)) == "Static Wiring closet");
    Config* config = drawer->mirrors().config();
    CHECK(editor->tooltipText(office.node(routerNode)) ==
          drawer->templates()->devicesWithType()->substitute(config->mapDeviceTooltip,
                                                             TemplateSubject(office.device(routerDevice))));
    // A link without a bound interface has none.
    CHECK(editor->tooltipText(drawer->findLink(routerSwitchLink)).empty());
    drawer->setLayer(MapLayer::dependencies);
    for (const RefPtr<DependencyView>& arrow : drawer->dependencyViews())
        if (arrow->to->getElement()->id == switchNode)
            CHECK(editor->tooltipText(arrow) == isolatedName("switch") + " depends on " + isolatedName("router"));
    drawer->setLayer(MapLayer::links);
    // Resting on the static element shows its popup; outside the map none.
    moveMouse(office.screenOfNode(staticNode));
    REQUIRE(pumpUntil([] { return getShownTooltip() != nullptr; }, 5000));
    parkMouse();
    CHECK(editor->createTooltipAt(Point(5000, 5000)) == nullptr);
}

TEST_CASE("exports of the whole map open in real readers; a map 65535 units wide at 400 % fails clearly") {
    EditorServer office(officeNetwork());
    NetworkMapEditor* editor = office.editor;
    NetMapDrawer* drawer = office.drawer;
    // Scrolled: the export is still the whole map from its origin.
    drawer->viewState().setZoom(200, Point());
    office.editor->scrollTo(Point(100, 100), false);
    Point extent = drawer->getExtent();
    for (int format : {exportBmp, exportJpeg, exportPng}) {
        CAPTURE(format);
        string path = scratchPath("map-export." + std::string(format == exportBmp    ? "bmp"
                                                              : format == exportJpeg ? "jpg"
                                                                                     : "png"));
        REQUIRE(editor->exportMap(format, path));
        GdkPixbuf* image = gdk_pixbuf_new_from_file(hostName(path).c_str(), nullptr);
        REQUIRE(image);
        CHECK(gdk_pixbuf_get_width(image) == extent.x);
        CHECK(gdk_pixbuf_get_height(image) == extent.y);
        // The router's node (green: up) where it lies on the map.
        Point router = office.node(routerNode)->getPosition();
        CHECK(pixbufPixel(image, router.x - 20, router.y) != 0xFFFFFFu);
        g_object_unref(image);
    }
    CHECK(drawer->viewState().getScroll() != Point());
    string pdf = scratchPath("map-export.pdf");
    REQUIRE(editor->exportMap(exportPdf, pdf));
    CHECK(pdfPages(runTool("pdfinfo '" + hostName(pdf) + "'")) == 1);
    CHECK(runTool("pdftotext '" + hostName(pdf) + "' -").find("printer") != std::string::npos);
    string svg = scratchPath("map-export.svg");
    REQUIRE(editor->exportMap(exportSvg, svg));
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(hostName(svg).c_str(), &error);
    REQUIRE(handle);
    g_object_unref(handle);
    string ps = scratchPath("map-export.ps");
    REQUIRE(editor->exportMap(exportPs, ps));
    int status = -1;
    runTool("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + hostName(ps) + "'", &status);
    CHECK(status == 0);

    // An element at the map's far corner at 400 %: 262,140 pixels a side,
    // beyond every export's limits: a clear error and no file, whatever
    // the format.
    office.command(4, "Network Map Element", staticNode, [](Message& fields) {
        fields.setU32("itemX", 65535);
        fields.setU32("itemY", 65535);
    });
    drawer->viewState().setZoom(400, Point());
    Point huge = drawer->getExtent();
    REQUIRE(huge.x > 200000);
    for (int format : {exportPng, exportPdf, exportPs}) {
        CAPTURE(format);
        string big = scratchPath("map-huge." + std::string(format == exportPng   ? "png"
                                                           : format == exportPdf ? "pdf"
                                                                                 : "ps"));
        CHECK_FALSE(editor->exportMap(format, big));
        CHECK(std::string(drawer->exportError().c_str()).find("too large") != std::string::npos);
        CHECK(runTool("ls '" + hostName(big) + "'").empty());
    }
    // At 33 % the same map is a document scaled into the largest page.
    drawer->viewState().setZoom(33, Point());
    REQUIRE(drawer->getExtent().x > maxDocumentSide);
    string bigPdf = scratchPath("map-wide.pdf");
    REQUIRE(editor->exportMap(exportPdf, bigPdf));
    std::string info = runTool("pdfinfo '" + hostName(bigPdf) + "'");
    size_t size = info.find("Page size:");
    REQUIRE(size != std::string::npos);
    double width = 0, height = 0;
    REQUIRE(sscanf(info.c_str() + size, "Page size: %lf x %lf", &width, &height) == 2);
    CHECK(width <= maxDocumentSide);
    CHECK(height <= maxDocumentSide);
    CHECK(width > 10000);
    string bigPs = scratchPath("map-wide.ps");
    REQUIRE(editor->exportMap(exportPs, bigPs));
    runTool("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + hostName(bigPs) + "'", &status);
    CHECK(status == 0);
    // A folder that does not exist: a clear failure, no file.
    CHECK_FALSE(editor->exportMap(exportPng, scratchPath("no-such-folder\\map.png")));
}

TEST_CASE("dragging beyond the window's edge scrolls the view and carries the node along") {
    EditorServer office(officeNetwork(), Point(320, 240));
    office.clickView(Point(5, 5));
    pressKey(VK_ADD);
    pressKey(VK_HOME);
    NetMapDrawer* drawer = office.drawer;
    Point router = office.node(routerNode)->getPosition();
    Rect client = office.canvas()->getClientRect();
    mouseAt(office.screenOf(router), MOUSEEVENTF_LEFTDOWN);
    mouseAt(office.screenOf(Point(router.x + 20, router.y)));
    // 10 pixels beyond the right edge (shrunk by 5): 2 pixels a tick.
    Point beyond =
        office.canvas()->clientToScreen(Point(client.right - 5 + 10, router.y - drawer->viewState().getScroll().y));
    mouseAt(beyond);
    REQUIRE(pumpUntil([&] { return drawer->viewState().getScroll().x >= 30; }, 5000));
    int scrolled = drawer->viewState().getScroll().x;
    mouseAt(beyond, MOUSEEVENTF_LEFTUP);
    REQUIRE(office.waitApplied(1));
    // The node stayed under the pointer while the view moved.
    Point placed = office.node(routerNode)->getPosition();
    CHECK(std::abs(placed.x - drawer->viewState().getScroll().x - (client.right - 5 + 10)) <= 2);
    CHECK(drawer->viewState().getScroll().x >= scrolled);
    CHECK(office.element(routerNode)->itemX == uint32_t(drawer->viewState().unzoomed(placed.x)));
}
