#include "client/maps/nodeview.h"

#include "client/framework/scaledfont.h"
#include "client/maps/mapcascade.h"
#include "client/maps/netmapdrawer.h"
#include "common/amirror.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "common/templatecontext.h"

#include <cairo.h>

namespace {

const char* const unknownLabel = "(unknown)";
const char* const removedLabel = "(removed)";
// Its object exists on the server, but the table's read did not bring it.
const char* const notReadLabel = "(not read)";
const uint32_t noColor = 0xFFFFFFFFu;
const uint32_t mapCoordinateLimit = 65535;

// A device's and a submap's colour levels of each status.
struct StatusColors {
    DeviceStatus status;
    MapColorLevels device;
    MapColorLevels submap;
};
const StatusColors statusColors[] = {
    {DeviceStatus::unknown,
     {&NetworkMapElement::itemUseUnknownColor, &NetworkMapElement::itemUnknownColor, &NetworkMap::useUnknownColor,
      &NetworkMap::unknownColor, &Config::mapUnknownColor},
     {&NetworkMapElement::itemUseUnknownColor, &NetworkMapElement::itemUnknownColor, &NetworkMap::useSubmapColor,
      &NetworkMap::submapColor, &Config::mapSubmapColor}},
    {DeviceStatus::up,
     {&NetworkMapElement::itemUseUpColor, &NetworkMapElement::itemUpColor, &NetworkMap::useUpColor,
      &NetworkMap::upColor, &Config::mapUpColor},
     {&NetworkMapElement::itemUseUpColor, &NetworkMapElement::itemUpColor, &NetworkMap::useSubmapUpColor,
      &NetworkMap::submapUpColor, &Config::mapSubmapUpColor}},
    {DeviceStatus::partiallyDown,
     {&NetworkMapElement::itemUseDownPartialColor, &NetworkMapElement::itemDownPartialColor,
      &NetworkMap::useDownPartialColor, &NetworkMap::downPartialColor, &Config::mapDownPartialColor},
     {&NetworkMapElement::itemUseDownPartialColor, &NetworkMapElement::itemDownPartialColor,
      &NetworkMap::useSubmapDownPartialColor, &NetworkMap::submapDownPartialColor,
      &Config::mapSubmapDownPartialColor}},
    {DeviceStatus::down,
     {&NetworkMapElement::itemUseDownCompleteColor, &NetworkMapElement::itemDownCompleteColor,
      &NetworkMap::useDownCompleteColor, &NetworkMap::downCompleteColor, &Config::mapDownCompleteColor},
     {&NetworkMapElement::itemUseDownCompleteColor, &NetworkMapElement::itemDownCompleteColor,
      &NetworkMap::useSubmapDownCompleteColor, &NetworkMap::submapDownCompleteColor,
      &Config::mapSubmapDownCompleteColor}},
    {DeviceStatus::acked,
     {&NetworkMapElement::itemUseAckedColor, &NetworkMapElement::itemAckedColor, &NetworkMap::useAckedColor,
      &NetworkMap::ackedColor, &Config::mapAckedColor},
     {&NetworkMapElement::itemUseAckedColor, &NetworkMapElement::itemAckedColor, &NetworkMap::useSubmapAckedColor,
      &NetworkMap::submapAckedColor, &Config::mapSubmapAckedColor}},
};

const StatusColors* colorsOf(uint32_t status) {
    for (const StatusColors& colors : statusColors)
        if (uint32_t(colors.status) == status)
            return &colors;
    return nullptr;
}

// A network's and a static item's one colour.
const MapColorLevels networkColor = {&NetworkMapElement::itemUseUpColor, &NetworkMapElement::itemUpColor,
                                  &NetworkMap::useNetworkColor, &NetworkMap::networkColor, &Config::mapNetworkColor};
const MapColorLevels staticColor = {&NetworkMapElement::itemUseUpColor, &NetworkMapElement::itemUpColor,
                                 &NetworkMap::useStaticColor, &NetworkMap::staticColor, &Config::mapStaticColor};

// The shape, font and label of one item type at the map's and the
// configuration's level.
struct ItemLook {
    MapItemType type;
    bool NetworkMap::*useShape;
    uint32_t NetworkMap::*shape;
    uint32_t Config::*configShape;
    bool NetworkMap::*useFont;
    vector<unsigned char> NetworkMap::*font;
    vector<unsigned char> Config::*configFont;
};
const ItemLook itemLooks[] = {
    {MapItemType::device, &NetworkMap::useDeviceShape, &NetworkMap::deviceShape, &Config::mapDeviceShape,
     &NetworkMap::useDeviceFont, &NetworkMap::deviceFont, &Config::mapDeviceFont},
    {MapItemType::network, &NetworkMap::useNetworkShape, &NetworkMap::networkShape, &Config::mapNetworkShape,
     &NetworkMap::useNetworkFont, &NetworkMap::networkFont, &Config::mapNetworkFont},
    {MapItemType::submap, &NetworkMap::useSubmapShape, &NetworkMap::submapShape, &Config::mapSubmapShape,
     &NetworkMap::useSubmapFont, &NetworkMap::submapFont, &Config::mapSubmapFont},
    {MapItemType::staticItem, &NetworkMap::useStaticShape, &NetworkMap::staticShape, &Config::mapStaticShape,
     &NetworkMap::useStaticFont, &NetworkMap::staticFont, &Config::mapStaticFont},
};

const ItemLook* lookOf(uint32_t itemType) {
    for (const ItemLook& look : itemLooks)
        if (uint32_t(look.type) == itemType)
            return &look;
    return nullptr;
}

template <class T>
T* findIn(AMirror* mirror, uint32_t id) {
    return mirror ? static_cast<T*>(mirror->find(id)) : nullptr;
}

}  // namespace

NodeView::NodeView(NetMapDrawer* drawer, NetworkMapElement* element)
    : MapElementView(drawer, element), visited(false), deviceTypeId(noId), waitingParents(0) {
    if (element->itemType == MapItemType::device) {
        device = findIn<Device>(drawer->mirrors().deviceMirror(), element->itemID);
        if (device) {
            parents = device->parentIDs;
            deviceTypeId = device->typeID;
            deviceType = findIn<DeviceType>(drawer->mirrors().deviceTypeMirror(), deviceTypeId);
        }
    } else if (element->itemType == MapItemType::submap) {
        submap = findIn<NetworkMap>(drawer->mirrors().mapMirror(), element->itemID);
    }
    position = elementPosition();
    relabel();
    updateImage();
}

NodeView::~NodeView() {}

bool NodeView::isDeviceItem() const {
    return element->itemType == MapItemType::device;
}

void NodeView::setDevice(Device* found) {
    device = found;
    removed = false;
}

void NodeView::markDeviceRemoved() {
    device = nullptr;
    removed = true;
}

void NodeView::setDeviceType(DeviceType* type) {
    deviceType = type;
}

void NodeView::setSubmap(NetworkMap* map) {
    submap = map;
}

Point NodeView::elementPosition() const {
    // A place the editor gave it before the server has it wins.
    Point local;
    if (drawer && drawer->viewState().getLocalPosition(element->id, local))
        return drawer->viewState().zoomed(local);
    // Far outside the map's coordinates, an element stands at its edge.
    uint32_t x = element->itemX > mapCoordinateLimit ? mapCoordinateLimit : element->itemX;
    uint32_t y = element->itemY > mapCoordinateLimit ? mapCoordinateLimit : element->itemY;
    return drawer ? drawer->viewState().zoomed(Point(int(x), int(y))) : Point(int(x), int(y));
}

void NodeView::moveTo(const Point& point) {
    Point delta(point.x - position.x, point.y - position.y);
    position = point;
    if (outline)
        bounds.offset(delta.x, delta.y);
    if (drawer)
        drawer->geometryChanged();
}

bool NodeView::notRead(AMirror* mirror) const {
    return mirror && mirror->wasNotRead(element->itemID);
}

string NodeView::getLabel() {
    if (!drawer)
        return string();
    NetworkMap* map = drawer->settings();
    Config* config = drawer->mirrors().config();
    TemplateContext* templates = drawer->templates();
    string text;
    switch (MapItemType(element->itemType)) {
    case MapItemType::device:
        if (!device)
            return string(removed ? removedLabel : notRead(drawer->mirrors().deviceMirror()) ? notReadLabel : unknownLabel);
        text = MapElementView::getLabel();
        if (templates)
            text = templates->devicesWithType()->substitute(text, TemplateSubject(device.get()));
        break;
    case MapItemType::network: {
        string pattern = element->itemUseLabel             ? element->name
                         : map && map->useNetworkLabel ? map->networkLabel
                                                        : config->mapNetworkLabel;
        BaseObject* network = findIn<BaseObject>(drawer->mirrors().networkMirror(), element->itemID);
        if (!network)
            return string(notRead(drawer->mirrors().networkMirror()) ? notReadLabel : unknownLabel);
        text = templates ? templates->networks()->substitute(pattern, TemplateSubject(network)) : pattern;
        break;
    }
    case MapItemType::submap: {
        string pattern = element->itemUseLabel            ? element->name
                         : map && map->useSubmapLabel ? map->submapLabel
                                                       : config->mapSubmapLabel;
        if (!submap)
            return string(notRead(drawer->mirrors().mapMirror()) ? notReadLabel : unknownLabel);
        text = templates ? templates->netMaps()->substitute(pattern, TemplateSubject(submap.get())) : pattern;
        break;
    }
    case MapItemType::staticItem:
        text = element->name;
        break;
    default:
        break;
    }
    text = boundLabel(text);
    return text.empty() ? string(" ") : text;
}

uint32_t NodeView::getShape() {
    if (element->itemUseShape)
        return element->itemShape;
    const ItemLook* look = lookOf(element->itemType);
    if (!look || !drawer)
        return 0;
    NetworkMap* map = drawer->settings();
    return map && map->*look->useShape ? map->*look->shape : drawer->mirrors().config()->*look->configShape;
}

RefPtr<ScaledFont> NodeView::getFont() {
    if (element->itemUseFont)
        return fontOf(element->itemFont);
    const ItemLook* look = lookOf(element->itemType);
    if (!look || !drawer)
        return nullptr;
    NetworkMap* map = drawer->settings();
    return fontOf(map && map->*look->useFont ? map->*look->font : drawer->mirrors().config()->*look->configFont);
}

uint32_t NodeView::getColor() {
    if (!drawer)
        return noColor;
    NetworkMap* map = drawer->settings();
    Config* config = drawer->mirrors().config();
    switch (MapItemType(element->itemType)) {
    case MapItemType::device:
        if (const StatusColors* colors = device ? colorsOf(device->status) : nullptr)
            return cascadeColor(colors->device, element, map, config);
        return noColor;
    case MapItemType::submap:
        if (const StatusColors* colors = submap ? colorsOf(submap->status) : nullptr)
            return cascadeColor(colors->submap, element, map, config);
        return noColor;
    case MapItemType::network:
        return cascadeColor(networkColor, element, map, config);
    case MapItemType::staticItem:
        return cascadeColor(staticColor, element, map, config);
    default:
        return noColor;
    }
}

uint32_t NodeView::getImageId() {
    if (element->itemUseImage)
        return element->itemImage;
    if (element->itemType == MapItemType::device && deviceType)
        return deviceType->imageID;
    return noId;
}

uint32_t NodeView::getImageScale() {
    uint32_t scale = 100;
    if (element->itemUseImageScale)
        scale = element->itemImageScale;
    else if (element->itemType == MapItemType::device && deviceType)
        scale = deviceType->imageScale;
    return zoomedImageScale(scale);
}

MapPath NodeView::buildPath(Rect& outBounds) {
    position = elementPosition();
    uint32_t shape = getShape();
    Point content = contentSize();
    int zoom = drawer ? drawer->viewState().getZoom() : 100;
    Rect around;
    MapPath path;
    if (drawer) {
        path = drawer->shapeOutline(MapShapeKey{shape, content.x, content.y, zoom}, around);
    } else {
        path = makeShapePath(shape, content, zoom);
        around = path ? pathBounds(path) : Rect();
    }
    if (!path) {
        outBounds = Rect();
        return path;
    }
    outBounds = around.offset(position.x, position.y);
    return path;
}

void NodeView::draw(cairo_t* cr, const Point& scroll, bool selected) {
    if (!outline)
        return;
    // Moved there and back rather than saved and restored: the label's font
    // then stays set for the next node, which mostly has the same one (set
    // again, it costs nothing; after a restore cairo looks it up anew).
    // Every view sets the source it draws with.
    double x = position.x - scroll.x, y = position.y - scroll.y;
    cairo_translate(cr, x, y);
    outline.appendTo(cr);
    fillContent(cr, bounds.height(), selected);
    drawContent(cr);
    cairo_translate(cr, -x, -y);
}

bool NodeView::hitTest(const Point& point) {
    if (!outline || !bounds.contains(point))
        return false;
    return outline.contains(point.x - position.x, point.y - position.y);
}
