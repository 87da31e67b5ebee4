#pragma once
// What one window shows of its map, apart from the map itself: the zoom,
// the scroll position and the window's size, the selection (and what the
// clicks and the rubber band make of it), the rubber band, the add-link
// line and the places the editor gives nodes before the server has them.
// The editor, the overview and the tests set it through their drawer
// (drawer->viewState()); what a change means on screen (every view
// rescaled, a view or everything painted again) and what lies under a point
// are the drawer's business, told and asked through the functions it gives.

#include "base/function.h"
#include "base/geometry.h"
#include "client/maps/mapgeometry.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class MapElementView;
class NodeView;

// A click that selects: a press unless `release`, plain unless `ctrl`.
struct SelectClick {
    SelectClick& ctrl(bool on = true) {
        isCtrl = on;
        return *this;
    }
    SelectClick& release(bool on = true) {
        isRelease = on;
        return *this;
    }

    bool isCtrl = false;
    bool isRelease = false;
};

// What the view state tells and asks the drawer that owns it; each is set
// by the drawer when it makes the state.
struct MapViewOwner {
    // Everything must be painted again (the view scrolled).
    function<void()> onRepaintAll;
    // The zoom changed: every view's geometry changes with it, and
    // everything is painted again.
    function<void()> onZoomChanged;
    // The size the map was last drawn at: a zoom without an anchor keeps
    // its centre.
    function<Point()> drawnSize;
    // The view's look follows the selection: its bounds are painted again.
    function<void(MapElementView*)> onRepaintView;
    // The selection changed; told last, as its listener may let the drawer
    // go.
    function<void()> onSelectionChanged;
    // The topmost view under the point (zoomed map pixels), or null.
    function<MapElementView*(const Point&)> hitTest;
    // A view a click selects is drawn over the others.
    function<void(MapElementView*)> bringToFront;
    // The views the layer shown lets a band select whose bounds meet the
    // rectangle (zoomed map pixels): nodes, then links, each in drawing
    // order.
    function<void(const Rect&, vector<MapElementView*>&)> viewsInBand;
    // The element's node takes its place anew (a local position set or
    // dropped): its old and new place are painted with its links.
    function<void(uint32_t elementId)> onPlaceChanged;
};

class MapViewState {
public:
    explicit MapViewState(const MapViewOwner& owner);
    ~MapViewState();
    MapViewState(const MapViewState&) = delete;
    MapViewState& operator=(const MapViewState&) = delete;

    // Percent; 100 until set.
    int getZoom() const { return zoom; }
    int zoomed(int64_t v) const { return ::zoomed(v, zoom); }
    Point zoomed(const Point& point) const { return ::zoomed(point, zoom); }
    int unzoomed(int64_t v) const { return ::unzoomed(v, zoom); }
    Point unzoomed(const Point& point) const { return ::unzoomed(point, zoom); }
    // Percent (0 counts as 1, at most maxMapZoom); the map point under the
    // anchor (window pixels; (0, 0): the centre of the last drawn size)
    // stays under it.
    void setZoom(int percent, const Point& anchor);

    // Where the window's top left corner is (zoomed map pixels).
    const Point& getScroll() const { return scroll; }
    // Never before the scroll origin; repaints everything unless the
    // window moved its pixels itself.
    void setScroll(const Point& position, bool repaint = true);
    // Where the content begins (zoomed pixels, as the drawer measured its
    // extent last): the scroll position goes no further back.
    void setScrollOrigin(const Point& origin) { scrollOrigin = origin; }
    // An export draws from the origin given, whatever the window shows;
    // its end puts the window's scroll position back.
    void beginExport(const Point& origin);
    void endExport();

    // The window's client size (pixels): what a repaint is clipped to.
    const Point& getWindowSize() const { return windowSize; }
    void setWindowSize(const Point& size) { windowSize = size; }

    // The selected views, in the order they were selected (their flags
    // follow it).
    const vector<RefPtr<MapElementView>>& getSelection() const { return selection; }
    bool isSelected(MapElementView* view) const;
    // The click selection at a point (zoomed map pixels): a press or
    // release, with Ctrl or without.
    void selectAt(const Point& point, const SelectClick& click = SelectClick());
    // Whether the last press hit a view.
    bool pressHitView() const { return pressHit; }
    // The views become the selection in this order (the band's starting
    // selection too); what changed is repainted and the change announced.
    void setSelection(const vector<MapElementView*>& views);
    // The rubber band's selection: the views whose bounds meet the
    // rectangle (zoomed map pixels), toggled against the selection kept when
    // the band began; in the dependency layer only device nodes take part.
    // Only what changed is repainted.
    void selectInBand(const Rect& band);
    // Nothing is selected (the layer changed): nothing repainted, the
    // change announced.
    void clearSelection();
    // The view leaves the selection; the change is announced when it was
    // there.
    void deselect(MapElementView* view);
    // The view goes: it leaves the selection, the add-link line and the
    // local positions, and the selection's change is announced.
    void forgetView(MapElementView* view);
    // Every view goes: nothing is selected, linked nor placed, and nothing
    // announced.
    void forgetAllViews();

    // The rubber band (zoomed map pixels; equal points: none).
    void setRubberBand(const Point& start, const Point& end);
    const Point& rubberBandStart() const { return bandStart; }
    const Point& rubberBandEnd() const { return bandEnd; }
    // The add-link line from the source to the end point (zoomed map
    // pixels) and the node it would end at; a null source ends it.
    void setAddLink(NodeView* source, NodeView* target, const Point& end);
    NodeView* addLinkSource() const { return linkSource.get(); }
    NodeView* addLinkTarget() const { return linkTarget.get(); }
    const Point& addLinkEnd() const { return linkEnd; }

    // Positions the editor gives nodes before the server has them (a drag,
    // an alignment), in map units by element id. A node with one is drawn
    // and hit there whatever its element says (the server's pushes change
    // the element, not the place), until the position is dropped and the
    // node goes back to its element's place. Each change repaints the
    // node's old and new place with its links.
    void setLocalPosition(NodeView* view, const Point& mapPoint);
    bool getLocalPosition(uint32_t elementId, Point& mapPoint) const;
    bool hasLocalPositions() const { return !movedTo.empty(); }
    const map<uint32_t, Point>& localPositions() const { return movedTo; }
    void dropLocalPositions(const vector<uint32_t>& elementIds);
    void dropAllLocalPositions();

private:
    void addToSelection(MapElementView* view);
    // Answers whether the selection held the view.
    bool dropFromSelection(MapElementView* view);
    // Every view leaves the selection, each repainted if asked.
    void unselectAll(bool repaint);
    void repaintView(MapElementView* view);
    void announceSelection();

    MapViewOwner owner;
    int zoom;
    Point scroll;
    Point scrollOrigin;
    Point exportScroll;
    Point windowSize;
    vector<RefPtr<MapElementView>> selection;
    // The selection a band began with (a press that hit nothing, with Ctrl).
    vector<RefPtr<MapElementView>> selectionSnapshot;
    // The last Ctrl press added its view: the release keeps it selected.
    bool addedByCtrl;
    bool pressHit;
    Point bandStart;
    Point bandEnd;
    RefPtr<NodeView> linkSource;
    RefPtr<NodeView> linkTarget;
    Point linkEnd;
    map<uint32_t, Point> movedTo;
};
