// The map editor's window driven as a person does: a map opens in it from a
// panel and draws live, the zoom steps with the choice, the wheel and the
// keypad (on a large map drawn in parts, a second step taken on the way),
// "Fit" fits, scrolling stops at the map's ends, the zoom and layer
// are the pane's state, the overview moves the view, a pending
// selectAndShow waits for the load, and the editor's pictures with a
// selection, a rubber band and an open context menu.

#include "mapeditorfixture.h"

#include "base/functionlistener.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/panellayout.h"
#include "client/framework/panelview.h"
#include "client/maps/linkview.h"
#include "client/maps/mappreview.h"
#include "gui/buttonbar.h"
#include "gui/combobox.h"

#include <algorithm>

using namespace editortest;

TEST_CASE("a map of a panel opens in its editor: toolbar, the map's own zoom, live repaints of one node") {
    registerMapContents();
    CHECK(getContentTypeRegistry()->isRegistered("Network Map Element"));
    CHECK(getContentTypeRegistry()->isListed("Network Map Element"));
    MapServer map("{\"grid\": {\"columns\": 20, \"rows\": 20, \"mapId\": 500}, \"panel\": true}", 500);
    GuiTestSession gui;
    AMirror* panels = getMirror<Panel>(map.session->registry());
    REQUIRE(panels);
    Panel* panel = static_cast<Panel*>(panels->next(nullptr));
    REQUIRE(panel);
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "map", nullptr, 0, 0, true, Point(700, 450));
    RefPtr<PanelView> view = new PanelView(map.session, frame->getWindow(), panel);
    frame->setCenter(view);
    frame->getWindow()->setRect(nullptr, Rect(40, 40, 740, 490), 0);
    frame->getWindow()->show(true);
    REQUIRE(map.harness.runUntil([&] { return !view->isLoading() && view->rootCell(); }));
    vector<PanelLeaf*> leaves;
    view->rootCell()->collectLeaves(BaseObject::noId, leaves);
    REQUIRE(leaves.size() == 1);
    REQUIRE(leaves[0]->content());
    NetworkMapEditor* editor = static_cast<NetworkMapEditor*>(leaves[0]->content());
    string title;
    editor->getTitle(title);
    CHECK(title == "Grid");
    NetMapDrawer* drawer = editor->drawer();
    REQUIRE(map.harness.runUntil([&] { return !drawer->isLoading() && editor->paintCount() > 0; }, 10000));
    // The toolbar in its order; what needs a selection or a clipboard
    // waits.
    ButtonBar* bar = editor->toolbar();
    REQUIRE(bar);
    std::vector<int> ids;
    for (size_t at = 0; at < bar->itemCount(); ++at)
        ids.push_back(bar->itemIdAt(at));
    CHECK(ids == std::vector<int>({100, 101, 102, 103, 500, 501, 502, 503, 510, 511, 512, 513, 514, 517, 518, 519,
                                   520, 521}));
    CHECK(bar->isItemEnabled(100));
    CHECK_FALSE(bar->isItemEnabled(101));
    CHECK_FALSE(bar->isItemEnabled(102));
    CHECK(bar->isItemDown(503));
    CHECK_FALSE(bar->isItemDown(501));
    // Discovery is a window of a later layer: shown, not offered.
    CHECK_FALSE(bar->isItemEnabled(513));
    CHECK(editor->zoomChoiceValue() == 100);
    CHECK(drawer->viewState().getZoom() == 100);
    IWindow* canvas = editor->canvasWindow();
    CHECK(drawer->viewState().getWindowSize() == canvas->getClientRect().size());

    // A status push paints the node's rectangle only, and nothing else of
    // the panel: the server pushes the device, then the map with its new
    // counters (as it does after every change of a status). Every paint of
    // the thread is recorded, whatever window it is for.
    NodeView* node = drawer->nodeViews()[21];
    node->prepare();
    Rect nodeArea = node->getBounds();
    nodeArea.offset(-drawer->viewState().getScroll().x, -drawer->viewState().getScroll().y);
    nodeArea.right += drawer->viewState().zoomed(4);
    nodeArea.bottom += drawer->viewState().zoomed(4);
    map.harness.runFor(200);
    std::shared_ptr<PaintLog> paints = recordPaints();
    unsigned painted = editor->paintCount();
    map.change("Device", node->device->id, [](Message& fields) { fields.setU32("status", 3); });
    map.change("Network Map", 500, [](Message& fields) {
        fields.setU32("status", 2);
        fields.setU32("devicesUp", 399);
        fields.setU32("devicesDown", 1);
    });
    REQUIRE(map.harness.runUntil([&] { return editor->paintCount() > painted; }));
    map.harness.runFor(300);
    paints->recording = false;
    Rect area = editor->lastPaintArea();
    CHECK(area.width() <= node->getBounds().width() + drawer->viewState().zoomed(4));
    CHECK(area.height() <= node->getBounds().height() + drawer->viewState().zoomed(4));
    REQUIRE_FALSE(paints->paints.empty());
    for (const PaintLog::Paint& paint : paints->paints) {
        std::string paintedArea = rectText(paint.area);
        CAPTURE(paintedArea);
        CHECK(paint.window == canvas->getHandle());
        CHECK(nodeArea.intersection(paint.area) == paint.area);
    }
    // A renamed map: its cell's title is laid out again and its strip
    // painted, nothing else of the panel.
    Rect strip(leaves[0]->rect().left, leaves[0]->rect().top, leaves[0]->rect().right,
               leaves[0]->rect().top + leaves[0]->titleBarHeight());
    REQUIRE_FALSE(strip.isEmpty());
    paints = recordPaints();
    map.change("Network Map", 500, [](Message& fields) { fields.setString("sys-name", "Grid West"); });
    map.harness.runFor(200);
    paints->recording = false;
    CHECK(leaves[0]->titleText() == "Grid West");
    bool titlePainted = false;
    for (const PaintLog::Paint& paint : paints->paints) {
        if (paint.window != view->canvasWindow()->getHandle())
            continue;
        std::string paintedArea = rectText(paint.area);
        CAPTURE(paintedArea);
        CHECK(strip.intersection(paint.area) == paint.area);
        titlePainted = true;
    }
    CHECK(titlePainted);

    // A click selects: Remove and Copy follow the selection.
    Point at = node->getPosition();
    SetForegroundWindow(frame->getWindow()->getHandle());
    const Point& scroll = drawer->viewState().getScroll();
    clickAt(canvas->clientToScreen(Point(at.x - scroll.x, at.y - scroll.y)));
    CHECK(drawer->viewState().isSelected(node));
    CHECK(bar->isItemEnabled(101));
    CHECK(bar->isItemEnabled(102));
    // The zoom is the cell's state: stored after a second, pushed back, the
    // selection kept.
    pressKey(VK_ADD);
    CHECK(drawer->viewState().getZoom() == 200);
    map.harness.runFor(1500);
    CHECK(drawer->viewState().getZoom() == 200);
    CHECK(drawer->viewState().isSelected(node));
    Message state;
    editor->saveState(state);
    CHECK(state.getU32("zoomLevel", 0) == 200);
    frame->getWindow()->destroy();
}

TEST_CASE("zoom steps with the keypad and the wheel, Fit fits the map, and the pane keeps the choice") {
    EditorServer office(officeNetwork());
    NetworkMapEditor* editor = office.editor;
    NetMapDrawer* drawer = office.drawer;
    int stateCalls = 0;
    uint64_t firstCalledAt = 0;
    editor->setStateCallback(RefPtr<EventListener>(new FunctionListener([&](IEvent*) {
        if (!stateCalls++)
            firstCalledAt = GetTickCount64();
    })));
    // A click on empty map gives the canvas the keys.
    office.clickView(Point(560, 40));
    CHECK(office.canvas()->hasFocus());
    struct Step {
        WORD key;
        int zoom;
    } steps[] = {{VK_ADD, 200}, {VK_ADD, 400}, {VK_ADD, 400}, {VK_SUBTRACT, 200}, {VK_SUBTRACT, 100},
                 {VK_SUBTRACT, 75}, {VK_OEM_PLUS, 100}};
    uint64_t firstChange = GetTickCount64();
    for (const Step& step : steps) {
        pressKey(step.key);
        CHECK(drawer->viewState().getZoom() == step.zoom);
        CHECK(editor->zoomChoiceValue() == step.zoom);
        uint32_t shown = 0;
        CHECK((editor->zoomChoice()->getValue(&shown) && int(shown) == step.zoom));
    }
    // One notch of the wheel is one step about the pointer; less than a
    // notch is none.
    Point pointer = office.canvas()->clientToScreen(Point(200, 150));
    turnWheel(pointer, 120);
    CHECK(drawer->viewState().getZoom() == 200);
    turnWheel(pointer, -120);
    CHECK(drawer->viewState().getZoom() == 100);
    turnWheel(pointer, 60);
    CHECK(drawer->viewState().getZoom() == 100);
    parkMouse();
    // The state callback comes a second after the first change, for all
    // the changes of that second (on a loaded machine the steps above can
    // take longer, and a later change calls it a second time), and then
    // no more.
    REQUIRE(pumpUntil([&] { return stateCalls >= 1; }, 3000));
    CHECK(firstCalledAt >= firstChange + 900);
    pumpFor(1200);
    int settled = stateCalls;
    pumpFor(1200);
    CHECK(stateCalls == settled);

    // "Fit", chosen from the list with the keyboard: the whole map fills
    // the window; the pane's state keeps "Fit".
    // The map's size in map units, measured at 100 % where the zoom
    // rounds nothing.
    REQUIRE(drawer->viewState().getZoom() == 100);
    Point content = drawer->viewState().unzoomed(drawer->getExtent());
    editor->zoomChoice()->getWindow()->setFocus();
    pressKey(VK_F4);
    pressKey(VK_END);
    pressKey(VK_RETURN);
    CHECK(editor->zoomChoiceValue() == -1);
    Point drawn = office.canvas()->getClientRect().size();
    CHECK(drawer->viewState().getZoom() == mapFitZoom(drawn, content));
    CHECK(drawer->getExtent().x <= drawn.x);
    CHECK(drawer->getExtent().y <= drawn.y);
    Message state;
    editor->saveState(state);
    CHECK(state.getU32("zoomLevel", 0) == 0xFFFFFFFFu);
    // Keypad "-" from a fitted zoom: one below the first preset at least as
    // large.
    office.clickView(drawer->getExtent());
    int fitted = drawer->viewState().getZoom();
    pressKey(VK_SUBTRACT);
    CHECK(drawer->viewState().getZoom() == mapZoomStep(fitted, -1));
    // A saved state comes back.
    Message saved;
    saved.setU32("zoomLevel", 50);
    saved.setU32("layer", 1);
    editor->loadState(saved);
    CHECK(drawer->viewState().getZoom() == 50);
    CHECK(editor->zoomChoiceValue() == 50);
    CHECK(drawer->getLayer() == MapLayer::dependencies);
    uint32_t layer = 0;
    CHECK((editor->layerChoice()->getValue(&layer) && layer == 1));
}

namespace {

// 1,600 labelled devices in 40 rows of 40, 90 apart, linked to their
// neighbours along the rows and down the columns: 4,720 views, larger than
// the window down to 25 %.
std::string largeGrid() {
    return R"({"objects": {}, "grid": {"columns": 40, "rows": 40, "mapId": 500}})";
}

// The key pressed and released, with no wait for what it does.
void typeKey(WORD key) {
    INPUT keys[2] = {keyInput(key, false), keyInput(key, true)};
    SendInput(2, keys, sizeof(INPUT));
}

}  // namespace

TEST_CASE("a zoom of a large map is drawn in parts: a second step is taken on the way, and its frame is the whole one") {
    EditorServer grid(largeGrid());
    NetworkMapEditor* editor = grid.editor;
    NetMapDrawer* drawer = grid.drawer;
    REQUIRE(drawer->viewCount() >= 1000);
    grid.canvas()->setFocus();
    GuiTestSession::settleWindows();
    pressKey(VK_SUBTRACT);
    pressKey(VK_SUBTRACT);
    REQUIRE(drawer->viewState().getZoom() == 50);
    // Each first step lands on 33 %, where some thousand views are in view:
    // its frame takes more than one part. The map stays larger than the
    // window, so the bars stay and the canvas keeps its size.
    struct Steps {
        WORD first;
        WORD second;
        int zoom;
    } steps[] = {{VK_SUBTRACT, VK_SUBTRACT, 25}, {VK_ADD, VK_ADD, 50}, {VK_SUBTRACT, VK_ADD, 50}};
    for (const Steps& step : steps) {
        CAPTURE(step.zoom);
        unsigned paints = editor->paintCount();
        typeKey(step.first);
        REQUIRE(pumpUntil([&] { return editor->drawingInParts(); }));
        // The loop takes the next key before the first step's frame is done:
        // only the newest zoom's frame is painted.
        typeKey(step.second);
        REQUIRE(pumpUntil([&] { return drawer->viewState().getZoom() == step.zoom && !editor->drawingInParts(); }));
        CHECK(editor->paintCount() == paints + 1);
        TestImage parts = captureClientArea(grid.canvas());
        CHECK(editor->paintCount() == paints + 1);
        grid.canvas()->invalidate(false);
        TestImage whole = captureClientArea(grid.canvas());
        CHECK(editor->paintCount() == paints + 2);
        CHECK(parts.pixels == whole.pixels);
    }
}

TEST_CASE("scrolling keeps within the map: keys, scroll bars and the map's end") {
    EditorServer office(officeNetwork(), Point(320, 240));
    NetMapDrawer* drawer = office.drawer;
    office.clickView(Point(5, 5));
    pressKey(VK_ADD);
    pressKey(VK_ADD);
    REQUIRE(drawer->viewState().getZoom() == 400);
    Point extent = drawer->getExtent();
    Point visible = office.canvas()->getClientRect().size();
    REQUIRE(extent.x > visible.x);
    pressKey(VK_HOME);
    CHECK(drawer->viewState().getScroll() == Point());
    pressKey(VK_RIGHT);
    pressKey(VK_DOWN);
    CHECK(drawer->viewState().getScroll() == Point(40, 40));
    // Up past 0 stops at 0; page down stops at the end.
    pressKey(VK_UP);
    pressKey(VK_UP);
    CHECK(drawer->viewState().getScroll().y == 0);
    for (int page = 0; page < 20; ++page)
        pressKey(VK_NEXT);
    CHECK(drawer->viewState().getScroll().y == extent.y - visible.y);
    pressKey(VK_DOWN);
    CHECK(drawer->viewState().getScroll().y == extent.y - visible.y);
    // The bar's arrow moves by 10 pixels.
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(office.canvas()->getHandle(), SB_HORZ, &info);
    CHECK(info.nPos == 40);
    CHECK(info.nMax == extent.x - 1);
    office.canvas()->send(WM_HSCROLL, SB_LINEDOWN, 0);
    CHECK(drawer->viewState().getScroll().x == 50);
    office.canvas()->send(WM_HSCROLL, SB_TOP, 0);
    CHECK(drawer->viewState().getScroll().x == 0);
    // What lies in view is painted right after a scroll: the same picture
    // as a full repaint.
    pressKey(VK_RIGHT);
    TestImage scrolled = captureClientArea(office.canvas());
    office.canvas()->invalidate(false);
    TestImage whole = captureClientArea(office.canvas());
    CHECK(scrolled.pixels == whole.pixels);
}

TEST_CASE("a zoom step out at the map's end paints within the new extent, then sets the bars to it") {
    EditorServer office(officeNetwork(), Point(320, 240));
    NetworkMapEditor* editor = office.editor;
    NetMapDrawer* drawer = office.drawer;
    HWND canvas = office.canvas()->getHandle();
    office.clickView(Point(5, 5));
    pressKey(VK_ADD);
    pressKey(VK_ADD);
    REQUIRE(drawer->viewState().getZoom() == 400);
    for (int page = 0; page < 20; ++page) {
        pressKey(VK_NEXT);
        pressKey(VK_RIGHT);
    }
    Point visible = office.canvas()->getClientRect().size();
    Point extent = drawer->getExtent();
    REQUIRE(drawer->viewState().getScroll().y == extent.y - visible.y);
    REQUIRE(drawer->viewState().getScroll().y > 0);
    // Out by one step about the top-left corner: the anchored scroll
    // position would lie past the smaller map's end.
    editor->zoomStep(-1, Point(1, 1));
    REQUIRE(drawer->viewState().getZoom() == 200);
    extent = drawer->getExtent();
    Point scroll = drawer->viewState().getScroll();
    CHECK(scroll.x <= std::max(0, extent.x - visible.x));
    CHECK(scroll.y <= std::max(0, extent.y - visible.y));
    // The bars wait for the paint of the new zoom.
    CHECK(editor->scrollBarsPending());
    UpdateWindow(canvas);
    REQUIRE(pumpUntil([&] { return !editor->scrollBarsPending(); }));
    GuiTestSession::settleWindows();
    visible = office.canvas()->getClientRect().size();
    scroll = drawer->viewState().getScroll();
    for (int bar : {SB_HORZ, SB_VERT}) {
        CAPTURE(bar);
        bool horizontal = bar == SB_HORZ;
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        REQUIRE(GetScrollInfo(canvas, bar, &info));
        CHECK(info.nMax == (horizontal ? extent.x : extent.y) - 1);
        CHECK(int(info.nPage) == (horizontal ? visible.x : visible.y));
        CHECK(info.nPos == (horizontal ? scroll.x : scroll.y));
    }
    // What shows is what a full repaint gives.
    TestImage shown = captureClientArea(office.canvas());
    office.canvas()->invalidate(false);
    TestImage whole = captureClientArea(office.canvas());
    CHECK(shown.pixels == whole.pixels);
}

TEST_CASE("the overview shows the editor's part of the map, and a click or drag there moves the editor's view") {
    EditorServer office(officeNetwork(), Point(320, 240));
    NetworkMapEditor* editor = office.editor;
    NetMapDrawer* drawer = office.drawer;
    office.clickView(Point(5, 5));
    pressKey(VK_ADD);
    REQUIRE(drawer->viewState().getZoom() == 200);
    RefPtr<TopWindow> side = createTopWindow(nullptr, "overview", nullptr, 0, 0, true, Point(200, 150));
    RefPtr<IPaneContent> aside = editor->createAside(side->getWindow());
    REQUIRE(aside);
    CHECK(editor->createAside(side->getWindow()).get() == aside.get());
    MapPreviewView* preview = editor->overview();
    REQUIRE(preview);
    side->setCenter(aside);
    side->getWindow()->setRect(nullptr, Rect(Point(700, 40), side->getWindow()->adjustRect(Point(200, 150))), 0);
    side->getWindow()->show(true);
    REQUIRE(pumpUntil([&] { return !preview->drawer()->isLoading() && preview->renderCount() > 0; }, 10000));
    office.canvas()->invalidate(false);
    REQUIRE(pumpUntil([&] { return !preview->shownRectangle().isEmpty(); }));
    // The whole map fits the overview; the rectangle is the editor's view.
    Rect shown = preview->shownRectangle();
    Rect visibleArea = editor->visibleArea();
    CHECK(shown == Rect(preview->drawer()->viewState().zoomed(drawer->viewState().unzoomed(visibleArea.origin())),
                        preview->drawer()->viewState().zoomed(drawer->viewState().unzoomed(visibleArea.size()))));
    Point extent = preview->drawer()->getExtent();
    CHECK(extent.x <= 200);
    CHECK(extent.y <= 150);
    // A click centres the editor's view on the point (as far as it can).
    Point target(extent.x * 3 / 4, extent.y * 3 / 4);
    SetForegroundWindow(side->getWindow()->getHandle());
    GuiTestSession::settleWindows();
    clickAt(preview->canvasWindow()->clientToScreen(target));
    Point mapPoint = preview->drawer()->viewState().unzoomed(target);
    Point visible = office.canvas()->getClientRect().size();
    Point wanted = drawer->viewState().zoomed(Point(mapPoint.x - drawer->viewState().unzoomed(visible.x / 2),
                                        mapPoint.y - drawer->viewState().unzoomed(visible.y / 2)));
    Point limit(drawer->getExtent().x - visible.x, drawer->getExtent().y - visible.y);
    CHECK(drawer->viewState().getScroll().x == (wanted.x < limit.x ? wanted.x : limit.x));
    CHECK(drawer->viewState().getScroll().y == (wanted.y < limit.y ? wanted.y : limit.y));
    // A drag back to the corner takes the view along.
    dragMouse(preview->canvasWindow()->clientToScreen(target), preview->canvasWindow()->clientToScreen(Point(1, 1)));
    CHECK(drawer->viewState().getScroll() == Point());
    REQUIRE(pumpUntil([&] { return preview->shownRectangle().origin() == Point(); }));
    parkMouse();
    side->getWindow()->destroy();
    CHECK(editor->overview() == nullptr);
}

TEST_CASE("selectAndShow waits while the map loads, then selects the node and brings it into view") {
    // A map whose elements are there before the map: its id is the next
    // one the server gives (after the configuration's 1001).
    EditorServer office(officeNetwork("", R"(,
    {"sys-id": 720, "sys-name": "Far away", "mapID": 1002, "type": 0, "itemType": 3, "itemX": 2000, "itemY": 1500})"),
                        Point(320, 240));
    RefPtr<NetworkMap> later = new NetworkMap;
    later->id = 1002;
    later->name = "Later";
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "second", nullptr, 0, 0, true, Point(200, 150));
    RefPtr<NetworkMapEditor> second = make<NetworkMapEditor>(office.session, frame->getWindow(), later, false);
    frame->setCenter(second);
    frame->getWindow()->setRect(nullptr, Rect(Point(400, 300), frame->getWindow()->adjustRect(Point(200, 150))), 0);
    frame->getWindow()->show(true);
    pumpFor(200);
    REQUIRE(second->isBusy());
    second->selectAndShow(720);
    // Busy: the toolbar waits too.
    second->runCommand(NetworkMapEditor::modeGrab);
    CHECK(second->mode() == NetworkMapEditor::modeSelect);
    Message added = office.command(3, "Network Map", BaseObject::noId,
                                   [](Message& fields) { fields.setString("sys-name", "Later"); });
    REQUIRE(added.getU32("sys-id", 0) == 1002);
    REQUIRE(pumpUntil([&] { return !second->drawer()->viewState().getSelection().empty(); }, 10000));
    NodeView* node = second->drawer()->findNode(720);
    CHECK(second->drawer()->viewState().isSelected(node));
    CHECK(second->drawer()->viewState().getSelection().size() == 1);
    // Brought into view: its centre lies in the window.
    CHECK(second->visibleArea().contains(node->getPosition()));
    CHECK(second->drawer()->viewState().getScroll() != Point());
    // An id that is no node changes nothing.
    second->selectAndShow(12345);
    CHECK(second->drawer()->viewState().isSelected(node));
    frame->getWindow()->destroy();
}

TEST_CASE("the editor's pictures: a selection, a rubber band in progress and the open context menu") {
    EditorServer office(officeNetwork(), Point(600, 380));
    NetMapDrawer* drawer = office.drawer;
    IWindow* frame = office.frame->getWindow();
    office.clickView(office.node(switchNode)->getPosition());
    office.clickView(office.node(serverNode)->getPosition(), {VK_CONTROL});
    REQUIRE(drawer->viewState().getSelection().size() == 2);
    parkMouse();
    CHECK_SCREENSHOT(frame, "mapeditor-selection");

    // A band from empty map across the router and the printer (and the
    // link that leaves the router), held.
    Point from = office.screenOf(Point(40, 30));
    Point to = office.screenOf(Point(160, 280));
    mouseAt(from, MOUSEEVENTF_LEFTDOWN);
    mouseAt(Point((from.x + to.x) / 2, (from.y + to.y) / 2));
    mouseAt(to);
    CHECK(drawer->viewState().getSelection().size() == 3);
    CHECK(drawer->viewState().isSelected(office.node(routerNode)));
    CHECK(drawer->viewState().isSelected(office.node(printerNode)));
    CHECK(drawer->viewState().isSelected(drawer->findLink(routerSwitchLink)));
    CHECK_SCREENSHOT(frame, "mapeditor-band");
    mouseAt(to, MOUSEEVENTF_LEFTUP);
    CHECK(drawer->viewState().getSelection().size() == 3);
    office.clickView(Point(560, 330));
    CHECK(drawer->viewState().getSelection().empty());

    // The context menu of a device: captured from inside its loop.
    TestImage menu;
    Rect area(office.canvas()->clientToScreen(Point()), Point(360, 330));
    Point router = office.screenOfNode(routerNode);
    RefPtr<Timer> capture = new Timer(400, [&] {
        menu = captureScreenArea(area, false);
        std::vector<INPUT> escape = {keyInput(VK_ESCAPE, false), keyInput(VK_ESCAPE, true)};
        SendInput(UINT(escape.size()), escape.data(), sizeof(INPUT));
    });
    clickAt(router, MouseButton::right);
    REQUIRE(pumpUntil([&] { return menu.width > 0; }, 5000));
    pumpFor(100);
    CHECK(drawer->viewState().getSelection().size() == 1);
    CHECK_PICTURE(menu, "mapeditor-context-menu");
}

TEST_CASE("the map's edges: a node at x = 0 and a label wider than its node's x show whole, the map opens at them "
          "and Home and the bars reach them; a label of 20,000 characters and a link 0xFFFFFFFF wide stay drawable") {
    std::string longName(20000, 'n');
    std::string elements =
        R"(,{"sys-id": 720, "sys-name": "At the edge", "mapID": 500, "type": 0, "itemType": 3,
             "itemID": 4294967295, "itemX": 0, "itemY": 300},
           {"sys-id": 721, "sys-name": "A note with a label much wider than its place", "mapID": 500, "type": 0,
             "itemType": 3, "itemID": 4294967295, "itemX": 40, "itemY": 360},
           {"sys-id": 722, "sys-name": ")" + longName + R"(", "mapID": 500, "type": 0, "itemType": 3,
             "itemID": 4294967295, "itemX": 300, "itemY": 420},
           {"sys-id": 712, "sys-name": "", "mapID": 500, "type": 1, "linkFrom": 700, "linkTo": 703,
             "linkUseWidth": true, "linkWidth": 4294967295})";
    EditorServer office(officeNetwork("", elements), Point(320, 240));
    NetMapDrawer* drawer = office.drawer;
    NodeView* edge = office.node(720);
    NodeView* note = office.node(721);
    REQUIRE(edge);
    REQUIRE(note);
    // The labels measured with their fonts, painted.
    GuiTestSession::settleWindows();
    pumpFor(300);
    Point origin = drawer->getExtentOrigin();
    // The extent begins where the leftmost element does.
    CHECK(origin.x < 0);
    CHECK(origin.x == std::min(edge->getBounds().left, note->getBounds().left));
    CHECK(note->getBounds().left < 0);
    // The map opens there: both show whole.
    CHECK(drawer->viewState().getScroll().x == origin.x);
    for (NodeView* shown : {edge, note})
        CHECK(shown->getBounds().left - drawer->viewState().getScroll().x >= 0);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    REQUIRE(GetScrollInfo(office.canvas()->getHandle(), SB_HORZ, &info));
    CHECK(info.nMin == origin.x);
    // Away and back, by the keys and by the bar.
    office.clickView(Point(200, 20));
    pressKey(VK_RIGHT);
    pressKey(VK_RIGHT);
    CHECK(drawer->viewState().getScroll().x > origin.x);
    pressKey(VK_HOME);
    CHECK(drawer->viewState().getScroll().x == origin.x);
    pressKey(VK_RIGHT);
    office.canvas()->send(WM_HSCROLL, SB_TOP, 0);
    CHECK(drawer->viewState().getScroll().x == origin.x);
    for (int step = 0; step < 5; ++step)
        office.canvas()->send(WM_HSCROLL, SB_LINEUP, 0);
    CHECK(drawer->viewState().getScroll().x == origin.x);

    // The long label ends with "..." at 300 pixels; the wide link is drawn
    // as wide as the element's editor allows.
    CHECK(office.node(722)->getLabelSize().x <= 300);
    LinkView* wide = drawer->findLink(712);
    REQUIRE(wide);
    CHECK(wide->lineWidth() == 10);
    // The picture: the left edge, down where the nodes are.
    office.canvas()->send(WM_VSCROLL, SB_BOTTOM, 0);
    CHECK(drawer->viewState().getScroll().x == origin.x);
    parkMouse();
    GuiTestSession::settleWindows();
    CHECK_SCREENSHOT(office.canvas(), "mapeditor-left-edge");
}
