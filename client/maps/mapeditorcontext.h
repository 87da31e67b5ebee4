#pragma once
// What the parts of the map editor's canvas ask of their editor, and all
// they reach of it. A mode (client/maps/mapeditormode.h) takes the drawer,
// its view state (MapViewState) and its batches of moves, the view's
// points, scroll and pan, the nodes' places committed, adding at a point or
// between two nodes, and a message; the gestures
// (client/maps/mapeditorgestures.h) and the menus
// (client/maps/mapeditorcontextmenu.h) take besides whether the editor is
// busy, its canvas, the order of its elements and its commands. The editor
// implements it; they see nothing else of the editor.

#include "base/geometry.h"
#include "common/networktypes.h"
#include "core/text.h"

class IBase;
class IWindow;
class MapElementView;
class MapViewState;
class NetMapDrawer;
class NodeView;

class MapEditorContext {
public:
    // The map's drawer.
    virtual NetMapDrawer* canvasDrawer() const = 0;
    // What the canvas shows of the map: the drawer's view state (null
    // without a drawer).
    virtual MapViewState* canvasView() const = 0;
    // Moves of many nodes between the two tell the window once.
    virtual void beginMoves() = 0;
    virtual void endMoves() = 0;
    // Whether the map takes no new places (what Lock shows).
    virtual bool isLocked() const = 0;
    // The view point (zoomed map pixels) of a client point: plus the scroll.
    virtual Point viewPoint(const Point& client) const = 0;
    // Scrolls by `scroll` (zoomed pixels) on both axes.
    virtual void scrollView(const Point& scroll) = 0;
    // The scroll bars follow the extent now.
    virtual void fitScrollBars() = 0;
    // The view follows the pointer from the client point on.
    virtual void startPan(const Point& client) = 0;
    virtual void pan(const Point& client) = 0;
    // The nodes' places the drawer holds go to the server.
    virtual void commitPositions() = 0;
    // What adds an element of the kind at the view point, or a link between
    // two nodes (a wizard, an editor).
    virtual void addAt(const Point& view, MapItemType kind) = 0;
    virtual void addLinkBetween(NodeView* from, NodeView* to) = 0;
    // The window a mode's questions and messages belong to.
    virtual IWindow* ownerWindow() const = 0;
    virtual void showError(const string& title, const string& text) = 0;

    // The gestures' and the menus' share.
    // The editor, held by a handler that may let it go while it runs.
    virtual IBase* self() = 0;
    // While the map loads (and once the editor let go) the gestures and the
    // menus do nothing.
    virtual bool isBusy() const = 0;
    // The canvas (null until it is made and once it went).
    virtual IWindow* canvasWindow() const = 0;
    // The visible part of the map (zoomed pixels).
    virtual Rect visibleArea() const = 0;
    // The next or previous element view: nodes by element id, then links.
    virtual MapElementView* nextElementView(MapElementView* view, bool backward) = 0;
    // Opens the selected elements (the double click, Enter).
    virtual void openSelection() = 0;
    // A toolbar item, a mode or the Tools menu's Layout
    // (NetworkMapEditor::runCommand).
    virtual void runCommand(int item) = 0;
    // The Tools menu's Export: the save dialog, then the file.
    virtual void exportMapAs(int format) = 0;

protected:
    ~MapEditorContext() = default;
};
