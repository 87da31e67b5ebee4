#pragma once
// Where a tooltip goes: next to the cursor, below and right of the arrow's
// tip, just below the I-beam of text fields, and kept inside the monitor's
// work area less a margin. Pure.

#include "base/geometry.h"

// The gap kept between a tooltip and the edges of the work area.
const int tooltipEdgeMargin = 5;

// The screen rectangle of a tooltip of `size` for the cursor at `cursor`;
// `textCursor` when the cursor is the I-beam.
Rect tooltipRect(const Point& cursor, const Point& size, bool textCursor, const Rect& workArea);
