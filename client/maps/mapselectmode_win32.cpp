// Select, the map editor's default mode: a press selects what lies under
// the pointer (Ctrl adds to the selection); a drag from the selection
// moves its nodes, a drag from nothing draws a rubber band that selects
// what it holds, and the nodes' new places go to the server at the release.

#include "gui/win32.h"

#include "client/maps/mapeditormode.h"

#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"
#include "common/networktypes.h"

namespace {

// A node's place in map units: where the editor put it, else its element's.
Point mapPlaceOf(NetMapDrawer* drawer, NodeView* node) {
    Point place;
    if (drawer->viewState().getLocalPosition(node->getElement()->id, place))
        return place;
    NetworkMapElement* element = node->getElement();
    return boundedMapPoint(
        Point(element->itemX > uint32_t(mapCoordinateMax) ? mapCoordinateMax : int(element->itemX),
              element->itemY > uint32_t(mapCoordinateMax) ? mapCoordinateMax : int(element->itemY)));
}

NodeView* firstSelectedNode(NetMapDrawer* drawer) {
    for (const RefPtr<MapElementView>& view : drawer->viewState().getSelection())
        if (NodeView* node = view->asNode())
            return node;
    return nullptr;
}

class SelectMode : public MapEditorMode {
public:
    explicit SelectMode(MapEditorContext* editor) : MapEditorMode(editor, NetworkMapEditor::modeSelect) {}

    void onMouseDown(const MouseInput& input, const Point& p) override {
        viewState().selectAt(p, SelectClick().ctrl(input.ctrl));
        const vector<RefPtr<MapElementView>>& selection = viewState().getSelection();
        banding = false;
        dragging = false;
        if (selection.size() == 1 && !selection[0]->asNode())
            return;
        NodeView* first = firstSelectedNode(drawer());
        dragAnchor = first ? minus(p, first->getPosition()) : Point();
        pressPoint = currentPoint = p;
        moved = false;
        pointerMoved = false;
        // A press on the selection drags it; a press on nothing draws a band.
        dragging = viewState().pressHitView();
        banding = !viewState().pressHitView();
    }

    void onMouseMove(const MouseInput& input, const Point& p) override {
        if (p != pressPoint)
            pointerMoved = true;
        if (dragging)
            dragTo(p);
        else if (banding)
            bandTo(p);
    }

    bool onMouseUp(const MouseInput& input, const Point& p) override {
        if (dragging && !pointerMoved && p == pressPoint)
            viewState().selectAt(p, SelectClick().ctrl(input.ctrl).release());
        if (banding) {
            Rect band = bandRect(pressPoint, currentPoint);
            viewState().setRubberBand(Point(), Point());
            band.inflate(Rect(1, 1, 1, 1));
            drawer()->invalidateArea(band);
        }
        if (dragging && moved)
            editor->commitPositions();
        pressPoint = currentPoint = Point();
        moved = false;
        banding = false;
        dragging = false;
        return false;
    }

    bool runsOnce() const override { return false; }
    bool dragsNodes() const override { return dragging; }

    void scrollAtEdge(const Point& scroll, const Point& client) override {
        if (!dragging && !banding)
            return;
        if (dragging)
            // The selection grows the map as far as it may go.
            editor->fitScrollBars();
        editor->scrollView(scroll);
        // What hangs on the pointer follows the view.
        Point p = editor->viewPoint(client);
        if (dragging)
            dragTo(p);
        else
            bandTo(p);
    }

private:
    void dragTo(const Point& view) {
        NodeView* first = firstSelectedNode(drawer());
        if (!first || editor->isLocked())
            return;
        Point firstPlace = mapPlaceOf(drawer(), first);
        Point wanted = viewState().unzoomed(minus(view, dragAnchor));
        vector<Point> places;
        vector<NodeView*> nodes;
        for (const RefPtr<MapElementView>& selected : viewState().getSelection())
            if (NodeView* node = selected->asNode()) {
                nodes.push_back(node);
                places.push_back(mapPlaceOf(drawer(), node));
            }
        Point shift = clampGroupMove(places, minus(wanted, firstPlace), mapCoordinateMax);
        if (shift == Point())
            return;
        moved = true;
        editor->beginMoves();
        for (size_t at = 0; at < nodes.size(); ++at)
            viewState().setLocalPosition(nodes[at], places[at] + shift);
        editor->endMoves();
    }

    void bandTo(const Point& view) {
        Rect before = bandRect(pressPoint, currentPoint);
        currentPoint = view;
        viewState().setRubberBand(pressPoint, currentPoint);
        viewState().selectInBand(bandRect(pressPoint, currentPoint));
        Rect area = bandRect(pressPoint, currentPoint);
        area.unite(before);
        area.inflate(Rect(1, 1, 1, 1));
        drawer()->invalidateArea(area);
    }

    // View points: where the button went down and where the band reaches.
    Point pressPoint;
    Point currentPoint;
    bool banding = false;
    bool dragging = false;
    // The selection moved / the pointer moved since the press.
    bool moved = false;
    bool pointerMoved = false;
    // The press's offset from the first selected node.
    Point dragAnchor;
};

}  // namespace

RefPtr<MapEditorMode> createSelectMode(MapEditorContext* editor) {
    return new SelectMode(editor);
}
