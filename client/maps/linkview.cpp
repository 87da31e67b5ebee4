#include "client/maps/linkview.h"

#include "client/framework/scaledfont.h"
#include "client/maps/mapcascade.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"
#include "common/amirror.h"
#include "common/config.h"
#include "common/networktypes.h"
#include "common/routertypes.h"
#include "common/snmprowtypes.h"
#include "common/templatecontext.h"

#include <cairo.h>
#include <math.h>

namespace {

// The widths (unzoomed pixels) the editors let one choose: an element's own
// 1 to 10, a link type's 1 to 100. A width from the server is kept to them.
const uint32_t maxElementLineWidth = 10;
const uint32_t maxTypeLineWidth = 100;

// The colours of a link: its line and its label box, each from no load to
// full load. The element reuses its item colour fields for them.
const MapColorLevels lineBase = {&NetworkMapElement::itemUseUpColor, &NetworkMapElement::itemUpColor,
                                 &NetworkMap::useLinkColor, &NetworkMap::linkColor, &Config::mapLinkColor};
const MapColorLevels lineFull = {&NetworkMapElement::itemUseDownCompleteColor,
                                 &NetworkMapElement::itemDownCompleteColor, &NetworkMap::useLinkFullColor,
                                 &NetworkMap::linkFullColor, &Config::mapLinkFullColor};
const MapColorLevels labelBase = {&NetworkMapElement::itemUseDownPartialColor,
                                  &NetworkMapElement::itemDownPartialColor, &NetworkMap::useLinkLabelColor,
                                  &NetworkMap::linkLabelColor, &Config::mapLinkLabelColor};
const MapColorLevels labelFull = {&NetworkMapElement::itemUseUnknownColor, &NetworkMapElement::itemUnknownColor,
                                  &NetworkMap::useLinkFullLabelColor, &NetworkMap::linkFullLabelColor,
                                  &Config::mapLinkFullLabelColor};

// The larger of two rates x 100 / speed, in whole percent, at most 100; the
// link's speed, else the interface's, else 1.
uint32_t loadOf(uint64_t linkSpeed, uint64_t interfaceSpeed, uint64_t first, uint64_t second) {
    uint64_t speed = linkSpeed ? linkSpeed : interfaceSpeed ? interfaceSpeed : 1;
    uint64_t rate = first > second ? first : second;
    unsigned __int128 percent = (unsigned __int128)rate * 100 / speed;
    return percent > 100 ? 100 : uint32_t(percent);
}

}  // namespace

LinkView::LinkView(NetMapDrawer* drawer, NetworkMapElement* element)
    : MapElementView(drawer, element), linkTypeId(noId) {
    AMirror* links = drawer->mirrors().linkMirror();
    link = links ? static_cast<Link*>(links->find(element->linkID)) : nullptr;
    if (link) {
        linkTypeId = link->typeID;
        AMirror* types = drawer->mirrors().linkTypeMirror();
        linkType = types ? static_cast<LinkType*>(types->find(linkTypeId)) : nullptr;
    }
    relabel();
    updateImage();
}

LinkView::~LinkView() {}

void LinkView::detach() {
    MapElementView::detach();
    from = nullptr;
    to = nullptr;
}

void LinkView::forgetEnd(NodeView* node) {
    if (from == node) {
        from = nullptr;
        fromPoint = Point();
    }
    if (to == node) {
        to = nullptr;
        toPoint = Point();
    }
    dropPaths();
}

string LinkView::getLabel() {
    if (!drawer)
        return string();
    // A link element without a link object shows its own label; one whose
    // link is missing says so.
    if (!link && element->linkID != noId)
        return string("(unknown)");
    TemplateContext* templates = drawer->templates();
    string text;
    if (link && link->masteringType == LinkMasteringType::snmp) {
        text = MapElementView::getLabel();
        if (templates)
            text = templates->snmpInterfaces()->substitute(text, TemplateSubject(snmpInterface.get()));
    } else if (link && link->masteringType == LinkMasteringType::zorvanix) {
        text = MapElementView::getLabel();
        if (templates)
            text = templates->routerInterfaces()->substitute(text, TemplateSubject(zorvanixInterface.get()));
    } else if (element->itemUseLabel) {
        text = element->name;
    }
    return boundLabel(text);
}

RefPtr<ScaledFont> LinkView::getFont() {
    if (element->itemUseFont)
        return fontOf(element->itemFont);
    if (!drawer)
        return nullptr;
    NetworkMap* map = drawer->settings();
    return fontOf(map && map->useLinkFont ? map->linkFont : drawer->mirrors().config()->mapLinkFont);
}

uint32_t LinkView::loadPercent() {
    uint64_t speed = link ? link->speed : 0;
    if (zorvanixInterface) {
        ZorvanixInterface* iface = static_cast<ZorvanixInterface*>(zorvanixInterface.get());
        return loadOf(speed, iface->speedBps, iface->answTxB, iface->answRxB);
    }
    if (snmpInterface) {
        SnmpInterface* iface = static_cast<SnmpInterface*>(snmpInterface.get());
        return loadOf(speed, iface->speed, iface->outOctetsRate, iface->inOctetsRate);
    }
    return 0;
}

uint32_t LinkView::loadColor(const MapColorLevels& idle, const MapColorLevels& full) {
    if (!drawer)
        return 0;
    NetworkMap* map = drawer->settings();
    Config* config = drawer->mirrors().config();
    return blendColor(cascadeColor(idle, element, map, config), cascadeColor(full, element, map, config),
                      int(loadPercent()));
}

uint32_t LinkView::lineColor() {
    return loadColor(lineBase, lineFull);
}

uint32_t LinkView::getColor() {
    return loadColor(labelBase, labelFull);
}

uint32_t LinkView::getImageId() {
    return element->itemUseImage ? element->itemImage : noId;
}

uint32_t LinkView::getImageScale() {
    return zoomedImageScale(element->itemUseImageScale ? element->itemImageScale : 100);
}

double LinkView::lineWidth() {
    uint32_t width = 4;
    if (element->linkUseWidth)
        width = element->linkWidth > maxElementLineWidth ? maxElementLineWidth : element->linkWidth;
    else if (linkType)
        width = linkType->thickness > maxTypeLineWidth ? maxTypeLineWidth : linkType->thickness;
    if (width < 1)
        width = 1;
    return drawer ? zoomedDouble(width, drawer->viewState().getZoom()) : double(width);
}

uint32_t LinkView::style() {
    return linkType ? linkType->style : uint32_t(LinkTypeStyle::solid);
}

Point LinkView::centre() const {
    return Point(int((int64_t(fromPoint.x) + toPoint.x) / 2), int((int64_t(fromPoint.y) + toPoint.y) / 2));
}

void LinkView::prepare() {
    if (!drawer)
        return;
    if (!from) {
        from = drawer->findNode(element->linkFrom);
        fromPoint = Point();
    }
    if (!to) {
        to = drawer->findNode(element->linkTo);
        toPoint = Point();
    }
    if (!from || !to) {
        if (outline)
            dropPaths();
        return;
    }
    if (fromPoint != from->getPosition() || toPoint != to->getPosition() || !outline) {
        fromPoint = from->getPosition();
        toPoint = to->getPosition();
        dropPaths();
    }
    MapElementView::prepare();
}

bool LinkView::mayMeet(const Rect& area) {
    if (!drawer || !labelRead || !label.empty())
        return true;
    NodeView* a = from ? from.get() : drawer->findNode(element->linkFrom);
    NodeView* b = to ? to.get() : drawer->findNode(element->linkTo);
    if (!a || !b || !a->hasOutline() || !b->hasOutline())
        return true;
    Point p = a->getPosition();
    Point q = b->getPosition();
    // A zigzag strays up to a tenth of the length and three widths more
    // from the segment; a round cap half a width.
    double width = lineWidth();
    double length = fabs(double(q.x) - p.x) + fabs(double(q.y) - p.y);
    int64_t margin = int64_t(ceil(0.15 * length + 8 * width)) + 4;
    int64_t left = (p.x < q.x ? p.x : q.x) - margin;
    int64_t right = (p.x < q.x ? q.x : p.x) + margin;
    int64_t top = (p.y < q.y ? p.y : q.y) - margin;
    int64_t bottom = (p.y < q.y ? q.y : p.y) + margin;
    return left < area.right && area.left < right && top < area.bottom && area.top < bottom;
}

MapPath LinkView::buildPath(Rect& outBounds) {
    outBounds = Rect();
    line.reset();
    if (!from || !to)
        return MapPath();
    Point middle = centre();
    Point a(fromPoint.x - middle.x, fromPoint.y - middle.y);
    Point b(toPoint.x - middle.x, toPoint.y - middle.y);
    double width = lineWidth();
    line = style() == LinkTypeStyle::zigzag ? makeZigzagPath(a, b, width) : makeLineOutline(a, b, width);
    outBounds = pathBounds(line).offset(middle.x, middle.y);
    if (!label.empty()) {
        Rect around;
        labelBox = drawer->labelBoxOutline(contentSize(), around);
        labelBoxBounds = around.offset(middle.x, middle.y);
        outBounds.unite(labelBoxBounds);
    }
    return joinPaths(line, labelBox);
}

void LinkView::draw(cairo_t* cr, const Point& scroll, bool selected) {
    if (!outline)
        return;
    uint32_t color = lineColor();
    double width = lineWidth();
    Point a(fromPoint.x - scroll.x, fromPoint.y - scroll.y);
    Point b(toPoint.x - scroll.x, toPoint.y - scroll.y);
    cairo_save(cr);
    setMapColor(cr, selected ? lightenColor(color) : color);
    uint32_t lineStyle = style();
    drawnLineColor = color;
    drawnLineWidth = width;
    drawnLineStyle = lineStyle;
    drawnColor = notDrawn;
    if (lineStyle == LinkTypeStyle::zigzag) {
        makeZigzagPath(a, b, round(width)).appendTo(cr);
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // A dash of zero length would put the context into its error state.
        if (lineStyle == LinkTypeStyle::dashed && width > 0) {
            double dash = 4 * width;
            cairo_set_dash(cr, &dash, 1, 0);
        } else if (lineStyle == LinkTypeStyle::dotted && width > 0) {
            const double dots[] = {0.01, 2 * width};
            cairo_set_dash(cr, dots, 2, 0);
        }
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    if (labelBox && !label.empty()) {
        Point middle = centre();
        cairo_translate(cr, middle.x - scroll.x, middle.y - scroll.y);
        labelBox.appendTo(cr);
        fillContent(cr, labelBoxBounds.height(), selected);
        drawContent(cr);
    }
    cairo_restore(cr);
}

MapElementLook LinkView::shownLook() {
    MapElementLook seen = MapElementView::shownLook();
    seen.from = fromPoint;
    seen.to = toPoint;
    seen.lineColor = drawnLineColor;
    seen.lineWidth = drawnLineWidth;
    seen.lineStyle = drawnLineStyle;
    return seen;
}

MapElementLook LinkView::currentLook() {
    MapElementLook seen = MapElementView::shownLook();
    seen.from = fromPoint;
    seen.to = toPoint;
    // The label box is filled only with a label.
    seen.color = labelBox && !label.empty() ? getColor() : notDrawn;
    seen.lineColor = lineColor();
    seen.lineWidth = lineWidth();
    seen.lineStyle = style();
    return seen;
}

bool LinkView::hitTest(const Point& point) {
    if (!outline || !bounds.contains(point))
        return false;
    // Each part alone: where they overlap their windings may cancel.
    Point middle = centre();
    return line.contains(point.x - middle.x, point.y - middle.y) ||
           labelBox.contains(point.x - middle.x, point.y - middle.y);
}
