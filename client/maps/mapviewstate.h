#pragma once
// What one window shows of its map, apart from the map itself: the zoom,
// the scroll position and the window's size. The editor, the overview and
// the tests set it through their drawer (drawer->viewState()); what a change
// means on screen (every view rescaled, everything painted again) is the
// drawer's business, told through the functions it gives.

#include "base/function.h"
#include "base/geometry.h"
#include "client/maps/mapgeometry.h"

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
};

class MapViewState {
public:
    explicit MapViewState(const MapViewOwner& owner);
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

private:
    MapViewOwner owner;
    int zoom;
    Point scroll;
    Point scrollOrigin;
    Point exportScroll;
    Point windowSize;
};
