// The automatic layout dialog on the test server, by real input: opened
// from the Tools menu (once per map), saying what it will lay out as the
// selection changes, the settings saved at the start, the nodes' places sent
// as one batch at the end (every node, or only the selected ones, which land
// in free space), Cancel sending nothing, and a map too big for one tick
// laid out in many while the window stays responsive.

#include "mapeditorfixture.h"

#include "client/maps/layoutdialog.h"
#include "client/maps/layoutrun.h"
#include "client/views/mapviews.h"

#include <doctest/doctest.h>

#include <algorithm>

using namespace editortest;

namespace {

const uint32_t layoutDialogMapType = 8, layoutDialogElementType = 9;

// The office map with its layout settings.
std::string officeWithSettings(uint32_t density, uint32_t quality) {
    std::string network = officeNetwork();
    std::string marker = R"("staticColor": 12632256)";
    size_t at = network.find(marker);
    network.insert(at, R"("layoutDensity": )" + std::to_string(density) + R"(, "layoutQuality": )" +
                           std::to_string(quality) + ", ");
    return network;
}

// A grid of 45 x 45 devices as map 500, laid out far longer than a tick.
std::string bigGrid() {
    return R"({"objects": {}, "grid": {"columns": 45, "rows": 45, "mapId": 500, "labels": false}})";
}

// The best quality: levels of up to 2,025 nodes that settle far.
void slowLayout(EditorServer& server) {
    Message reply =
        server.command(4, "Network Map", officeMap, [](Message& fields) { fields.setU32("layoutQuality", 100); });
    REQUIRE_FALSE(reply.hasError());
}

LayoutDialog* openFromToolsMenu(EditorServer& server) {
    RefPtr<MenuTyping> keys = typeInMenu({VK_DOWN, VK_RETURN});
    server.clickItem(NetworkMapEditor::itemTools);
    REQUIRE(pumpUntil([&] { return server.editor->lastOpened() != nullptr; }, 5000));
    GuiTestSession::settleWindows();
    return static_cast<LayoutDialog*>(server.editor->lastOpened());
}

void layoutDialogClickButton(LayoutDialog* dialog, int item) {
    ButtonBar* buttons = dialog->buttonBar();
    Rect rect = buttons->getItemRect(item);
    clickAt(buttons->getWindow()->clientToScreen(Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2)));
    parkMouse();
}

// The same click while a layout runs: sent without waiting for a quiet
// queue, which the layout's timers never leave.
void clickButtonNow(LayoutDialog* dialog, int item) {
    ButtonBar* buttons = dialog->buttonBar();
    Rect rect = buttons->getItemRect(item);
    Point screen =
        buttons->getWindow()->clientToScreen(Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_MOVE, screen),
                                 mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, screen),
                                 mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screen)};
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

IWindow* layoutDialogWindowOf(LayoutDialog* dialog) {
    return queryInterface<IWindow>(dialog);
}

std::vector<uint32_t> layoutDialogElementChanges(const std::vector<Applied>& sent) {
    std::vector<uint32_t> ids;
    for (const Applied& one : sent)
        if (one.cmd == 4 && one.type == layoutDialogElementType)
            ids.push_back(one.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TEST_CASE(
    "Layout dialog: from the Tools menu once per map; Layout saves the settings and sends every node in one batch") {
    MapViewsRegistration views;
    EditorServer office(officeWithSettings(40, 1));
    LayoutDialog* dialog = openFromToolsMenu(office);
    REQUIRE(dialog);
    IWindow* window = layoutDialogWindowOf(dialog);
    REQUIRE(window);
    CHECK(window->getTrimmedText() == "Layouter");
    CHECK(dialog->scopeText() == "The whole map (5 nodes)");
    CHECK_SCREENSHOT(window, "layoutdialog");

    // Asked again, the first window comes to the front.
    RefPtr<MenuTyping> keys = typeInMenu({VK_DOWN, VK_RETURN});
    office.clickItem(NetworkMapEditor::itemTools);
    pumpFor(500);
    CHECK(office.editor->lastOpened() == dialog);
    CHECK(GetForegroundWindow() == window->getHandle());

    RefPtr<LayoutDialog> held(dialog);
    layoutDialogClickButton(dialog, 1);
    // The map's change, then the five nodes; the links and the static note's
    // place come from the nodes.
    REQUIRE(office.waitApplied(6));
    REQUIRE(pumpUntil([&] { return office.records("batchClose") == 1; }, 5000));
    std::vector<Applied> sent = office.applied();
    REQUIRE(sent.size() == 6);
    CHECK((sent[0].cmd == 4 && sent[0].type == layoutDialogMapType && sent[0].id == officeMap));
    CHECK(layoutDialogElementChanges(sent) ==
          std::vector<uint32_t>{routerNode, switchNode, serverNode, printerNode, staticNode});
    CHECK(dialog->levelCount() >= 1);
    CHECK(dialog->stepsPerLevel() == LayoutRun::stepsFor(1));
    CHECK(pumpUntil([&] { return layoutDialogWindowOf(dialog) == nullptr; }, 5000));
    // The pushes put the nodes where the layout left them.
    CHECK(pumpUntil([&] { return !office.drawer->viewState().hasLocalPositions(); }, 5000));
}

TEST_CASE("Layout dialog: with two nodes selected only those two move and are sent") {
    MapViewsRegistration views;
    EditorServer office(officeWithSettings(50, 2));
    office.clickView(office.node(serverNode)->getPosition());
    office.clickView(office.node(printerNode)->getPosition(), {VK_CONTROL});
    REQUIRE(office.drawer->viewState().getSelection().size() == 2);
    LayoutDialog* dialog = openFromToolsMenu(office);
    REQUIRE(dialog);
    CHECK(dialog->scopeText() == "The 2 selected nodes; the others stay");
    RefPtr<LayoutDialog> held(dialog);
    layoutDialogClickButton(dialog, 1);
    REQUIRE(pumpUntil([&] { return office.records("batchClose") == 1; }, 10000));
    pumpFor(200);
    std::vector<Applied> sent = office.applied();
    CHECK(layoutDialogElementChanges(sent) == std::vector<uint32_t>{serverNode, printerNode});
    CHECK(office.element(routerNode)->itemX == 100);
    CHECK(office.element(routerNode)->itemY == 80);
    CHECK(office.element(switchNode)->itemX == 320);
}

TEST_CASE("Layout dialog: a big map runs in many ticks; Cancel stops it and sends nothing but the settings") {
    MapViewsRegistration views;
    EditorServer grid(bigGrid());
    slowLayout(grid);
    LayoutDialog* dialog = openFromToolsMenu(grid);
    REQUIRE(dialog);
    RefPtr<LayoutDialog> held(dialog);
    unsigned paintsBefore = grid.editor->paintCount();
    clickButtonNow(dialog, 1);
    REQUIRE(pumpUntil([&] { return dialog->progress() > 0; }, 20000));
    CHECK(dialog->stepsPerLevel() == LayoutRun::stepsFor(100));
    CHECK(dialog->isRunning());
    CHECK(dialog->progress() < 100);
    // The map keeps answering between ticks.
    grid.editor->canvasWindow()->invalidate(false);
    CHECK(pumpUntil([&] { return grid.editor->paintCount() > paintsBefore; }, 5000));
    CHECK(dialog->isRunning());

    clickButtonNow(dialog, 2);
    REQUIRE(pumpUntil([&] { return layoutDialogWindowOf(dialog) == nullptr; }, 5000));
    CHECK_FALSE(dialog->isRunning());
    pumpFor(500);
    std::vector<Applied> sent = grid.applied();
    // The test's own change of the quality, then the settings saved.
    REQUIRE(sent.size() == 2);
    CHECK((sent[1].cmd == 4 && sent[1].type == layoutDialogMapType));
    CHECK(grid.records("batchClose") == 0);
}

TEST_CASE("Layout dialog: the close box stops a run like Cancel") {
    MapViewsRegistration views;
    EditorServer grid(bigGrid());
    slowLayout(grid);
    LayoutDialog* dialog = openFromToolsMenu(grid);
    REQUIRE(dialog);
    RefPtr<LayoutDialog> held(dialog);
    clickButtonNow(dialog, 1);
    REQUIRE(pumpUntil([&] { return dialog->progress() > 0; }, 20000));
    REQUIRE(layoutDialogWindowOf(dialog));
    layoutDialogWindowOf(dialog)->close();
    REQUIRE(pumpUntil([&] { return layoutDialogWindowOf(dialog) == nullptr; }, 5000));
    pumpFor(500);
    CHECK(grid.records("batchClose") == 0);
    CHECK(grid.applied().size() == 2);
}

namespace {

// 400 labelled devices in 20 rows of 20, 90 apart, linked to their
// neighbours along the rows and down the columns.
std::string labelledGrid() {
    return R"({"objects": {}, "grid": {"columns": 20, "rows": 20, "mapId": 500}})";
}

// What the map draws of a node: its outline and its label.
Rect drawnBox(NodeView* node) {
    Rect box = node->getBounds();
    box.unite(node->getLabelBoxBounds());
    return box;
}

size_t selectedNodes(const EditorServer& map) {
    size_t count = 0;
    for (const RefPtr<NodeView>& node : map.drawer->nodeViews())
        count += node->selected ? 1 : 0;
    return count;
}

}  // namespace

TEST_CASE("Layout dialog: the selected nodes land in free space, clear of the nodes that stay") {
    MapViewsRegistration views;
    EditorServer grid(labelledGrid(), Point(1000, 640));
    // A rubber band around the first six nodes of the first two rows, in a
    // corner of the map.
    dragMouse(grid.screenOf(Point(5, 2)), grid.screenOf(Point(550, 175)), 6);
    parkMouse();
    pumpFor(200);
    std::vector<NodeView*> selected, staying;
    for (const RefPtr<NodeView>& node : grid.drawer->nodeViews())
        (node->selected ? selected : staying).push_back(node.get());
    REQUIRE(selected.size() == 12);
    std::vector<Point> stayingAt;
    for (NodeView* node : staying)
        stayingAt.push_back(Point(int(node->getElement()->itemX), int(node->getElement()->itemY)));

    LayoutDialog* dialog = openFromToolsMenu(grid);
    REQUIRE(dialog);
    RefPtr<LayoutDialog> held(dialog);
    CHECK(dialog->scopeText() == "The 12 selected nodes; the others stay");
    // It follows the selection: moved below the map, out of the way, the
    // window says the whole map once a click on the map's empty space
    // clears the selection, and the twelve again once they are chosen again.
    IWindow* window = layoutDialogWindowOf(dialog);
    Rect placed = window->getRect();
    window->setRect(nullptr, Rect(Point(40, 720), placed.size()), 0);
    GuiTestSession::settleWindows();
    grid.clickView(Point(915, 535));
    REQUIRE(pumpUntil([&] { return grid.drawer->viewState().getSelection().empty(); }, 5000));
    CHECK(dialog->scopeText() == "The whole map (400 nodes)");
    dragMouse(grid.screenOf(Point(5, 2)), grid.screenOf(Point(550, 175)), 6);
    parkMouse();
    // The band takes the links between them too.
    REQUIRE(pumpUntil([&] { return selectedNodes(grid) == 12; }, 5000));
    CHECK(dialog->scopeText() == "The 12 selected nodes; the others stay");
    layoutDialogClickButton(dialog, 1);
    REQUIRE(pumpUntil([&] { return grid.records("batchClose") == 1; }, 20000));
    REQUIRE(pumpUntil([&] { return !grid.drawer->viewState().hasLocalPositions(); }, 5000));
    pumpFor(200);
    for (size_t at = 0; at < staying.size(); ++at) {
        CHECK(int(staying[at]->getElement()->itemX) == stayingAt[at].x);
        CHECK(int(staying[at]->getElement()->itemY) == stayingAt[at].y);
    }
    for (NodeView* moved : selected) {
        CAPTURE(moved->getElement()->id);
        for (const RefPtr<NodeView>& other : grid.drawer->nodeViews()) {
            if (other.get() == moved)
                continue;
            CAPTURE(other->getElement()->id);
            CHECK(drawnBox(moved).intersection(drawnBox(other.get())).isEmpty());
        }
    }
}
