// The align modes: the selected nodes lined up, in selection order, on a line
// drawn by a drag, or on an arc: a drag draws its chord and the next press
// and drag bend it, which the map says meanwhile. The places go to the
// server at the end.

#include "gui/win32.h"

#include "client/maps/mapeditormode.h"

#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"

namespace {

class AlignMode : public MapEditorMode {
public:
    using MapEditorMode::MapEditorMode;

protected:
    // The selected nodes in selection order: the links a band takes with
    // them have no place on the line, and take none of its slots.
    vector<NodeView*> selectedNodes() const {
        vector<NodeView*> nodes;
        for (const RefPtr<MapElementView>& view : viewState().getSelection())
            if (NodeView* node = view->asNode())
                nodes.push_back(node);
        return nodes;
    }

    void placeNodes(const vector<NodeView*>& nodes, const vector<Point>& places) {
        editor->beginMoves();
        for (size_t at = 0; at < nodes.size() && at < places.size(); ++at)
            viewState().setLocalPosition(nodes[at], boundedMapPoint(viewState().unzoomed(places[at])));
        editor->endMoves();
    }

    // View points: the line's or the chord's ends, and where the arc bends.
    Point p1, p2, p3;
};

class AlignInLineMode : public AlignMode {
public:
    explicit AlignInLineMode(MapEditorContext* editor) : AlignMode(editor, NetworkMapEditor::modeAlignInLine) {}

    void onMouseDown(const MouseInput& input, const Point& p) override {
        p1 = p2 = p;
        alignLine(input.shift);
    }
    void onMouseMove(const MouseInput& input, const Point& p) override {
        p2 = p;
        alignLine(input.shift);
    }
    bool onMouseUp(const MouseInput&, const Point&) override {
        p1 = p2 = p3 = Point();
        editor->commitPositions();
        return false;
    }

private:
    void alignLine(bool constrain) {
        if (editor->isLocked())
            return;
        vector<NodeView*> nodes = selectedNodes();
        placeNodes(nodes, alignInLine(nodes.size(), p1, p2, constrain));
    }
};

class AlignInArcMode : public AlignMode {
public:
    explicit AlignInArcMode(MapEditorContext* editor) : AlignMode(editor, NetworkMapEditor::modeAlignInArc) {}

    void onMouseDown(const MouseInput&, const Point& p) override {
        if (!secondStage) {
            p1 = p2 = p3 = p;
            alignArc();
        }
    }
    void onMouseMove(const MouseInput&, const Point& p) override {
        (secondStage ? p3 : p2) = p;
        alignArc();
    }
    bool onMouseUp(const MouseInput&, const Point& p) override {
        if (!secondStage) {
            // The chord is drawn: the next press and drag bends it. Nothing
            // is sent yet, so the map says what comes.
            secondStage = true;
            p3 = p;
            drawer()->setHintNote("Align In Arc: drag again to bend the line into an arc; the places are sent then");
            return true;
        }
        secondStage = false;
        drawer()->setHintNote(string());
        p1 = p2 = p3 = Point();
        editor->commitPositions();
        return false;
    }
    void cancel() override {
        // Leaving an arc half bent puts the nodes back where the server has
        // them.
        if (secondStage) {
            secondStage = false;
            viewState().dropAllLocalPositions();
            drawer()->setHintNote(string());
        }
    }

private:
    void alignArc() {
        if (editor->isLocked())
            return;
        vector<NodeView*> nodes = selectedNodes();
        placeNodes(nodes, alignInArc(nodes.size(), p1, p2, p3));
    }

    bool secondStage = false;
};

}  // namespace

RefPtr<MapEditorMode> createAlignInLineMode(MapEditorContext* editor) {
    return new AlignInLineMode(editor);
}

RefPtr<MapEditorMode> createAlignInArcMode(MapEditorContext* editor) {
    return new AlignInArcMode(editor);
}
