// Map data from a hostile or broken server draws something bounded or
// nothing: elements far outside the map, fonts of no or absurd size, labels
// of a megabyte, pictures scaled to nothing or to billions of percent, a
// background picture of 30,000 x 30,000 pixels, or one that embeds a
// picture beyond the limit, or one too costly to draw (the map says why it
// has no background). And background pictures drawn once or tiled through
// the picture cache.

#include "mapfixture.h"

#include "../gui/goldenimage.h"
// The platform headers make "near" and "small" macros, which the fixtures
// and this file use as names (a batch of the build may bring them in).
#undef near
#undef small
#include "drawingfixtures.h"

#include "client/maps/nodeview.h"

#include <cairo.h>

#include <string>

using namespace maptest;

namespace {

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// A PNG of the size in red with a two-pixel blue stripe down its left edge,
// as hexadecimal text.
std::string stripedPng(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 2, height);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return hexOf(bytes);
}

std::string fileRow(uint32_t id, const char* name, const std::string& content) {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"" + name +
           "\", \"parentID\": 4294967295, \"type\": 1, \"modificationTime\": 1000, \"content\": " + content + "}";
}

// A frame once the background's rendering for the zoom has come back from
// its worker thread (the first frame starts it).
TestImage renderedFrameOf(MapServer& map, RecordingDrawer* drawer, const Point& size) {
    frameOf(drawer, size);
    REQUIRE(map.harness.runUntil([&] { return !drawer->backgroundRenderPending(); }, 20000));
    return frameOf(drawer, size);
}

}  // namespace

TEST_CASE("a background picture is rendered off the GUI thread: the map is painted at once without it") {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>"
                      "<rect width='400' height='300' fill='#00ff00'/></svg>";
    std::string network = "{\"files\": [" + fileRow(3005, "plan.svg", "{\"text\": \"" + svg + "\"}") +
                          "], \"objects\": {\"Network Map\": [{\"sys-id\": 500, \"sys-name\": \"Plan\", "
                          "\"imageID\": 3005, \"imageScale\": 100}], \"Network Map Element\": [{\"sys-id\": 711, "
                          "\"sys-name\": \"\", \"mapID\": 500, \"type\": 0, \"itemType\": 3, \"itemX\": 500, "
                          "\"itemY\": 500, \"itemUseImage\": true, \"itemImage\": 3005, \"itemUseImageScale\": true, "
                          "\"itemImageScale\": 10}]}}";
    MapServer map(network, 500, Point(200, 100));
    RecordingDrawer* drawer = map.drawer;
    REQUIRE(map.harness.runUntil([&] { return drawer->hasBackground(); }, 10000));
    // The paint that asks for the rendering does not wait for it.
    CHECK(frameOf(drawer, Point(200, 100)).at(100, 50) == 0xFFFFFF);
    REQUIRE(map.harness.runUntil([&] { return frameOf(drawer, Point(200, 100)).at(100, 50) == 0x00FF00; }, 20000));
    // Drawn again from that rendering.
    CHECK(frameOf(drawer, Point(200, 100)).at(199, 99) == 0x00FF00);
    // An element's picture (40 x 30 around 500, 500) comes the same way,
    // through the picture cache, which asks the map to paint again.
    REQUIRE(map.harness.runUntil([&] { return drawer->findNode(711)->hasPicture(); }, 10000));
    drawer->viewState().setScroll(Point(400, 400));
    auto showsPicture = [&] {
        TestImage frame = frameOf(drawer, Point(200, 200));
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (frame.at(x, y) == 0x00FF00)
                    return true;
        return false;
    };
    drawer->invalidated.clear();
    CHECK_FALSE(showsPicture());
    REQUIRE(map.harness.runUntil(showsPicture, 20000));
    CHECK_FALSE(drawer->invalidated.empty());
}

TEST_CASE("a background picture tiles from left of the scroll position, through the picture cache") {
    std::string network = "{\"files\": [" + fileRow(3000, "tile.png", "{\"hex\": \"" + stripedPng(100, 50) + "\"}") +
                          "], \"objects\": {\"Network Map\": [{\"sys-id\": 500, \"sys-name\": \"Tiled\", "
                          "\"imageID\": 3000, \"imageTile\": true, \"imageScale\": 100}]}}";
    MapServer map(network, 500, Point(250, 120));
    RecordingDrawer* drawer = map.drawer;
    REQUIRE(map.harness.runUntil([&] { return drawer->hasBackground(); }, 10000));
    CHECK(drawer->backgroundSize() == Point(100, 50));
    CHECK(map.windows->pictureCache()->contains(3000));
    drawer->viewState().setScroll(Point(30, 0));
    TestImage frame = renderedFrameOf(map, drawer, Point(250, 120));
    // Columns start at -30, 70 and 170: the stripes at 70 and 170.
    for (int y : {0, 49, 50, 119}) {
        CAPTURE(y);
        CHECK(frame.at(0, y) == 0xFF0000);
        CHECK(frame.at(69, y) == 0xFF0000);
        CHECK(frame.at(70, y) == 0x0000FF);
        CHECK(frame.at(71, y) == 0x0000FF);
        CHECK(frame.at(72, y) == 0xFF0000);
        CHECK(frame.at(170, y) == 0x0000FF);
        CHECK(frame.at(249, y) == 0xFF0000);
    }
    // Once, not tiled: drawn at minus the scroll position, white beyond.
    map.change("Network Map", 500, [](Message& fields) { fields.setBool("imageTile", false); });
    REQUIRE(map.harness.runUntil([&] { return drawer->hasBackground(); }, 10000));
    frame = renderedFrameOf(map, drawer, Point(250, 120));
    CHECK(frame.at(0, 10) == 0xFF0000);
    CHECK(frame.at(69, 10) == 0xFF0000);
    CHECK(frame.at(70, 10) == 0xFFFFFF);
    CHECK(frame.at(10, 50) == 0xFFFFFF);
}

TEST_CASE("hostile map data draws bounded") {
    std::string huge = "<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'>"
                       "<rect width='30000' height='30000' fill='#00ff00'/></svg>";
    std::string wide = "<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='2000'>"
                       "<rect width='30000' height='2000' fill='#00ff00'/></svg>";
    std::string network = R"({"files": [)" + fileRow(3001, "icon.png", "{\"hex\": \"" + stripedPng(16, 16) + "\"}") +
                          "," + fileRow(3002, "huge.svg", "{\"text\": \"" + huge + "\"}") +
                          "," + fileRow(3003, "wide.svg", "{\"text\": \"" + wide + "\"}") +
                          "," + fileRow(3004, "photo.png", "{\"hex\": \"" + stripedPng(300, 300) + "\"}") + R"(],
 "objects": {
  "Network Map": [{"sys-id": 500, "sys-name": "Hostile", "imageID": 3002}],
  "Device": [
    {"sys-id": 600, "sys-name": "far", "status": 1},
    {"sys-id": 601, "sys-name": {"repeat": ["0123456789", 6000]}, "status": 1},
    {"sys-id": 602, "sys-name": "small font", "status": 1}],
  "Label": [
    {"sys-id": 800, "sys-name": "", "deviceID": 601, "expanded": {"repeat": ["[Device.Name]\r\n", 20]}},
    {"sys-id": 802, "sys-name": "", "deviceID": 602, "expanded": "[Device.Name]"}],
  "Network Map Element": [
    {"sys-id": 700, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 600,
     "itemX": 4000000000, "itemY": 70000},
    {"sys-id": 701, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 601, "itemX": 100,
     "itemY": 100, "labelID": 800},
    {"sys-id": 702, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 602, "itemX": 100,
     "itemY": 200, "labelID": 802, "itemUseFont": true, "itemFont": {"hex": "ecffffff000000000000"}},
    {"sys-id": 703, "sys-name": "absurd font", "mapID": 500, "type": 0, "itemType": 3, "itemX": 6000, "itemY": 6000,
     "itemUseFont": true, "itemFont": {"hex": "00000080"}},
    {"sys-id": 704, "sys-name": "no font", "mapID": 500, "type": 0, "itemType": 3, "itemX": 500, "itemY": 200,
     "itemUseFont": true, "itemFont": {"hex": "00000000"}},
    {"sys-id": 705, "sys-name": "", "mapID": 500, "type": 0, "itemType": 3, "itemX": 3000, "itemY": 3000,
     "itemUseImage": true, "itemImage": 3001, "itemUseImageScale": true, "itemImageScale": 4294967295},
    {"sys-id": 706, "sys-name": "", "mapID": 500, "type": 0, "itemType": 3, "itemX": 500, "itemY": 400,
     "itemUseImage": true, "itemImage": 3001, "itemUseImageScale": true, "itemImageScale": 0},
    {"sys-id": 707, "sys-name": "", "mapID": 500, "type": 0, "itemType": 9, "itemX": 600, "itemY": 400},
    {"sys-id": 708, "sys-name": "", "mapID": 500, "type": 0, "itemType": 3, "itemX": 9000, "itemY": 9000,
     "itemUseImage": true, "itemImage": 3004, "itemUseImageScale": true, "itemImageScale": 1000}]
}})";
    MapServer map(network, 500, Point(800, 600));
    RecordingDrawer* drawer = map.drawer;
    REQUIRE(map.harness.runUntil([&] {
        return drawer->hasBackground() && drawer->findNode(705)->hasPicture() && drawer->findNode(708)->hasPicture() &&
               drawer->findNode(706)->pictureRequest() == 0xFFFFFFFFu;
    }, 15000));
    for (const RefPtr<NodeView>& node : drawer->nodeViews())
        node->prepare();

    // Far outside 0..65535: at the map's edge.
    CHECK(drawer->findNode(700)->getPosition() == Point(65535, 65535));
    Point extent = drawer->getExtent();
    CHECK(extent == Point(65535, 65535));

    // A label expanded to 1.2 MB is cut to 4,096 bytes and 32 lines.
    NodeView* big = drawer->findNode(701);
    CHECK(big->getLabelText().size() <= MapElementView::maxLabelBytes);
    CHECK(big->getLabelText().size() > 4000);
    CHECK(big->getLabelSize().y > 0);

    // A 10-byte font record: its height read from the first 4 bytes (-20).
    NodeView* shortRecord = drawer->findNode(702);
    CHECK(shortRecord->getLabelSize().y >= 20);
    CHECK(shortRecord->getLabelSize().y <= 30);
    // A height of -2^31 is a font of at most 512 pixels; a height of 0 none.
    CHECK(drawer->findNode(703)->getLabelSize().y <= 600);
    CHECK(drawer->findNode(703)->getLabelSize().y >= 400);
    CHECK(drawer->findNode(704)->getLabelSize() == Point());
    // A picture scaled by 2^32 - 1 percent is scaled by the editors' largest
    // scale, 1000 % (a 16-pixel icon 160 pixels); by 0 nothing; none is
    // larger than 2048 pixels a side.
    CHECK(drawer->findNode(705)->getPictureSize() == Point(160, 160));
    CHECK(drawer->findNode(708)->getPictureSize() == Point(2048, 2048));
    CHECK(drawer->findNode(706)->getPictureSize() == Point());
    // An unknown item type: no font, so no label, and no colour.
    CHECK(drawer->findNode(707)->getLabelSize() == Point());
    CHECK(drawer->findNode(707)->getColor() == 0xFFFFFFFFu);

    // A background of 30,000 x 30,000 pixels is refused when it loads: the
    // map is drawn without it.
    CHECK(drawer->backgroundSize() == Point());
    TestImage frame = frameOf(drawer, Point(800, 600));
    CHECK(frame.at(790, 590) == 0xFFFFFF);
    // One of 30,000 x 2,000 is rendered once at most 4,096 a side and scaled
    // by cairo.
    map.change("Network Map", 500, [](Message& fields) { fields.setU32("imageID", 3003); });
    REQUIRE(map.harness.runUntil([&] { return drawer->backgroundSize() == Point(30000, 2000); }, 10000));
    frame = renderedFrameOf(map, drawer, Point(800, 600));
    CHECK(drawer->backgroundRenderSize().x <= 4096);
    CHECK(drawer->backgroundRenderSize().y <= 4096);
    CHECK(frame.at(790, 590) == 0x00FF00);
    REQUIRE(drawer->context());
    CHECK(cairo_status(drawer->context()) == CAIRO_STATUS_SUCCESS);
    // Scrolled to the far element the frame is drawn too.
    drawer->viewState().setScroll(Point(65535 - 400, 65535 - 300));
    frame = frameOf(drawer, Point(800, 600));
    CHECK(frame.at(400, 300) != 0x00FF00);
    CHECK(cairo_status(drawer->context()) == CAIRO_STATUS_SUCCESS);
}

TEST_CASE("a background picture that embeds one beyond the limit is not drawn, and the map says why") {
    // The scheme in capitals: the address is read without regard to case.
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                      "width='400' height='300'><rect width='400' height='300' fill='#00ff00'/><image "
                      "width='400' height='300' xlink:href='DATA:image/png;base64," +
                      drawingtest::base64(drawingtest::pngClaiming(16000, 16000)) + "'/></svg>";
    std::string network = "{\"files\": [" + fileRow(3004, "floor plan.svg", "{\"text\": \"" + svg + "\"}") +
                          "], \"objects\": {\"Network Map\": [{\"sys-id\": 500, \"sys-name\": \"Floors\", "
                          "\"imageID\": 3004, \"imageScale\": 100}], \"Network Map Element\": [{\"sys-id\": 710, "
                          "\"sys-name\": \"\", \"mapID\": 500, \"type\": 0, \"itemType\": 3, \"itemX\": 300, "
                          "\"itemY\": 80, \"itemUseImage\": true, \"itemImage\": 3004}]}}";
    MapServer map(network, 500, Point(480, 120));
    RecordingDrawer* drawer = map.drawer;
    REQUIRE(map.harness.runUntil(
        [&] { return !drawer->backgroundProblem().empty() && !drawer->pictureProblem().empty(); }, 10000));
    CHECK(drawer->backgroundProblem() ==
          "The map's background picture floor plan.svg is not shown: embedded picture too big: 16000 x 16000");
    CHECK(drawer->pictureProblem() ==
          "The picture floor plan.svg of a map element is not shown: embedded picture too big: 16000 x 16000");
    CHECK(drawer->backgroundSize() == Point());
    // The note over the map, cut with "..." to its width.
    CHECK_PICTURE(frameOf(drawer, Point(480, 120)), "map-background-refused");
    TestImage narrow = frameOf(drawer, Point(200, 60));
    CHECK(narrow.at(199, 59) == 0xFFFFFF);
    CHECK_PICTURE(narrow, "map-background-refused-narrow");
}

TEST_CASE("a background picture too costly to draw is not drawn, and the map says so as for one too large") {
    auto svgz = [](const std::string& text) {
        return drawingtest::gzipped("<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'><rect "
                                    "width='400' height='300' fill='#00ff00'/><text x='0' y='20'>" +
                                    text + "</text></svg>");
    };
    std::string line;
    for (int i = 0; i < 3000; ++i)
        line += "abcdefghi ";
    struct Case {
        const char* what;
        std::string file;
        const char* problem;
    };
    const Case cases[] = {
        // 1 KB compressed: the count of its text refuses it as it loads.
        {"a text of a million characters", svgz(std::string(1000000, 'x')),
         "SVG document refused: it would draw more than 32768 characters of text"},
        // Within the counts: its rendering passes the budget and is ended.
        {"a line of 30,000 characters", svgz(line), "picture too costly to draw: more than "},
    };
    for (const Case& c : cases) {
        std::string what = c.what;
        CAPTURE(what);
        std::string network = "{\"files\": [" +
                              fileRow(3005, "plan.svgz", "{\"hex\": \"" + hexOf(c.file) + "\"}") +
                              "], \"objects\": {\"Network Map\": [{\"sys-id\": 500, \"sys-name\": \"Floors\", "
                              "\"imageID\": 3005, \"imageScale\": 100}]}}";
        MapServer map(network, 500, Point(480, 120));
        RecordingDrawer* drawer = map.drawer;
        // Loaded (or refused as it loads); then the first paint asks for
        // the rendering, whose end is told by the note.
        REQUIRE(map.harness.runUntil(
            [&] { return drawer->hasBackground() || !drawer->backgroundProblem().empty(); }, 20000));
        frameOf(drawer, Point(480, 120));
        REQUIRE(map.harness.runUntil([&] { return !drawer->backgroundProblem().empty(); }, 60000));
        std::string expected = std::string("The map's background picture plan.svgz is not shown: ") + c.problem;
        CHECK(std::string(drawer->backgroundProblem().c_str()).substr(0, expected.size()) == expected);
        CHECK_FALSE(drawer->backgroundRenderPending());
        // No green: the picture is not drawn, and no rendering is asked for
        // again.
        TestImage frame = frameOf(drawer, Point(480, 120));
        CHECK(frame.at(300, 100) == 0xFFFFFF);
        CHECK_FALSE(drawer->backgroundRenderPending());
    }
}
