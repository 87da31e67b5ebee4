#pragma once
// The axis of times relative to an origin (seconds), labelled as signed
// durations ("-1d 02:00:00", "00:05:00"). Ticks lie on whole multiples of a
// distance of the time step table, counted back from the right end; a
// negative relative time is aligned the same way, so "-00:10:00" and
// "-00:20:00" rather than a rest of the division.

#include "client/framework/axislabellayout.h"

class RelativeTimeAxisLabelLayout : public AxisLabelLayout {
public:
    explicit RelativeTimeAxisLabelLayout(double origin);

    string formatLabel(double value) override;
    // Succeeds with no ticks when no distance fits; fails for a range whose
    // relative times do not fit 32-bit seconds.
    bool layout(double minimum, double maximum, int before, int length, int after, ScaledFont* font,
                bool measureWidths) override;

private:
    double origin;
};
