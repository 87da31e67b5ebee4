// A network map as a cell of a panel: the content registered for maps is
// made by the panel, paints only what changed, scrolls and zooms by the
// keyboard and the wheel, and selects by clicks.

#include "gui/win32.h"

#include "mapfixture.h"

#include "client/framework/contenttyperegistry.h"
#include "client/framework/panellayout.h"
#include "client/framework/panelview.h"
#include "client/maps/netmapcontent.h"
#include "client/maps/nodeview.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "gui/topwindow.h"
#include "gui/window.h"

using namespace maptest;

TEST_CASE("a map is a cell of a panel: drawn live, scrolled, zoomed and clicked") {
    registerMapContents();
    CHECK(getContentTypeRegistry()->isRegistered("Network Map Element"));
    MapServer map("{\"grid\": {\"columns\": 20, \"rows\": 20, \"mapId\": 500}, \"panel\": true}", 500);
    AMirror* panels = getMirror<Panel>(map.session->registry());
    REQUIRE(panels);
    Panel* panel = static_cast<Panel*>(panels->next(nullptr));
    REQUIRE(panel);
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "map", nullptr, 0, 0, true, Point(600, 400));
    RefPtr<PanelView> view = new PanelView(map.session, frame->getWindow(), panel);
    frame->setCenter(view);
    frame->getWindow()->setRect(nullptr, Rect(40, 40, 640, 440), 0);
    frame->getWindow()->show(true);
    REQUIRE(map.harness.runUntil([&] { return !view->isLoading() && view->rootCell(); }));
    vector<PanelLeaf*> leaves;
    view->rootCell()->collectLeaves(BaseObject::noId, leaves);
    REQUIRE(leaves.size() == 1);
    REQUIRE(leaves[0]->content());
    NetMapContent* content = static_cast<NetMapContent*>(leaves[0]->content());
    string title;
    content->getTitle(title);
    CHECK(title == "Grid");
    NetMapDrawer* drawer = content->drawer();
    REQUIRE(map.harness.runUntil([&] { return !drawer->isLoading() && content->paintCount() > 0; }, 10000));
    IWindow* canvas = content->canvasWindow();
    REQUIRE(canvas);
    Rect client = canvas->getClientRect();
    CHECK(drawer->getWindowSize() == client.size());

    // A status push paints the node's rectangle only.
    NodeView* node = drawer->nodeViews()[21];
    node->prepare();
    unsigned painted = content->paintCount();
    map.change("Device", node->device->id, [](Message& fields) { fields.setU32("status", 3); });
    REQUIRE(map.harness.runUntil([&] { return content->paintCount() > painted; }));
    Rect area = content->lastPaintArea();
    CHECK(area.width() <= node->getBounds().width() + drawer->zoomed(4));
    CHECK(area.height() <= node->getBounds().height() + drawer->zoomed(4));

    // A click selects the node under it.
    Point at = node->getPosition();
    canvas->send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    canvas->send(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    CHECK(drawer->isSelected(node));

    // The keyboard scrolls and zooms; the zoom is the cell's state.
    canvas->send(WM_KEYDOWN, VK_RIGHT, 0);
    canvas->send(WM_KEYDOWN, VK_DOWN, 0);
    CHECK(drawer->getScroll() == Point(40, 40));
    canvas->send(WM_KEYDOWN, VK_HOME, 0);
    CHECK(drawer->getScroll() == Point());
    canvas->send(WM_KEYDOWN, VK_ADD, 0);
    CHECK(drawer->getZoom() == 125);
    Message state;
    content->saveState(state);
    CHECK(state.getU32("zoom", 0) == 125);
    // The panel stores it in the cell's element; the push that follows
    // leaves zoom and selection as they are.
    map.harness.runFor(300);
    CHECK(drawer->getZoom() == 125);
    CHECK(drawer->isSelected(node));
    // Ctrl and the wheel zoom about the pointer.
    POINT screen = {100, 100};
    ClientToScreen(canvas->getHandle(), &screen);
    canvas->send(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    CHECK(drawer->getZoom() == 156);
    canvas->send(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    CHECK(drawer->getScroll().y > 0);
    frame->getWindow()->destroy();
}
