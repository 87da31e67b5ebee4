// The add modes, each for one gesture: a device, network, submap or static
// element added where the button is released, and a link or dependency
// drawn as a rubber line from one node to another.

#include "gui/win32.h"

#include "client/maps/mapeditormode.h"

#include "client/maps/netmapdrawer.h"
#include "client/maps/mapedits.h"
#include "client/maps/nodeview.h"

namespace {

class AddElementMode : public MapEditorMode {
public:
    AddElementMode(MapEditorContext* editor, NetworkMapEditor::Mode mode, MapItemType kind)
        : MapEditorMode(editor, mode), kind(kind) {}

    bool onMouseUp(const MouseInput&, const Point& p) override {
        editor->addAt(p, kind);
        return false;
    }
    Cursor cursor(bool) const override {
        switch (kind) {
        case MapItemType::network: return Cursor::addNetwork;
        case MapItemType::submap: return Cursor::addSubmap;
        case MapItemType::staticItem: return Cursor::addStatic;
        default: return Cursor::addDevice;
        }
    }

private:
    MapItemType kind;
};

// A line from the node under the press to the node under the pointer; the
// release on another node makes the connection.
class RubberLineMode : public MapEditorMode {
public:
    using MapEditorMode::MapEditorMode;

    void onMouseDown(const MouseInput&, const Point& p) override {
        MapElementView* hit = drawer()->hitTest(p);
        NodeView* source = hit ? hit->asNode() : nullptr;
        viewState().setAddLink(source, nullptr, source ? source->getPosition() : Point());
    }

    void onMouseMove(const MouseInput&, const Point& p) override {
        if (viewState().addLinkSource())
            rubberLineTo(p);
    }

    bool onMouseUp(const MouseInput&, const Point&) override {
        RefPtr<NodeView> source = viewState().addLinkSource();
        RefPtr<NodeView> target = viewState().addLinkTarget();
        Point end = viewState().addLinkEnd();
        viewState().setAddLink(nullptr, nullptr, Point());
        if (source) {
            Rect line = bandRect(source->getPosition(), end);
            int grow = viewState().zoomed(8);
            line.inflate(Rect(grow, grow, grow, grow));
            drawer()->invalidateArea(line);
        }
        if (source && target)
            connect(source, target);
        return false;
    }

    void cancel() override { viewState().setAddLink(nullptr, nullptr, Point()); }

    void scrollAtEdge(const Point& scroll, const Point& client) override {
        if (!viewState().addLinkSource())
            return;
        editor->scrollView(scroll);
        // The line's end follows the view.
        rubberLineTo(editor->viewPoint(client));
    }

protected:
    virtual void connect(NodeView* source, NodeView* target) = 0;

private:
    void rubberLineTo(const Point& view) {
        NodeView* source = viewState().addLinkSource();
        Rect area = bandRect(source->getPosition(), viewState().addLinkEnd());
        MapElementView* hit = drawer()->hitTest(view);
        NodeView* target = hit ? hit->asNode() : nullptr;
        if (target == source)
            target = nullptr;
        Point end = target ? target->getPosition() : view;
        viewState().setAddLink(source, target, end);
        area.unite(bandRect(source->getPosition(), end));
        int grow = viewState().zoomed(8);
        area.inflate(Rect(grow, grow, grow, grow));
        drawer()->invalidateArea(area);
    }
};

class AddLinkMode : public RubberLineMode {
public:
    explicit AddLinkMode(MapEditorContext* editor) : RubberLineMode(editor, NetworkMapEditor::modeAddLink) {}
    Cursor cursor(bool) const override { return Cursor::addLink; }

protected:
    void connect(NodeView* source, NodeView* target) override { editor->addLinkBetween(source, target); }
};

class AddDependencyMode : public RubberLineMode {
public:
    explicit AddDependencyMode(MapEditorContext* editor)
        : RubberLineMode(editor, NetworkMapEditor::modeAddDependency) {}
    Cursor cursor(bool) const override { return Cursor::addDependency; }

protected:
    void connect(NodeView* source, NodeView* target) override {
        string problem = mapedits::addDependency(drawer(), source, target, editor->ownerWindow());
        if (!problem.empty())
            editor->showError("Add Dependency", problem);
    }
};

}  // namespace

RefPtr<MapEditorMode> createAddElementMode(MapEditorContext* editor, NetworkMapEditor::Mode mode, MapItemType kind) {
    return new AddElementMode(editor, mode, kind);
}

RefPtr<MapEditorMode> createAddLinkMode(MapEditorContext* editor) {
    return new AddLinkMode(editor);
}

RefPtr<MapEditorMode> createAddDependencyMode(MapEditorContext* editor) {
    return new AddDependencyMode(editor);
}
