// The element views as a map shows them, drawn offscreen with the pinned
// fonts and compared with golden pictures: every shape in every device
// status with and without gradients, the other item kinds, and links in
// their styles and loads.

#include "mapfixture.h"

#include "../gui/screenshot.h"

#include "client/maps/linkview.h"
#include "client/maps/nodeview.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"

#include <string>

using namespace maptest;

namespace {

const uint32_t mapId = 500;
const char* const statusNames[] = {"unknown", "up", "partial", "down", "acked"};

std::string field(const char* name, const std::string& value) {
    return std::string("\"") + name + "\": " + value;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Eight shapes down, five device statuses across: every element shows the
// device of its column and a label of the device's name.
std::string shapesNetwork() {
    std::string devices, elements, labels;
    for (uint32_t status = 0; status < 5; ++status) {
        uint32_t device = 600 + status;
        std::string elementIds;
        for (uint32_t shape = 0; shape < 8; ++shape) {
            uint32_t element = 700 + status * 8 + shape;
            uint32_t label = 800 + status * 8 + shape;
            elementIds += (shape ? "," : "") + std::to_string(element);
            elements += std::string(elements.empty() ? "" : ",") + "{" + field("sys-id", std::to_string(element)) +
                        ", \"sys-name\": \"\", \"mapID\": 500, \"type\": 0, \"itemType\": 0, " +
                        field("itemID", std::to_string(device)) + ", " +
                        field("itemX", std::to_string(62 + status * 124)) + ", " +
                        field("itemY", std::to_string(36 + shape * 70)) + ", \"itemUseShape\": true, " +
                        field("itemShape", std::to_string(shape)) + ", " + field("labelID", std::to_string(label)) +
                        "}";
            labels += std::string(labels.empty() ? "" : ",") + "{" + field("sys-id", std::to_string(label)) +
                      ", \"sys-name\": \"\", " + field("deviceID", std::to_string(device)) +
                      ", \"expanded\": \"[Device.Name]\"}";
        }
        std::string mapIds;
        for (int shape = 0; shape < 8; ++shape)
            mapIds += shape ? ",500" : "500";
        devices += std::string(devices.empty() ? "" : ",") + "{" + field("sys-id", std::to_string(device)) + ", " +
                   field("sys-name", quoted(statusNames[status])) + ", " + field("status", std::to_string(status)) +
                   ", \"netMapIDs\": {\"u32s\": [" + mapIds + "]}, \"netMapElementIDs\": {\"u32s\": [" + elementIds +
                   "]}}";
    }
    return "{\"objects\": {\"Network Map\": [{\"sys-id\": 500, \"sys-name\": \"Shapes\", \"status\": 1}], "
           "\"Device\": [" +
           devices + "], \"Network Map Element\": [" + elements + "], \"Label\": [" + labels + "]}}";
}

// A network, a submap, a static item and four devices joined by links of
// each style; the first link carries the load of an SNMP interface at half
// its speed and a label box.
std::string itemsNetwork() {
    return R"({"objects": {
  "Network Map": [
    {"sys-id": 500, "sys-name": "Items", "status": 1, "useNetworkLabel": true, "networkLabel": "[Network.Name]"},
    {"sys-id": 501, "sys-name": "Branch", "status": 3}],
  "Network": [{"sys-id": 510, "sys-name": "Office LAN", "netMapID": 500, "netMapElementID": 710}],
  "Device": [
    {"sys-id": 600, "sys-name": "gw", "status": 1, "addresses": {"hex": "0a000001"}, "agentID": 4294967295,
     "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [700]}},
    {"sys-id": 601, "sys-name": "sw", "status": 2, "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [701]}},
    {"sys-id": 602, "sys-name": "srv", "status": 1, "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [702]}},
    {"sys-id": 603, "sys-name": "cam", "status": 3, "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [703]}}],
  "Link Type": [
    {"sys-id": 900, "sys-name": "solid", "style": 0, "thickness": 3},
    {"sys-id": 901, "sys-name": "dashed", "style": 1, "thickness": 2},
    {"sys-id": 902, "sys-name": "dotted", "style": 2, "thickness": 3},
    {"sys-id": 903, "sys-name": "zigzag", "style": 3, "thickness": 2}],
  "Link": [
    {"sys-id": 950, "sys-name": "uplink", "typeID": 900, "masteringType": 1, "masterDevice": 600,
     "masterInterface": 2, "speed": {"u64": 1000}, "netMapID": 500, "netMapElementID": 750},
    {"sys-id": 951, "sys-name": "b", "typeID": 901, "netMapID": 500, "netMapElementID": 751},
    {"sys-id": 952, "sys-name": "c", "typeID": 902, "netMapID": 500, "netMapElementID": 752},
    {"sys-id": 953, "sys-name": "d", "typeID": 903, "netMapID": 500, "netMapElementID": 753}],
  "Snmp Interface": [
    {"sys-id": 990, "sys-name": "ether2", "agentID": 0, "addr": {"hex": "0a000001"}, "ifIndex": 2,
     "speed": {"u64": 100}, "inOctetsRate": {"u64": 300}, "outOctetsRate": {"u64": 500}}],
  "Label": [
    {"sys-id": 800, "sys-name": "", "deviceID": 600, "expanded": "[Device.Name]\r\n10.0.0.1"},
    {"sys-id": 801, "sys-name": "", "deviceID": 601, "expanded": "[Device.Name]"},
    {"sys-id": 802, "sys-name": "", "deviceID": 602, "expanded": "[Device.Name]"},
    {"sys-id": 803, "sys-name": "", "deviceID": 603, "expanded": "[Device.Name]"},
    {"sys-id": 850, "sys-name": "", "linkID": 950, "expanded": "[Interface.Name]"}],
  "Network Map Element": [
    {"sys-id": 700, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 600, "itemX": 200, "itemY": 60,
     "labelID": 800},
    {"sys-id": 701, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 601, "itemX": 60, "itemY": 220,
     "labelID": 801},
    {"sys-id": 702, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 602, "itemX": 200, "itemY": 220,
     "labelID": 802},
    {"sys-id": 703, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 603, "itemX": 340, "itemY": 220,
     "labelID": 803},
    {"sys-id": 710, "sys-name": "", "mapID": 500, "type": 0, "itemType": 1, "itemID": 510, "itemX": 60, "itemY": 60},
    {"sys-id": 711, "sys-name": "[NetMap.Name]", "mapID": 500, "type": 0, "itemType": 2, "itemID": 501,
     "itemUseLabel": true, "itemX": 340, "itemY": 60},
    {"sys-id": 712, "sys-name": "note\r\ntwo lines", "mapID": 500, "type": 0, "itemType": 3, "itemX": 200,
     "itemY": 320},
    {"sys-id": 750, "sys-name": "", "mapID": 500, "type": 1, "linkFrom": 700, "linkTo": 702, "linkID": 950,
     "labelID": 850},
    {"sys-id": 751, "sys-name": "", "mapID": 500, "type": 1, "linkFrom": 700, "linkTo": 701, "linkID": 951},
    {"sys-id": 752, "sys-name": "", "mapID": 500, "type": 1, "linkFrom": 700, "linkTo": 703, "linkID": 952},
    {"sys-id": 753, "sys-name": "", "mapID": 500, "type": 1, "linkFrom": 701, "linkTo": 710, "linkID": 953}]
}})";
}

}  // namespace

TEST_CASE("every shape in every device status, with and without gradients, as golden pictures") {
    MapServer map(shapesNetwork(), mapId, Point(620, 580));
    RecordingDrawer* drawer = map.drawer;
    CHECK(drawer->loads == 1);
    REQUIRE(drawer->nodeViews().size() == 40);
    // The labels are the label objects expanded for each device.
    NodeView* down = drawer->findNode(700 + 3 * 8);
    REQUIRE(down);
    down->prepare();
    CHECK(down->getLabelText() == "down");
    CHECK(down->getColor() == drawer->mirrors().config()->mapDownCompleteColor);
    CHECK(drawer->findNode(700)->getColor() == drawer->mirrors().config()->mapUnknownColor);
    CHECK_PICTURE(frameOf(drawer, Point(620, 580)), "map-shapes-gradients");

    // Without gradients the fill is halfway between the colour and white; a
    // selected node's halfway toward 0xC04040.
    drawer->invalidated.clear();
    map.change("Server Configuration", map.session->getConfig()->id,
               [](Message& fields) { fields.setBool("mapGradients", false); });
    CHECK(!drawer->mirrors().config()->mapGradients);
    CHECK(drawer->repaintedAll());
    Point at = down->getPosition();
    drawer->viewState().selectAt(drawer->findNode(700 + 1 * 8)->getPosition());
    TestImage flat = frameOf(drawer, Point(620, 580));
    CHECK_PICTURE(flat, "map-shapes-flat");
    // Inside the rectangle of the down device, beside its label.
    Rect bounds = down->getBounds();
    CHECK(pixelDistance(flat.at(bounds.left + 3, at.y), pixelOf(blendColor(0x0606FF, 0xFFFFFF, 50))) <= 2);
    NodeView* selected = drawer->findNode(700 + 1 * 8);
    CHECK(pixelDistance(flat.at(selected->getBounds().left + 3, selected->getPosition().y),
                        pixelOf(blendColor(drawer->mirrors().config()->mapUpColor, 0xC04040, 50))) <= 2);
}

TEST_CASE("networks, submaps, static items and links in their styles, loads and label boxes") {
    MapServer map(itemsNetwork(), mapId, Point(420, 380));
    RecordingDrawer* drawer = map.drawer;
    NodeView* network = drawer->findNode(710);
    NodeView* submap = drawer->findNode(711);
    NodeView* note = drawer->findNode(712);
    REQUIRE(network);
    REQUIRE(submap);
    REQUIRE(note);
    for (NodeView* node : {network, submap, note})
        node->prepare();
    // The map's network label, the element's own submap template, a static
    // item's name.
    CHECK(network->getLabelText() == "Office LAN");
    CHECK(submap->getLabelText() == "Branch");
    CHECK(note->getLabelText() == "note\r\ntwo lines");
    // A network and a static item have one colour; a submap is coloured by
    // its map's status (3: down).
    CHECK(network->getColor() == drawer->mirrors().config()->mapNetworkColor);
    CHECK(note->getColor() == drawer->mirrors().config()->mapStaticColor);
    CHECK(submap->getColor() == drawer->mirrors().config()->mapSubmapDownCompleteColor);

    // The uplink is bound to the SNMP interface of its master device: its
    // load is the larger rate against the link's own speed, 500 of 1000.
    LinkView* uplink = drawer->findLink(750);
    REQUIRE(uplink);
    uplink->prepare();
    CHECK(uplink->snmpInterface);
    CHECK(uplink->loadPercent() == 50);
    CHECK(uplink->lineColor() == blendColor(drawer->mirrors().config()->mapLinkColor, drawer->mirrors().config()->mapLinkFullColor, 50));
    CHECK(uplink->getLabelText() == "ether2");
    CHECK(!uplink->getLabelBoxBounds().isEmpty());
    CHECK_PICTURE(frameOf(drawer, Point(420, 380)), "map-items-links");

    // In the dependency layer only devices are drawn and hit: the network
    // and the submap are not.
    drawer->setLayer(MapLayer::dependencies);
    CHECK(drawer->hitTest(network->getPosition()) == nullptr);
    CHECK(drawer->hitTest(submap->getPosition()) == nullptr);
    CHECK(drawer->hitTest(drawer->findNode(700)->getPosition()) == drawer->findNode(700));
    TestImage layer = frameOf(drawer, Point(420, 380));
    CHECK(layer.at(network->getPosition().x, network->getPosition().y) == 0xFFFFFF);
    drawer->setLayer(MapLayer::links);

    // Without its own speed the interface's counts, and a rate above it caps
    // at 100; with no speed at all the division is by 1.
    map.change("Link", 950, [](Message& fields) { fields.setU64("speed", 0); });
    CHECK(uplink->loadPercent() == 100);
    map.change("Snmp Interface", 990, [](Message& fields) {
        fields.setU64("speed", 0);
        fields.setU64("inOctetsRate", 0);
        fields.setU64("outOctetsRate", 0);
    });
    CHECK(uplink->loadPercent() == 0);
    CHECK(uplink->lineColor() == drawer->mirrors().config()->mapLinkColor);
}

TEST_CASE("dependency arrows straight and curved along the links, as golden pictures") {
    // Each device depends on the one above and left of it; rows and columns
    // are joined by links, so a curved arrow bends along them.
    MapServer map("{\"grid\": {\"columns\": 4, \"rows\": 3, \"parents\": \"diagonal\", \"spacing\": 140, "
                  "\"mapId\": 500, \"labels\": false}}",
                  mapId, Point(560, 360));
    RecordingDrawer* drawer = map.drawer;
    REQUIRE(drawer->dependencyViews().size() == 6);
    drawer->setLayer(MapLayer::dependencies);
    CHECK(drawer->mirrors().config()->mapDepStyle == 1);
    CHECK_PICTURE(frameOf(drawer, Point(560, 360)), "map-arrows-curved");
    map.change("Server Configuration", map.session->getConfig()->id,
               [](Message& fields) { fields.setU32("mapDepStyle", 0); });
    CHECK_PICTURE(frameOf(drawer, Point(560, 360)), "map-arrows-straight");
}
