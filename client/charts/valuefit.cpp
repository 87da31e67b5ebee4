#include "client/charts/valuefit.h"

#include <float.h>
#include <math.h>

#include <algorithm>

ValueFit fitValues(vector<double>& values) {
    ValueFit fit = {0, 0, -INFINITY, INFINITY, 0, 0};
    // An infinity is a reading beyond every other: an outlier whatever the
    // rest, so the fences stay finite where there is one. NaN is none.
    size_t lowInfinities = 0, highInfinities = 0;
    for (double value : values) {
        if (value == INFINITY)
            ++highInfinities;
        else if (value == -INFINITY)
            ++lowInfinities;
    }
    if (lowInfinities || highInfinities) {
        fit.lowFence = -DBL_MAX;
        fit.highFence = DBL_MAX;
        fit.lowOutliers = lowInfinities;
        fit.highOutliers = highInfinities;
    }
    values.erase(std::remove_if(values.begin(), values.end(), [](double value) { return !isfinite(value); }),
                 values.end());
    size_t n = values.size();
    if (n == 0)
        return fit;
    if (n >= 3) {
        // The candidates are the k values at each end; the others set the
        // magnitude they are measured against.
        size_t k = std::max<size_t>(1, n / 100);
        std::nth_element(values.begin(), values.begin() + ptrdiff_t(k), values.end());
        double inner = values[k];
        std::nth_element(values.begin() + ptrdiff_t(k), values.begin() + ptrdiff_t(n - 1 - k), values.end());
        double outer = values[n - 1 - k];
        double magnitude = fmax(fabs(inner), fabs(outer));
        if (magnitude > 0) {
            // Overflow gives an infinite fence: no finite value lies beyond it.
            fit.lowFence = fmax(inner - magnitude * outlierFactor, fit.lowFence);
            fit.highFence = fmin(outer + magnitude * outlierFactor, fit.highFence);
        }
    }
    bool any = false;
    for (double value : values) {
        if (value < fit.lowFence) {
            ++fit.lowOutliers;
        } else if (value > fit.highFence) {
            ++fit.highOutliers;
        } else if (!any) {
            fit.low = fit.high = value;
            any = true;
        } else {
            fit.low = fmin(fit.low, value);
            fit.high = fmax(fit.high, value);
        }
    }
    return fit;
}
