#pragma once
// A scroll bar the toolkit draws itself (the table's, in its frame): where its
// parts lie for the figures it shows, which part a point is on, the position a
// dragged thumb stands for, and its drawing with cairo. Under Wine the
// platform's themed bar costs 5-14 ms of the GUI thread a drawing (a memory DC,
// an X graphics context and a flush for each of its parts); this one a small
// part of a millisecond.
//
//     ScrollBarShape shape(ScrollBar::vertical, barRect, figures);
//     ScrollPart part = shape.partAt(point);
//     shape.draw(cairo, pressedPart);
//
// The arrows are as long as the bar is thick (half its length each when it is
// shorter than two); the thumb's length is the page's share of the track, at
// least half the bar's thickness, and there is none when the figures leave
// nothing to scroll to or the track has no room for it.

#include "base/geometry.h"
#include "gui/scrollbar.h"

#include <cairo.h>

enum class ScrollPart { none, arrowBack, trackBack, thumb, trackForward, arrowForward };

class ScrollBarShape {
public:
    ScrollBarShape(ScrollBar axis, const Rect& area, const ScrollFigures& figures);

    // The part's rectangle (empty for a part the bar has not).
    Rect part(ScrollPart which) const;
    ScrollPart partAt(const Point& point) const;
    // Whether the figures leave anything to scroll to (else the bar is drawn
    // greyed, without a thumb, and takes no clicks).
    bool enabled() const { return figures.scrolls(); }
    bool hasThumb() const { return thumbLength > 0; }
    // The point's distance from the bar's start, along it.
    int along(const Point& point) const;
    // Where the thumb begins, from the bar's start.
    int thumbStart() const { return thumbAt; }
    // The position shown by a thumb dragged to begin `start` pixels from the
    // bar's start (within the range).
    int positionForThumbAt(int start) const;
    // The whole bar into its area (the context in the area's coordinates);
    // `pressed` is drawn held.
    void draw(cairo_t* cairo, ScrollPart pressed) const;

private:
    // A stretch along the bar as a rectangle across its thickness.
    Rect stretch(int from, int to) const;
    // The last position the thumb can show.
    int lastPosition() const;

    ScrollBar axis;
    Rect area;
    ScrollFigures figures;
    int length;
    int arrowLength;
    int thumbAt = 0;
    int thumbLength = 0;
};

// The square between two bars, drawn as the track.
void drawScrollCorner(cairo_t* cairo, const Rect& corner);
