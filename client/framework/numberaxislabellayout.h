#pragma once
// The axis of plain numbers with a unit: ticks at 1, 2, 2.5 or 5 times a
// power of ten (from 0.001), as many as fit, at most 15 intervals. Labels
// are the value in six significant digits with a metric prefix, followed by
// the unit.
//
// Two memories for axes that live as long as their chart: a growing axis
// never shrinks (each range is widened by the ranges asked before), and an
// anchored axis never moves a non-negative minimum up nor a non-positive
// maximum down again.

#include "client/framework/axislabellayout.h"

// NumberAxisArgs().snapToTicks(): the axis ends on the first and last tick,
// else on the range asked for; grow and anchored: the two memories above.
struct NumberAxisArgs {
    NumberAxisArgs& snapToTicks(bool snap = true) {
        snapping = snap;
        return *this;
    }
    NumberAxisArgs& growing(bool grow = true) {
        isGrowing = grow;
        return *this;
    }
    NumberAxisArgs& anchored(bool anchor = true) {
        isAnchored = anchor;
        return *this;
    }

    bool snapping = false;
    bool isGrowing = false;
    bool isAnchored = false;
};

class NumberAxisLabelLayout : public AxisLabelLayout {
public:
    explicit NumberAxisLabelLayout(const string& unit, const NumberAxisArgs& args = NumberAxisArgs());

    string formatLabel(double value) override;
    bool layout(double minimum, double maximum, int before, int length, int after, ScaledFont* font,
                bool measureWidths) override;
    // As layout, for a range that stands in for values not known yet (a
    // chart's window without data): the memories neither change it nor
    // keep it, so the values that come later are laid out as they would be
    // first.
    bool layoutStandIn(double minimum, double maximum, int before, int length, int after, ScaledFont* font,
                       bool measureWidths);
    uint32_t getTickCount() override;
    AxisTick getTick(uint32_t index) override;

    // The distance of two ticks after the last layout.
    double getStep() const { return step; }

private:
    bool fit(double minimum, double maximum, int before, int length, int after, ScaledFont* font,
             bool measureWidths);

    string unit;
    bool snapToTicks;
    bool grow;
    bool anchor;
    double rememberedMinimum;
    double rememberedMaximum;
    // The first tick is firstIndex * step: whole multiples of the step, so
    // that a tick on zero is exactly 0 and not a rounding rest.
    double firstIndex;
    double step;
    int tickCount;
};
