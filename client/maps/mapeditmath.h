#pragma once
// The arithmetic of the map editor, free of windows and of the server: the
// zoom presets and their steps, fitting a map into a window, scroll limits,
// group moves kept inside the map's coordinates, lining the selection up on
// a line or an arc, the auto-scroll at the window's edges, the repaints of a
// group move told at once and the check that a new dependency closes no
// cycle. Pure: natively tested.
//
// Points are pixels of the zoomed map ("view" points: window pixels plus the
// scroll position) unless a function says otherwise.

#include "base/function.h"
#include "base/geometry.h"
#include "base/valueset.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

// The zoom choice (the editor's box, a map's default zoom): its presets in
// percent, in order, then "Fit".
#define MAP_ZOOM_VALUES(row)                                                                                   \
    row(percent10, 10, "10%") row(percent25, 25, "25%") row(percent33, 33, "33%") row(percent50, 50, "50%")    \
    row(percent75, 75, "75%") row(percent100, 100, "100%") row(percent200, 200, "200%")                       \
    row(percent400, 400, "400%") row(fit, -1, "Fit")
VALUE_SET(MapZoom, mapZoomChoices, MAP_ZOOM_VALUES)
// The presets are the rows before "Fit".
const int mapZoomPresetCount = 8;
const int mapZoomFit = int(MapZoom::fit);

// The largest coordinate of a map on either axis (map units).
const int mapCoordinateMax = 65535;

// The point kept within the map's coordinates, 0 .. mapCoordinateMax.
Point boundedMapPoint(const Point& point);

// a - b on each axis.
Point minus(const Point& a, const Point& b);

// The zoom `steps` presets away from `current` (over the presets without
// "Fit"): from a zoom between two presets one step up is the next preset
// above; from beyond 400 % every step ends at 400 %; a step of 0 moves a
// zoom between presets to the next preset above. Equal to `current` when
// nothing changes.
int mapZoomStep(int current, int steps);

// The zoom that fits the content (unzoomed map units) into the drawing
// (window pixels): min(height ratio, width ratio) in percent, less 1, at
// least 1. A zero content dimension counts as 1.
int mapFitZoom(const Point& drawing, const Point& content);

// The part of `delta` that keeps a scroll position within start .. end -
// visible (start when the extent is smaller than the window); `start` is 0
// or less, where elements reach left of or above the map's 0.
int clampScrollDelta(int position, int delta, int start, int end, int visible);

// The move of a group: every position + delta kept within 0 .. limit on
// each axis; the result is, per axis, the allowed move of smallest
// magnitude over the group, or 0 where two members would move in opposite
// directions.
Point clampGroupMove(const vector<Point>& positions, const Point& delta, int limit);

// The rectangle between two corners, from the smaller to the larger.
Rect bandRect(const Point& a, const Point& b);

// `count` places on the segment p1-p2, the first at p1, evenly spaced (a
// single one stays at p1). With `constrain` (Shift held) the segment is
// made horizontal, vertical or a 45 degree diagonal, whichever is nearest.
vector<Point> alignInLine(size_t count, const Point& p1, const Point& p2, bool constrain);

// `count` places on the arc that runs from p1 through p3 to p2, evenly
// spaced, the first at p1 and (on an open arc) the last at p2. With p1 = p2
// the arc is the full circle through p1 whose diameter runs from p1 to p3,
// and no place is p2. With p3 on p1 or p2, the places of alignInLine.
vector<Point> alignInArc(size_t count, const Point& p1, const Point& p2, const Point& p3);

// The distance of the pointer beyond the client rectangle shrunk by the
// margin: negative left of (above) it, positive right of (below) it, 0
// inside.
Point edgeDistance(const Rect& client, const Point& pointer, int margin);

// The scroll of the auto-scroll ticks: each tick adds the square of the
// pointer's distance beyond the edge (signed) and scrolls the whole
// fiftieths, keeping the rest.
class EdgeScroller {
public:
    // The scroll of one tick for the distance.
    Point tick(const Point& distance);
    void reset() { accumulated = Point(); }
    const Point& remainder() const { return accumulated; }

private:
    Point accumulated;
};

// The repaints a move of many nodes asks for, told to the window once: a
// move reports hundreds of rectangles, and a paint draws the bounding box
// of what is invalid anyway, so their union stands for them (all-zero:
// the whole window).
class RepaintBatch {
public:
    void begin();
    // Keeps the rectangle while the batch is open; false when it is not.
    bool take(const Rect& rect);
    // Closes the batch and tells what it kept, if anything.
    void end(const function<void(const Rect&)>& tell);

private:
    bool open = false;
    bool whole = false;
    Rect pending;
};

// Whether `child` depending on `parent` would make a device depend on
// itself: the parent is the child, or the child is among the parent's
// parents, their parents and so on. parentsOf answers a device's
// "parentIDs" (empty for an unknown id). The walk visits each device once.
bool dependencyMakesCycle(uint32_t child, uint32_t parent, const function<vector<uint32_t>(uint32_t)>& parentsOf);
