#pragma once
// The value range a chart fits its axis to: every finite value but the few
// that lie orders of magnitude beyond all the others (a sentinel such as
// 1e308, a counter read as garbage), which would stretch the axis until
// every ordinary line lies flat on one pixel row. Those are outliers: the
// chart draws them clipped at the plot's edge and marks them there. A wide
// range that the values really fill (0 to a million, evenly or not) has no
// outliers and is fitted whole.

#include "core/vector.h"

#include <stddef.h>

struct ValueFit {
    // The range of the values kept; both 0 when none was given.
    double low;
    double high;
    // A value below lowFence or above highFence is an outlier (the fences
    // are infinite when there is none to find, and at most the largest
    // doubles when an infinity is among the values).
    double lowFence;
    double highFence;
    size_t lowOutliers;
    size_t highOutliers;

    bool isOutlier(double value) const { return value < lowFence || value > highFence; }
};

// How far beyond the values' own magnitude an outlier lies: nine orders.
const double outlierFactor = 1e9;

// The fit of the values (NaN is ignored; an infinity is always an outlier,
// and counted). At most one finite value in a hundred at each end (and at
// least one) may be an outlier, and only one beyond the largest magnitude
// of the others by outlierFactor; when all the others are 0, or there are
// fewer than three finite values, there is none. Reorders the values.
ValueFit fitValues(vector<double>& values);
