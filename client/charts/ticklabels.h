#pragma once
// The ticks of a chart axis with their labels formatted and measured once.
// A number axis asked again for the range, length and font of its last
// layout (the same scale) keeps its ticks: a repaint neither lays it out
// again nor formats or measures a label (a number layout formats a label
// each time a tick is read from it). The ticks of an axis that its drawer
// lays out itself (the time axes) are taken once a layout, each label
// copied once and measured only when it is new.

#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class AxisLabelLayout;
class ScaledFont;

class TickLabels {
public:
    struct Tick {
        double value;
        string label;
        // The label's width in whole pixels (chartTextWidth).
        int width;
    };

    TickLabels();
    ~TickLabels();
    TickLabels(const TickLabels&) = delete;
    TickLabels& operator=(const TickLabels&) = delete;

    // A number axis of the unit ending on the range asked for (a
    // NumberAxisLabelLayout without memories), laid out as
    // AxisLabelLayout::layout says, unless the unit, arguments and font are
    // those of the last layout: then its ticks and answer stay.
    bool layoutNumbers(const string& unit, double minimum, double maximum, int before, int length, int after,
                       ScaledFont* font, bool measureWidths);
    // The ticks of the axis's last layout, measured with the font.
    void take(AxisLabelLayout* axis, ScaledFont* font);

    // Leaves out the ticks past the value (those of times not yet come).
    void dropAfter(double limit);

    const vector<Tick>& getTicks() const { return ticks; }
    // The widest label's width (0 without ticks).
    int widest() const { return widestWidth; }
    double getMinimum() const { return minimum; }
    double getScale() const { return scale; }
    // Where the value lies: pixels from the start of the axis.
    double offset(double value) const { return (value - minimum) * scale; }
    // Number layouts made so far.
    uint64_t layoutsMade() const { return layouts; }

private:
    struct Arguments {
        double minimum;
        double maximum;
        int before;
        int length;
        int after;
        bool measureWidths;
    };
    static bool sameArguments(const Arguments& one, const Arguments& other);

    RefPtr<AxisLabelLayout> numbers;
    string unit;
    Arguments last;
    bool fits;
    // Kept, so that a font made later at its address is never taken for it.
    RefPtr<ScaledFont> measuredWith;
    vector<Tick> ticks;
    // The ticks before the last take, whose widths a new take reuses.
    vector<Tick> earlier;
    int widestWidth;
    double minimum;
    double scale;
    uint64_t layouts;
};
