#pragma once
// What part of the map the editor's canvas shows: the zoom (the zoom
// choice's value, a step, the fit, the map's own default) and the scrolling
// (the canvas's scroll bars following the map's extent, the scroll position
// kept within it, a scroll by a delta, to an element or around a map point).
// It holds the zoom choice, what is visible of the canvas and where the
// content began, and reads the editor's canvas and drawer as they come and
// go.

#include "base/function.h"
#include "base/geometry.h"
#include "base/timerslot.h"
#include "core/refptr.h"
#include "gui/windowinput.h"

class IBase;
class IWindow;
class MapElementView;
class NetMapDrawer;

// The axis a scroll moves (horizontal unless vertical), and whether
// quietly: the drawer told, the window's pixels left as they are.
struct AxisScroll {
    AxisScroll& vertical(bool on = true) {
        isVertical = on;
        return *this;
    }
    AxisScroll& quiet(bool on = true) {
        isQuiet = on;
        return *this;
    }

    bool isVertical = false;
    bool isQuiet = false;
};

class MapEditorViewport {
public:
    // `owner` is held while the bars are set (setting one may call back);
    // `canvas` and `drawer` are the editor's members.
    MapEditorViewport(IBase* owner, const RefPtr<IWindow>& canvas, const RefPtr<NetMapDrawer>& drawer)
        : owner(owner), canvas(canvas), drawer(drawer) {}
    MapEditorViewport(const MapEditorViewport&) = delete;
    MapEditorViewport& operator=(const MapEditorViewport&) = delete;

    // Whether a gesture drags nodes now: the bars then follow the extent a
    // few times a second only, as setting a bar costs more than a frame.
    function<bool()> dragging;
    // Whether the canvas will draw a zoom in parts, measuring the new
    // extent on the way: a zoom then keeps the scroll position within it
    // when extentReady says so, not at once.
    function<bool()> extentLater;
    // The zoom choice shows a value; a zoom or layer the user chose is to be
    // saved.
    function<void(int)> onZoomShown;
    function<void()> onZoomChosen;

    // The zoom choice's value (a percentage, or -1 for "Fit") at first, and
    // whether the map's own default zoom is taken once it loads.
    void startZoom(int choice, bool fromMap) {
        zoomValue = choice;
        zoomFromMapPending = fromMap;
    }
    int zoomChoice() const { return zoomValue; }
    // The map loaded: its own default zoom, once, unless a saved one came.
    void zoomFromMap(int wanted);
    // A saved zoom choice, which wins over the map's own.
    void loadZoom(int choice);
    // The user's zoom choice, and a zoom step around the point (client
    // pixels; (0, 0): the origin).
    void chooseZoom(int choice);
    void zoomStep(int steps, const Point& anchor);
    // The drawer measured its drawing and content: a "Fit" zoom follows.
    void contentSized(const Point& drawingSize, const Point& contentSize);

    // The visible part of the map (zoomed pixels), and its size.
    Rect visibleArea() const;
    // The view point (zoomed map pixels) of a client point: plus the scroll.
    Point viewPoint(const Point& client) const;
    const Point& visibleSize() const { return visible; }
    // Whether the scroll bars wait to be set.
    bool barsPending() const { return barsTimer.pending() || extentAwaited; }

    // The canvas was resized.
    void resize();
    // The bars follow the extent.
    void fitBars();
    // A zoom sets the bars once, after the paint of the new zoom: the
    // platform repaints a bar as it is set, which would hold the new picture
    // back, and steps of a turning wheel need the last one only. The scroll
    // position is kept within the new extent meanwhile.
    void fitBarsAfterPaint();
    // The extent of a zoom drawn in parts is known: the scroll position is
    // kept within it (the frame about to be drawn shows it) and the bars
    // follow after the paint.
    void extentReady();
    // The extent moved: a view at the map's beginning stays there.
    void extentChanged();
    void onScrollBar(bool vertical, ScrollRequest request);

    // Moves the scroll position by the delta on one axis within the extent,
    // answering the distance actually scrolled; unless quiet the window's
    // pixels move and the strip is repainted.
    int scrollByAxis(int delta, const AxisScroll& axis = AxisScroll());
    // The view follows the pointer from the client point on (the pan of
    // the middle button and of Grab); a scroll stopped at an edge keeps the
    // rest for the way back.
    void startPan(const Point& client) { panReference = client; }
    void pan(const Point& client);
    // By the delta on both axes, within the extent.
    void scrollTo(const Point& delta, bool quiet);
    // The element in the middle of the view.
    void scrollToView(MapElementView* view);
    // Centres the view on the map point (map units).
    void centreAt(const Point& mapPoint);

    // Stops the bars' timer (the editor lets go).
    void stop() { barsTimer.stop(); }

private:
    // The scroll position within the extent (repainted unless told not),
    // the bars set after the next paint.
    void keepInExtent(bool repaint);
    void applyBars();
    void showZoom(int choice);
    void applyZoom(int choice);

    IBase* owner;
    const RefPtr<IWindow>& canvas;
    const RefPtr<NetMapDrawer>& drawer;
    int zoomValue = 100;
    bool zoomFromMapPending = false;
    bool updatingBars = false;
    bool extentAwaited = false;
    Point visible;
    // Where the content began when the extent was last reported: a view
    // scrolled there follows it.
    Point shownOrigin;
    // The client point a pan started from.
    Point panReference;
    TimerSlot barsTimer;
};
