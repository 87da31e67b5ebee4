#pragma once
// A mode of the map editor's canvas: what a press, a move and a release of
// the left button do, the cursor it shows, what follows the pointer while
// the view scrolls by itself at the canvas's edge, and what a right click
// drops. The editor's gestures (client/maps/mapeditorgestures.h) hold one
// mode at a time (the toolbar's and the Add menu's choice, a
// NetworkMapEditor::Mode) and forward the left button to it; the middle
// button's pan, the wheel, the double click, the context menu and the keys
// are the gestures' in every mode. A mode is made when it is
// chosen, so its state begins anew each time.
//
// A mode reaches the editor through its context alone
// (client/maps/mapeditorcontext.h).

#include "client/maps/mapeditorcontext.h"
#include "client/maps/networkmapeditor.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "gui/inputstate.h"

class MapViewState;
class NodeView;

// The cursors of the canvas: the modes' and the pan's.
enum class MapEditorCursor { arrow, grab, grabbing, addDevice, addNetwork, addSubmap, addStatic, addLink, addDependency };

class MapEditorMode : public RefCounted {
protected:
    using Cursor = MapEditorCursor;

public:
    MapEditorMode(MapEditorContext* editor, NetworkMapEditor::Mode mode) : editor(editor), modeId(mode) {}

    NetworkMapEditor::Mode id() const { return modeId; }

    // The left button as the canvas takes it; `view` is the pointer's view
    // point (its client point plus the scroll). A release answers true when the gesture goes on
    // with the next press: the mode stays and the mouse is let go.
    virtual void onMouseDown(const MouseInput& input, const Point& view) {}
    virtual void onMouseMove(const MouseInput& input, const Point& view) {}
    virtual bool onMouseUp(const MouseInput& input, const Point& view) { return false; }
    // Whether the mode runs once: a release, or a right click, goes back to
    // Select (the add and align modes).
    virtual bool runsOnce() const { return true; }
    // A right click ends a mode that runs once: what it began is dropped.
    virtual void cancel() {}
    // The cursor; `held`: the left button is down in a gesture.
    virtual Cursor cursor(bool held) const { return Cursor::arrow; }
    // Whether nodes are being dragged (the extent holds meanwhile).
    virtual bool dragsNodes() const { return false; }
    // A tick of the auto-scroll with the pointer at the client point: what
    // hangs on the pointer scrolls the view by `scroll` and follows it.
    virtual void scrollAtEdge(const Point& scroll, const Point& client) {}

protected:
    NetMapDrawer* drawer() const { return editor->canvasDrawer(); }
    // What the canvas shows: zoom, scroll, selection, band, add-link line.
    MapViewState& viewState() const { return *editor->canvasView(); }

    MapEditorContext* editor;

private:
    NetworkMapEditor::Mode modeId;
};

// The mode with that id (Select for another).
RefPtr<MapEditorMode> createMapEditorMode(MapEditorContext* editor, NetworkMapEditor::Mode mode);

// The modes, each in a file of its own.
RefPtr<MapEditorMode> createSelectMode(MapEditorContext* editor);
RefPtr<MapEditorMode> createGrabMode(MapEditorContext* editor);
// Device, network, submap or static: the mode adds an item of that kind.
RefPtr<MapEditorMode> createAddElementMode(MapEditorContext* editor, NetworkMapEditor::Mode mode, MapItemType kind);
RefPtr<MapEditorMode> createAddLinkMode(MapEditorContext* editor);
RefPtr<MapEditorMode> createAddDependencyMode(MapEditorContext* editor);
RefPtr<MapEditorMode> createAlignInLineMode(MapEditorContext* editor);
RefPtr<MapEditorMode> createAlignInArcMode(MapEditorContext* editor);
