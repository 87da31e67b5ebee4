#pragma once
// What a mode of the map editor's canvas (client/maps/mapeditormode.h) asks
// of its editor, and all it reaches of it: the drawer and its batches of
// moves, the view's points, scroll and pan, the nodes' places committed,
// adding at a point or between two nodes, and a message. The editor
// implements it; a mode sees nothing else of the editor.

#include "base/geometry.h"
#include "common/networktypes.h"
#include "core/text.h"

class IWindow;
class NetMapDrawer;
class NodeView;

class MapEditorContext {
public:
    // The map's drawer.
    virtual NetMapDrawer* canvasDrawer() const = 0;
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

protected:
    ~MapEditorContext() = default;
};
