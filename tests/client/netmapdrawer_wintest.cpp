// The map drawer against the protocol test server: loading, the smallest
// repaint of each push, the label index, dependency arrows, hit tests and
// selection, zoom, background pictures and hostile map data.

#include "mapfixture.h"

#include "client/maps/dependencyview.h"
#include "client/maps/linkview.h"
#include "client/maps/nodeview.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"

#include <string>

using namespace maptest;

namespace {

const uint32_t gridMap = 500;

std::string grid(int columns, int rows, const std::string& more = "") {
    return "{\"grid\": {\"columns\": " + std::to_string(columns) + ", \"rows\": " + std::to_string(rows) +
           ", \"mapId\": 500" + more + "}}";
}

NodeView* nodeOf(NetMapDrawer* drawer, const char* deviceName) {
    for (const RefPtr<NodeView>& node : drawer->nodeViews())
        if (node->device && node->device->name == deviceName)
            return node;
    return nullptr;
}

// The bounds as invalidateArea reports them: scrolled, grown right and
// down by the zoomed shadow offset, clipped to the window.
Rect reported(NetMapDrawer* drawer, Rect bounds) {
    bounds.offset(-drawer->viewState().getScroll().x, -drawer->viewState().getScroll().y);
    bounds.right += drawer->viewState().zoomed(4);
    bounds.bottom += drawer->viewState().zoomed(4);
    return bounds.intersection(Rect(drawer->viewState().getWindowSize()));
}

}  // namespace

TEST_CASE("a status push repaints its node alone, a moved element its old and new place") {
    MapServer map(grid(6, 4), gridMap);
    RecordingDrawer* drawer = map.drawer;
    REQUIRE(drawer->nodeViews().size() == 24);
    REQUIRE(drawer->linkViews().size() == 38);
    NodeView* node = nodeOf(drawer, "dev-1-2");
    REQUIRE(node);
    frameOf(drawer, Point(800, 600));
    Rect before = node->getBounds();

    drawer->invalidated.clear();
    map.change("Device", node->device->id,
               [](Message& fields) { fields.setU32("status", uint32_t(DeviceStatus::down)); });
    REQUIRE(node->device->status == DeviceStatus::down);
    CHECK(node->getColor() == drawer->mirrors().config()->mapDownCompleteColor);
    CHECK(!drawer->invalidated.empty());
    CHECK(!drawer->repaintedAll());
    CHECK(drawer->repaintedArea() == reported(drawer, before));
    // The new colour is in the frame: halfway down the gradient from white.
    TestImage frame = frameOf(drawer, Point(800, 600));
    CHECK(pixelDistance(frame.at(node->getBounds().left + 2, node->getPosition().y),
                        pixelOf(blendColor(0xFFFFFF, drawer->mirrors().config()->mapDownCompleteColor, 50))) <= 8);

    // The map's counters follow every status change: no repaint.
    drawer->invalidated.clear();
    map.change("Network Map", gridMap, [](Message& fields) { fields.setU32("devicesDown", 1); });
    CHECK(drawer->invalidated.empty());
    CHECK(drawer->settingsChanges == 0);

    // A moved element: its old place with its links, then the new one.
    drawer->invalidated.clear();
    Rect oldArea = node->getBounds();
    for (LinkView* link : node->linkViews)
        oldArea.unite(link->getBounds());
    map.change("Network Map Element", node->getElement()->id, [](Message& fields) {
        fields.setU32("itemX", 260);
        fields.setU32("itemY", 500);
    });
    CHECK(node->getPosition() == Point(260, 500));
    CHECK(!drawer->repaintedAll());
    Rect newArea = node->getBounds();
    for (LinkView* link : node->linkViews)
        newArea.unite(link->getBounds());
    Rect expected = reported(drawer, oldArea);
    expected.unite(reported(drawer, newArea));
    CHECK(drawer->repaintedArea() == expected);

    // A settings change of the map repaints everything.
    drawer->invalidated.clear();
    map.change("Network Map", gridMap, [](Message& fields) {
        fields.setBool("useUpColor", true);
        fields.setU32("upColor", 0x00FF00);
    });
    CHECK(drawer->repaintedAll());
    CHECK(drawer->settingsChanges == 1);
}

TEST_CASE("a device, a node's element or a link's element pushed as it was repaints nothing") {
    MapServer map(grid(4, 3), gridMap);
    RecordingDrawer* drawer = map.drawer;
    NodeView* node = nodeOf(drawer, "dev-1-1");
    REQUIRE(node);
    REQUIRE(!node->linkViews.empty());
    LinkView* link = node->linkViews[0];
    frameOf(drawer, Point(800, 600));
    struct Push {
        const char* type;
        uint32_t id;
        std::function<void(Message&)> fill;
    };
    std::string deviceName = node->device->name.c_str();
    int x = node->getElement()->itemX;
    Push pushes[] = {
        {"Device", node->device->id, [&](Message& fields) { fields.setString("sys-name", deviceName.c_str()); }},
        {"Network Map Element", node->getElement()->id, [&](Message& fields) { fields.setU32("itemX", x); }},
        {"Network Map Element", link->getElement()->id, [](Message& fields) { fields.setString("sys-name", ""); }},
    };
    for (const Push& push : pushes) {
        CAPTURE(push.type);
        CAPTURE(push.id);
        AMirror* mirror = map.session->registry()->find(map.typeNumber(push.type));
        REQUIRE(mirror);
        bool pushed = false;
        RefPtr<Subscription> heard = mirror->enumeration()->subscribe([&](ListChange code, BaseObject* object) {
            pushed = pushed || (code == ListChange::changed && object && object->id == push.id);
        });
        drawer->invalidated.clear();
        map.change(push.type, push.id, push.fill);
        REQUIRE(map.harness.runUntil([&] { return pushed; }, 10000));
        CHECK(drawer->invalidated.empty());
    }
    // A real change still repaints the node.
    drawer->invalidated.clear();
    map.change("Device", node->device->id, [](Message& fields) { fields.setString("sys-name", "renamed"); });
    CHECK(!drawer->invalidated.empty());
}

TEST_CASE("the map's own row pushed unchanged repaints nothing; a changed setting repaints all and shows") {
    MapServer map(grid(4, 3), gridMap);
    RecordingDrawer* drawer = map.drawer;
    NodeView* node = nullptr;
    for (const RefPtr<NodeView>& each : drawer->nodeViews())
        if (!node && each->device && each->device->status == uint32_t(DeviceStatus::up))
            node = each;
    REQUIRE(node);
    frameOf(drawer, Point(800, 600));
    std::string name =
        static_cast<NetworkMap*>(getMirror<NetworkMap>(map.session->registry())->find(gridMap))->name.c_str();
    // As a live server pushes it whenever a status changes: every field as
    // it was.
    drawer->invalidated.clear();
    map.change("Network Map", gridMap, [&](Message& fields) { fields.setString("sys-name", name.c_str()); });
    CHECK(drawer->invalidated.empty());
    CHECK(drawer->settingsChanges == 0);

    // A setting that changes is a change of the whole view, and the nodes
    // take it.
    map.change("Network Map", gridMap, [](Message& fields) {
        fields.setBool("useUpColor", true);
        fields.setU32("upColor", 0x00FF00);
    });
    CHECK(drawer->repaintedAll());
    CHECK(drawer->settingsChanges == 1);
    CHECK(node->getColor() == 0x00FF00u);
}

TEST_CASE("the label index follows the element's label id, and a late label push finds no view") {
    MapServer map(grid(3, 1), gridMap);
    RecordingDrawer* drawer = map.drawer;
    NodeView* node = nodeOf(drawer, "dev-0-1");
    REQUIRE(node);
    uint32_t first = node->getElement()->labelID;
    REQUIRE(drawer->findLabelView(first) == node);
    uint32_t second = map.add("Label", [](Message& fields) { fields.setString("\x01", "second label"); });
    map.change("Network Map Element", node->getElement()->id,
               [second](Message& fields) { fields.setU32("labelID", second); });
    CHECK(drawer->findLabelView(first) == nullptr);
    CHECK(drawer->findLabelView(second) == node);
    node->prepare();
    CHECK(node->getLabelText() == "second label");

    // The old label's push no longer relabels the node.
    map.change("Label", first, [](Message& fields) { fields.setString("\x01", "old label"); });
    node->prepare();
    CHECK(node->getLabelText() == "second label");

    // Once the element is gone its label finds nothing (the view is freed).
    uint32_t element = node->getElement()->id;
    map.remove("Network Map Element", element);
    CHECK(drawer->findNode(element) == nullptr);
    CHECK(drawer->findLabelView(second) == nullptr);
    map.change("Label", second, [](Message& fields) { fields.setString("\x01", "after"); });
    CHECK(drawer->nodeViews().size() == 2);
}

TEST_CASE("a device the server removes leaves its node at once, with a rename and an add pushed beside it") {
    MapServer map(grid(3, 2), gridMap);
    RecordingDrawer* drawer = map.drawer;
    NodeView* gone = nodeOf(drawer, "dev-0-1");
    NodeView* renamed = nodeOf(drawer, "dev-1-1");
    REQUIRE(gone);
    REQUIRE(renamed);
    uint32_t goneElement = gone->getElement()->id;
    uint32_t goneDevice = gone->device->id;
    REQUIRE(gone->getColor() != 0xFFFFFFFFu);
    map.change("Device", renamed->device->id, [](Message& fields) { fields.setString("sys-name", "renamed"); });
    // A server that no longer lists the device's map elements in its row
    // before it removes it: the node still follows.
    map.change("Device", goneDevice, [](Message& fields) {
        fields.setU32Array("netMapIDs", vector<uint32_t>());
        fields.setU32Array("netMapElementIDs", vector<uint32_t>());
    });
    map.remove("Device", goneDevice);
    map.add("Device", [](Message& fields) { fields.setString("sys-name", "newcomer"); });
    CHECK(renamed->device->name == "renamed");
    NodeView* node = drawer->findNode(goneElement);
    REQUIRE(node);
    CHECK(node->device == nullptr);
    node->prepare();
    CHECK(node->getLabelText() == "(removed)");
    CHECK(node->getColor() == 0xFFFFFFFFu);
    CHECK(drawer->hitTest(node->getPosition()) == node);
}

TEST_CASE("the devices after one too large for a page are read; its node says that it was not read") {
    // Device 611's name of 65,000 characters fits no page of the server's.
    const char* network = R"({"objects": {
  "Network Map": [{"sys-id": 500, "sys-name": "Paged", "status": 1}],
  "Device": [
    {"sys-id": 610, "sys-name": "before", "status": 1, "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [710]}},
    {"sys-id": 611, "sys-name": {"repeat": ["x", 65000]}, "status": 1,
     "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [711]}},
    {"sys-id": 612, "sys-name": "after", "status": 1, "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [712]}},
    {"sys-id": 613, "sys-name": "last", "status": 1, "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [713]}}],
  "Network Map Element": [
    {"sys-id": 710, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 610, "itemX": 100, "itemY": 100},
    {"sys-id": 711, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 611, "itemX": 300, "itemY": 100},
    {"sys-id": 712, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 612, "itemX": 500, "itemY": 100},
    {"sys-id": 713, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 613, "itemX": 700, "itemY": 100},
    {"sys-id": 714, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 650, "itemX": 100, "itemY": 300}]
}})";
    MapServer map(network, gridMap);
    RecordingDrawer* drawer = map.drawer;
    AMirror* devices = getMirror<Device>(map.session->registry());
    REQUIRE(devices);
    CHECK(devices->size() == 3);
    CHECK(devices->describeUnpaged() == "object 611 fits no page of the server's");
    struct Shown {
        uint32_t element;
        // The device it shows, or its label without one.
        const char* device;
        const char* label;
    };
    // 650 is on the map without a device on the server.
    const Shown shown[] = {{710, "before", nullptr},
                           {711, nullptr, "(not read)"},
                           {712, "after", nullptr},
                           {713, "last", nullptr},
                           {714, nullptr, "(unknown)"}};
    for (const Shown& one : shown) {
        INFO(one.element);
        NodeView* node = drawer->findNode(one.element);
        REQUIRE(node);
        node->prepare();
        std::string label = node->getLabelText().c_str();
        INFO(label);
        if (one.device) {
            REQUIRE(node->device);
            CHECK(node->device->name == one.device);
            CHECK(label != "(not read)");
            CHECK(label != "(unknown)");
        } else {
            CHECK(node->device == nullptr);
            CHECK(label == one.label);
        }
    }
}

TEST_CASE("dependency arrows: a late parent gets its arrow, a removed view stops waiting, a cycle draws") {
    // The server device 600 is on the map only once its element comes; the
    // camera 601 depends on it.
    const char* network = R"({"objects": {
  "Server Configuration": [{"sys-id": 2000, "sys-name": "config", "mapDepStyle": 0}],
  "Network Map": [{"sys-id": 500, "sys-name": "Deps", "status": 1}],
  "Device": [
    {"sys-id": 600, "sys-name": "srv", "status": 1, "netMapIDs": {"u32s": []}, "netMapElementIDs": {"u32s": []}},
    {"sys-id": 601, "sys-name": "cam", "status": 1, "parentIDs": {"u32s": [600]},
     "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [701]}},
    {"sys-id": 602, "sys-name": "door", "status": 1, "parentIDs": {"u32s": [600]},
     "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [702]}}],
  "Network Map Element": [
    {"sys-id": 701, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 601, "itemX": 300, "itemY": 300},
    {"sys-id": 702, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 602, "itemX": 500, "itemY": 300}]
}})";
    MapServer map(network, gridMap);
    RecordingDrawer* drawer = map.drawer;
    CHECK(drawer->dependencyViews().empty());
    CHECK(drawer->waitingCount() == 2);

    // The door's node goes while it waits: it leaves the waiting list.
    map.remove("Network Map Element", 702);
    CHECK(drawer->waitingCount() == 1);

    // The parent's node arrives: the camera gets its arrow, from the server
    // to the camera.
    uint32_t parent = map.add("Network Map Element", [](Message& fields) {
        fields.setU32("mapID", 500);
        fields.setU32("type", 0);
        fields.setU32("itemType", 0);
        fields.setU32("itemID", 600);
        fields.setU32("itemX", 300);
        fields.setU32("itemY", 60);
    });
    REQUIRE(drawer->findNode(parent));
    REQUIRE(drawer->dependencyViews().size() == 1);
    CHECK(drawer->waitingCount() == 0);
    DependencyView* arrow = drawer->dependencyViews()[0];
    CHECK(arrow->from == drawer->findNode(parent));
    CHECK(arrow->to == drawer->findNode(701));

    // In the dependency layer the arrow is drawn and hit; straight, its head
    // sits 60 pixels before the dependent's centre.
    drawer->setLayer(MapLayer::dependencies);
    frameOf(drawer, Point(800, 600));
    REQUIRE(arrow->hasOutline());
    CHECK(drawer->hitTest(Point(300, 180)) == arrow);
    CHECK(arrow->getBounds().bottom <= 300 - 60 + 2 * drawer->viewState().zoomed(16));

    // The parent goes again: the camera waits for it once more.
    map.remove("Network Map Element", parent);
    CHECK(drawer->dependencyViews().empty());
    CHECK(drawer->waitingCount() == 1);
}

TEST_CASE("curved arrows over a 20 x 20 mesh draw") {
    // Each device depends on its left neighbour: 380 curved arrows, each
    // finding its next hops over 760 links.
    MapServer map(grid(20, 20, ", \"parents\": \"left\", \"spacing\": 60"), gridMap, Point(1280, 1024));
    RecordingDrawer* drawer = map.drawer;
    REQUIRE(drawer->dependencyViews().size() == 380);
    drawer->setLayer(MapLayer::dependencies);
    TestImage frame = frameOf(drawer, Point(1280, 1024));
    size_t drawn = 0;
    for (const RefPtr<DependencyView>& arrow : drawer->dependencyViews())
        drawn += arrow->hasOutline();
    CHECK(drawn == 380);
}

TEST_CASE("a ring of dependencies draws each arrow once") {
    MapServer ring(grid(5, 1, ", \"parents\": \"cycle\""), gridMap);
    ring.drawer->setLayer(MapLayer::dependencies);
    frameOf(ring.drawer, Point(800, 600));
    CHECK(ring.drawer->dependencyViews().size() == 5);
    CHECK(ring.drawer->waitingCount() == 0);
}

TEST_CASE("the next hop toward a node is found over the links, nearest first") {
    MapServer map(grid(4, 3), gridMap);
    RecordingDrawer* drawer = map.drawer;
    NodeView* corner = nodeOf(drawer, "dev-0-0");
    NodeView* right = nodeOf(drawer, "dev-0-1");
    NodeView* below = nodeOf(drawer, "dev-1-0");
    NodeView* opposite = nodeOf(drawer, "dev-2-3");
    CHECK(firstHopToward(drawer, corner, right) == right);
    NodeView* hop = firstHopToward(drawer, corner, opposite);
    CHECK((hop == right || hop == below));
    CHECK(firstHopToward(drawer, opposite, nodeOf(drawer, "dev-2-1")) == nodeOf(drawer, "dev-2-2"));
    CHECK(firstHopToward(drawer, corner, corner) == nullptr);
    for (const RefPtr<NodeView>& node : drawer->nodeViews())
        CHECK(!node->visited);
}

TEST_CASE("hit tests look at the views near the point; Ctrl adds and removes; a dragged node keeps its place") {
    MapServer map(grid(20, 20), gridMap, Point(1280, 1024));
    RecordingDrawer* drawer = map.drawer;
    NodeView* node = nodeOf(drawer, "dev-3-4");
    NodeView* next = nodeOf(drawer, "dev-3-5");
    REQUIRE(node);
    uint64_t before = drawer->hitTestCount();
    CHECK(drawer->hitTest(node->getPosition()) == node);
    // Of 400 nodes and 760 links only those in the point's cell are asked.
    CHECK(drawer->hitTestCount() - before < 20);
    // Between two nodes the link joining them.
    Point middle((node->getPosition().x + next->getPosition().x) / 2, node->getPosition().y);
    MapElementView* link = drawer->hitTest(middle);
    REQUIRE(link);
    REQUIRE(link->asLink());
    CHECK(link->asLink()->from == node);
    CHECK(drawer->hitTest(Point(5, 5)) == nullptr);

    // Ctrl: a press adds, its release keeps; a second press and release
    // remove.
    drawer->viewState().selectAt(node->getPosition(), SelectClick().ctrl());
    drawer->viewState().selectAt(node->getPosition(), SelectClick().ctrl().release());
    CHECK(drawer->viewState().isSelected(node));
    drawer->viewState().selectAt(next->getPosition(), SelectClick().ctrl());
    drawer->viewState().selectAt(next->getPosition(), SelectClick().ctrl().release());
    CHECK(drawer->viewState().getSelection().size() == 2);
    drawer->viewState().selectAt(node->getPosition(), SelectClick().ctrl());
    drawer->viewState().selectAt(node->getPosition(), SelectClick().ctrl().release());
    CHECK(!drawer->viewState().isSelected(node));
    CHECK(drawer->viewState().isSelected(next));
    // A plain click elsewhere selects only what it hits; on nothing, nothing.
    drawer->viewState().selectAt(node->getPosition());
    CHECK(drawer->viewState().getSelection().size() == 1);
    drawer->viewState().selectAt(Point(5, 5));
    CHECK(drawer->viewState().getSelection().empty());

    // While the user drags a node, the pushed position changes the element
    // but not the node's place; dropped, the node goes where the server
    // has it.
    drawer->viewState().selectAt(node->getPosition());
    drawer->viewState().setLocalPosition(node, Point(1000, 900));
    CHECK(node->getPosition() == Point(1000, 900));
    map.change("Network Map Element", node->getElement()->id, [](Message& fields) { fields.setU32("itemX", 20); });
    CHECK(node->getElement()->itemX == 20);
    CHECK(node->getPosition() == Point(1000, 900));
    CHECK(drawer->hitTest(Point(1000, 900)) == node);
    drawer->viewState().dropLocalPositions(vector<uint32_t>({node->getElement()->id}));
    CHECK(node->getPosition() == Point(20, int(node->getElement()->itemY)));

    // In the dependency layer links are not hit.
    drawer->setLayer(MapLayer::dependencies);
    CHECK(drawer->hitTest(middle) == nullptr);
}

TEST_CASE("the map's extent follows a node moved by the server, by a drag and back, and a zoom") {
    MapServer map(grid(4, 3), gridMap, Point(800, 600));
    RecordingDrawer* drawer = map.drawer;
    frameOf(drawer, Point(800, 600));
    NodeView* node = nodeOf(drawer, "dev-1-1");
    REQUIRE(node);
    Point first = drawer->getExtent();
    // Each step: the extent reaches the node's bounds and its shadow, and
    // beyond no node's.
    auto reachesFurthest = [&] {
        Point extent = drawer->getExtent();
        Point reach;
        for (const RefPtr<NodeView>& each : drawer->nodeViews())
            reach = reach.max(Point(each->getBounds().right, each->getBounds().bottom));
        int shadow = drawer->viewState().zoomed(4);
        return extent.x == reach.x + shadow && extent.y == reach.y + shadow;
    };
    REQUIRE(reachesFurthest());
    map.change("Network Map Element", node->getElement()->id, [](Message& fields) {
        fields.setU32("itemX", 3000);
        fields.setU32("itemY", 2000);
    });
    CHECK(reachesFurthest());
    CHECK(drawer->getExtent().x > 3000);
    drawer->viewState().setLocalPosition(node, Point(4000, 2500));
    CHECK(reachesFurthest());
    CHECK(drawer->getExtent().y > 2500);
    drawer->viewState().dropLocalPositions(vector<uint32_t>({node->getElement()->id}));
    CHECK(reachesFurthest());
    CHECK(drawer->getExtent().y < 2500);
    drawer->viewState().setZoom(50, Point());
    CHECK(reachesFurthest());
    CHECK(drawer->getExtent().x < 3000);
    map.change("Network Map Element", node->getElement()->id, [&](Message& fields) {
        fields.setU32("itemX", 0);
        fields.setU32("itemY", 0);
    });
    drawer->viewState().setZoom(100, Point());
    CHECK(drawer->getExtent() == first);
}

TEST_CASE("zoom keeps the map point under the anchor and never scrolls left of 0") {
    MapServer map(grid(20, 20), gridMap, Point(600, 400));
    RecordingDrawer* drawer = map.drawer;
    frameOf(drawer, Point(600, 400));
    drawer->viewState().setScroll(Point(100, 50));
    // The map point under the centre (300, 200) is (400, 250).
    drawer->viewState().setZoom(200, Point());
    CHECK(drawer->viewState().getZoom() == 200);
    CHECK(drawer->viewState().getScroll() == Point(500, 300));
    CHECK(drawer->repaintedAll());
    drawer->viewState().setZoom(50, Point(10, 10));
    CHECK(drawer->viewState().getScroll() == Point(117, 67));
    drawer->viewState().setZoom(400, Point(600, 400));
    CHECK(drawer->viewState().getScroll().x >= 0);
    CHECK(drawer->viewState().getScroll().y >= 0);
    drawer->viewState().setZoom(0, Point());
    CHECK(drawer->viewState().getZoom() == 1);
    NodeView* node = nodeOf(drawer, "dev-0-0");
    node->prepare();
    CHECK(node->getPosition() == Point(1, 1));
}

TEST_CASE("links a zoomed paint left out come into view as a fresh drawer draws them, as do remeasured labels") {
    MapServer map(grid(20, 20), gridMap, Point(600, 400));
    RecordingDrawer* drawer = map.drawer;
    const Point size(600, 400);
    frameOf(drawer, size);
    // Each zoom paints a corner alone: the rest is prepared only when seen;
    // the labels are measured again at a zoom they had before.
    for (int zoom : {200, 50, 200}) {
        drawer->viewState().setZoom(zoom, Point());
        drawer->renderArea(size, Rect(0, 0, 60, 40));
    }
    drawer->viewState().setScroll(Point(700, 500));
    TestImage scrolled = frameOf(drawer, size);

    RefPtr<RecordingDrawer> fresh = make<RecordingDrawer>(map.session, gridMap);
    fresh->viewState().setWindowSize(size);
    REQUIRE(map.harness.runUntil([&] { return !fresh->isLoading(); }, 20000));
    fresh->viewState().setZoom(200, Point());
    fresh->viewState().setScroll(Point(700, 500));
    TestImage expected = frameOf(fresh, size);
    ImageComparison same = compareImages(scrolled, expected, 0);
    CHECK(same.matches());
    CHECK(same.differing == 0);
    // Not a blank frame: links and nodes are there.
    size_t white = 0;
    for (uint32_t pixel : expected.pixels)
        white += pixel == 0xFFFFFF;
    CHECK(white < expected.pixels.size() * 9 / 10);
}

TEST_CASE("a map whose elements come before the map object shows Loading until the map is pushed") {
    // The map's id is the one the server gives the next new object.
    const char* network = R"({"objects": {
  "Server Configuration": [{"sys-id": 2000, "sys-name": "config"}],
  "Device": [{"sys-id": 600, "sys-name": "gw", "status": 1, "netMapIDs": {"u32s": [2001]},
              "netMapElementIDs": {"u32s": [700]}}],
  "Network Map Element": [
    {"sys-id": 700, "sys-name": "", "mapID": 2001, "type": 0, "itemType": 0, "itemID": 600, "itemX": 100, "itemY": 100}]
}})";
    LinkHarness harness;
    TestServerProcess server(mapScenario(network));
    MapClient client(harness, server.port);
    ClientSession* session = client.session;
    RefPtr<RecordingDrawer> drawer = make<RecordingDrawer>(session, 2001);
    drawer->viewState().setWindowSize(Point(300, 200));
    harness.runFor(300);
    CHECK(drawer->isLoading());
    TestImage loading = frameOf(drawer, Point(300, 200));
    // "Loading..." in black from (40, 50) on the white background.
    bool ink = false;
    for (int x = 40; x < 100; ++x)
        ink = ink || loading.at(x, 46) != 0xFFFFFF;
    CHECK(ink);
    CHECK(drawer->nodeViews().empty());

    Message add;
    add.setU32("sys-cmd", 3);
    add.setU32("sys-type", session->registry()->findType("Network Map")->id);
    add.setString("sys-name", "Late");
    RefPtr<PendingReply> pending = session->request(add, [](const Message&) {});
    REQUIRE(harness.runUntil([&] { return !drawer->isLoading(); }, 10000));
    CHECK(drawer->nodeViews().size() == 1);
    CHECK(drawer->loads == 1);
    drawer = nullptr;
}
