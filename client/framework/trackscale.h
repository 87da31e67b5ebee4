#pragma once
// Where a value of a slider's axis lies in its window, and back. The axis
// starts `unit` pixels into the window; a value v sits at
// unit + (v - start) * scale pixels (the product cut towards zero), with the
// start and scale of the axis label layout's last layout. Until a paint has
// laid the axis out there is no scale, and the sliders ignore the mouse.

#include <stdint.h>

class AxisLabelLayout;

struct TrackScale {
    // The line height of the slider's font: the unit of all its sizes.
    int unit = 0;
    // The layout's axis after its last layout.
    double start = 0;
    double end = 0;
    double scale = 0;

    TrackScale() {}
    TrackScale(int unit, double start, double end, double scale) : unit(unit), start(start), end(end), scale(scale) {}
    // The unit and what the layout's last layout left.
    TrackScale(int unit, AxisLabelLayout* layout);

    // A unit, a finite start and a positive finite scale: positions mean
    // something (no division by zero, no infinite or NaN pixels).
    bool ready() const;
    // The pixel of the value, kept within +-2^28 so that far values stay
    // drawable numbers; the unit itself when not ready or for a NaN.
    int position(double value) const;
    // The multiple of the step nearest to the value under pixel x (the step
    // must not be 0); NaN when not ready.
    double valueAt(int x, double step) const;
    // The middle of the axis's span.
    double middle() const { return (start + end) / 2; }
};
