#include "client/maps/dependencyview.h"

#include "client/maps/linkview.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"
#include "common/config.h"
#include "common/networktypes.h"

#include <cairo.h>
#include <math.h>

namespace {

// What the settings offer (1 to 10 pixels, unzoomed).
const uint32_t maxThickness = 10;

RefPtr<NetworkMapElement> makeDependencyElement() {
    NetworkMapElement* element = new NetworkMapElement;
    element->type = uint32_t(MapElementType::dependency);
    return element;
}

// The other end of the link seen from the node, found through the drawer
// while the link has not looked its ends up yet.
NodeView* otherEnd(NetMapDrawer* drawer, LinkView* link, NodeView* node) {
    NodeView* from = link->from ? link->from.get() : drawer->findNode(link->getElement()->linkFrom);
    NodeView* to = link->to ? link->to.get() : drawer->findNode(link->getElement()->linkTo);
    if (from == node)
        return to;
    if (to == node)
        return from;
    return nullptr;
}

// The unit normal of the leg from a to b; (0, 1) for a leg of no length.
void legNormal(const Point& a, const Point& b, double& nx, double& ny) {
    double dx = double(b.x) - a.x;
    double dy = double(b.y) - a.y;
    double length = hypot(dx, dy);
    if (length == 0) {
        nx = 0;
        ny = 1;
        return;
    }
    nx = -dy / length;
    ny = dx / length;
}

}  // namespace

NodeView* firstHopToward(NetMapDrawer* drawer, NodeView* node, NodeView* target) {
    if (!drawer || !node || !target || node == target)
        return nullptr;
    // Each reached node with the neighbour of `node` it was reached through.
    vector<NodeView*> reached;
    vector<NodeView*> hops;
    node->visited = true;
    reached.push_back(node);
    hops.push_back(nullptr);
    NodeView* found = nullptr;
    for (size_t at = 0; at < reached.size() && !found; ++at) {
        NodeView* current = reached[at];
        for (LinkView* link : current->linkViews) {
            NodeView* next = otherEnd(drawer, link, current);
            if (!next || next->visited)
                continue;
            NodeView* hop = at == 0 ? next : hops[at];
            if (next == target) {
                found = hop;
                break;
            }
            next->visited = true;
            reached.push_back(next);
            hops.push_back(hop);
        }
    }
    for (NodeView* seen : reached)
        seen->visited = false;
    return found;
}

DependencyView::DependencyView(NetMapDrawer* drawer) : MapElementView(drawer, makeDependencyElement()) {}

DependencyView::~DependencyView() {}

void DependencyView::detach() {
    MapElementView::detach();
    from = nullptr;
    to = nullptr;
}

uint32_t DependencyView::getColor() {
    return drawer ? drawer->mirrors().config()->mapDepColor : 0;
}

double DependencyView::lineWidth() {
    if (!drawer)
        return 0;
    uint32_t thickness = drawer->mirrors().config()->mapDepThickness;
    return zoomedDouble(thickness > maxThickness ? maxThickness : thickness, drawer->viewState().getZoom());
}

void DependencyView::prepare() {
    if (!drawer || !from || !to)
        return;
    if (fromPoint != from->getPosition() || toPoint != to->getPosition()) {
        fromPoint = from->getPosition();
        toPoint = to->getPosition();
        dropPaths();
    }
    MapElementView::prepare();
}

MapPath DependencyView::buildPath(Rect& outBounds) {
    outBounds = Rect();
    line.reset();
    head.reset();
    if (!drawer || !from || !to)
        return MapPath();
    uint32_t shape = drawer->mirrors().config()->mapDepStyle;
    if (shape != ConfigMapDepStyle::straight && shape != ConfigMapDepStyle::curved)
        return MapPath();
    double width = lineWidth();
    Point a = fromPoint;
    Point b = toPoint;
    Point c1 = a;
    Point c2 = b;
    if (shape == ConfigMapDepStyle::curved) {
        NodeView* hop = firstHopToward(drawer, to, from);
        c1 = (hop ? hop : from.get())->getPosition();
        hop = firstHopToward(drawer, from, to);
        c2 = (hop ? hop : to.get())->getPosition();
    }
    int pull = drawer->viewState().zoomed(60);
    Point aEnd = shortenTowards(c2, a, pull);
    Point bEnd = shortenTowards(c1, b, pull);

    cairo_t* cr = getMeasureContext();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, bEnd.x, bEnd.y);
    if (shape == ConfigMapDepStyle::straight)
        cairo_line_to(cr, aEnd.x, aEnd.y);
    else
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, aEnd.x, aEnd.y);
    line = MapPath::copyFrom(cr);
    cairo_set_line_width(cr, width);
    Rect stroked = strokeBounds(cr);
    cairo_new_path(cr);

    MapPath band;
    if (shape == ConfigMapDepStyle::straight) {
        band = makeLineOutline(aEnd, bEnd, width + 2);
    } else {
        double r = round(width + 2);
        double nbx, nby, nax, nay;
        legNormal(bEnd, c1, nbx, nby);
        legNormal(c2, aEnd, nax, nay);
        cairo_move_to(cr, bEnd.x + nbx * r, bEnd.y + nby * r);
        cairo_curve_to(cr, c1.x + nbx * r, c1.y + nby * r, c2.x + nax * r, c2.y + nay * r, aEnd.x + nax * r,
                       aEnd.y + nay * r);
        cairo_line_to(cr, aEnd.x - nax * r, aEnd.y - nay * r);
        cairo_curve_to(cr, c2.x - nax * r, c2.y - nay * r, c1.x - nbx * r, c1.y - nby * r, bEnd.x - nbx * r,
                       bEnd.y - nby * r);
        cairo_close_path(cr);
        band = MapPath::copyFrom(cr);
        cairo_new_path(cr);
    }
    cairo_restore(cr);

    head = makeArrowHead(c1, bEnd, unsigned(round(4 * width)));
    outBounds = stroked.unite(pathBounds(head));
    return band;
}

void DependencyView::draw(cairo_t* cr, const Point& scroll, bool selected) {
    if (!outline)
        return;
    uint32_t color = getColor();
    cairo_save(cr);
    cairo_translate(cr, -scroll.x, -scroll.y);
    setMapColor(cr, selected ? lightenColor(color) : color);
    cairo_set_line_width(cr, lineWidth());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    line.appendTo(cr);
    cairo_stroke(cr);
    head.appendTo(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool DependencyView::hitTest(const Point& point) {
    if (!outline || !bounds.contains(point))
        return false;
    return outline.contains(point.x, point.y) || head.contains(point.x, point.y);
}
