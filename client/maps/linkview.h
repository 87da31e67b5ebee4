#pragma once
// The view of a link between two map items: a line (solid, dashed, dotted or
// zigzag, as its link type says) coloured by the load of the interface the
// link is bound to, with a label box in its middle.

#include "client/maps/mapelementview.h"
#include "core/refptr.h"

#include <stdint.h>

class BaseObject;
class Link;
class LinkType;
struct MapColorLevels;
class NodeView;

class LinkView : public MapElementView {
public:
    // Finds its link and link type, relabels and asks for its picture.
    LinkView(NetMapDrawer* drawer, NetworkMapElement* element);
    ~LinkView() override;

    LinkView* asLink() override { return this; }

    // The label of the bound interface, or the element's name.
    string getLabel() override;
    RefPtr<ScaledFont> getFont() override;
    // The label box's colour at the link's load.
    uint32_t getColor() override;
    uint32_t getImageId() override;
    uint32_t getImageScale() override;
    MapPath buildPath(Rect& bounds) override;
    // The ends, then the label and outline.
    void prepare() override;
    // False only when the link surely stays out of the area (zoomed map
    // pixels), told from its prepared ends without building its outline: a
    // link without a label, whatever its style and width. A paint prepares
    // only the links that may meet what it paints.
    bool mayMeet(const Rect& area);
    void draw(cairo_t* cr, const Point& scroll, bool selected) override;
    bool hitTest(const Point& point) override;
    MapElementLook shownLook() override;
    MapElementLook currentLook() override;
    void detach() override;

    // The line's colour at the link's load.
    uint32_t lineColor();
    // 0..100: the larger of the bound interface's two rates against the
    // speed (the link's, else the interface's, else 1).
    uint32_t loadPercent();
    double lineWidth();
    uint32_t style();
    // The integer midpoint of the two ends.
    Point centre() const;
    // An end node went: the end is looked up again.
    void forgetEnd(NodeView* node);
    // Between the colours at no load and at full load, by the load.
    uint32_t loadColor(const MapColorLevels& idle, const MapColorLevels& full);

    RefPtr<NodeView> from;
    RefPtr<NodeView> to;
    Point fromPoint;
    Point toPoint;
    RefPtr<Link> link;
    RefPtr<BaseObject> snmpInterface;
    RefPtr<BaseObject> zorvanixInterface;
    MapPath line;
    uint32_t linkTypeId;
    RefPtr<LinkType> linkType;

private:
    // The line as last drawn.
    uint32_t drawnLineColor = notDrawn;
    double drawnLineWidth = 0;
    uint32_t drawnLineStyle = 0;
};
