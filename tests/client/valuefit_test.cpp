// The value range a chart fits its axis to: outliers orders of magnitude
// beyond the other values are left out (and counted), wide ranges that the
// values really fill are kept whole.

#include "client/charts/valuefit.h"

#include <doctest/doctest.h>

#include <float.h>
#include <math.h>

#include <vector>

namespace {

// Ping times of a few sources: 1 to 50 ms, a thousand of them.
std::vector<double> valuefitPingTimes() {
    std::vector<double> times;
    for (int i = 0; i < 1000; ++i)
        times.push_back(1 + (i * 37) % 50);
    return times;
}

// The fit of a copy of the values.
ValueFit valuefitOf(const std::vector<double>& values) {
    vector<double> copy;
    for (double value : values)
        copy.push_back(value);
    return fitValues(copy);
}

}  // namespace

TEST_CASE("One huge value beside ordinary ones is an outlier; the range fits the others") {
    struct Case {
        const char* name;
        std::vector<double> extra;
        double low, high;
        size_t lowOutliers, highOutliers;
    };
    const Case cases[] = {
        // NaN is no value; an infinity is a reading beyond every other.
        {"1e308 beside NaN and the infinities", {1e308, NAN, INFINITY, -INFINITY}, 1, 50, 1, 2},
        {"the largest double twice", {DBL_MAX, DBL_MAX}, 1, 50, 0, 2},
        {"the most negative", {-1e300}, 1, 50, 1, 0},
        {"one at each end", {-1e30, 1e30}, 1, 50, 1, 1},
        {"nothing beyond", {}, 1, 50, 0, 0},
        {"a large but real burst", {4e9}, 1, 4e9, 0, 0},
        {"the smallest doubles are ordinary", {5e-324, -5e-324}, -5e-324, 50, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::vector<double> values = valuefitPingTimes();
        values.insert(values.end(), c.extra.begin(), c.extra.end());
        ValueFit fit = valuefitOf(values);
        CHECK(fit.low == c.low);
        CHECK(fit.high == c.high);
        CHECK(fit.lowOutliers == c.lowOutliers);
        CHECK(fit.highOutliers == c.highOutliers);
        CHECK_FALSE(fit.isOutlier(50));
    }
    // Three values are enough; so is one series of a few.
    ValueFit fit = valuefitOf({10, 1e308, 20});
    CHECK(fit.low == 10);
    CHECK(fit.high == 20);
    CHECK(fit.highOutliers == 1);
}

TEST_CASE("An infinity is an outlier however few the values, and never a finite value") {
    struct Case {
        const char* name;
        std::vector<double> values;
        double low, high;
        size_t lowOutliers, highOutliers;
    };
    const Case cases[] = {
        {"beside one value", {10, INFINITY}, 10, 10, 0, 1},
        {"below two", {-INFINITY, 3, 7}, 3, 7, 1, 0},
        {"alone", {INFINITY, INFINITY}, 0, 0, 0, 2},
        {"beside the largest doubles", {-DBL_MAX, DBL_MAX, INFINITY}, -DBL_MAX, DBL_MAX, 0, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ValueFit fit = valuefitOf(c.values);
        CHECK(fit.low == c.low);
        CHECK(fit.high == c.high);
        CHECK(fit.lowOutliers == c.lowOutliers);
        CHECK(fit.highOutliers == c.highOutliers);
        CHECK(fit.isOutlier(INFINITY));
        CHECK(fit.isOutlier(-INFINITY));
        CHECK_FALSE(fit.isOutlier(DBL_MAX));
        CHECK_FALSE(fit.isOutlier(-DBL_MAX));
        CHECK_FALSE(fit.isOutlier(NAN));
    }
}

TEST_CASE("Wide ranges that the values fill have no outliers") {
    struct Case {
        const char* name;
        std::vector<double> values;
        double low, high;
    };
    std::vector<double> even, powers, spikes, negative;
    for (int i = 0; i <= 1000; ++i)
        even.push_back(i * 1000.0);
    for (int i = 0; i <= 300; ++i)
        powers.push_back(pow(10, i));
    // Mostly nothing, now and then a burst.
    for (int i = 0; i < 1000; ++i)
        spikes.push_back(i % 250 == 0 ? 1e9 : 0);
    for (int i = 0; i < 100; ++i)
        negative.push_back(-1e6 + i);
    negative.push_back(1e6);
    const Case cases[] = {
        {"0 to a million, evenly", even, 0, 1e6},
        {"every power of ten up to 1e300", powers, 1, 1e300},
        {"zeros with bursts", spikes, 0, 1e9},
        {"all zero but one", {0, 0, 0, 0, 0, 1e308}, 0, 1e308},
        {"two values", {1, 1e308}, 1, 1e308},
        {"negative and positive", negative, -1e6, 1e6},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ValueFit fit = valuefitOf(c.values);
        CHECK(fit.low == c.low);
        CHECK(fit.high == c.high);
        CHECK(fit.lowOutliers == 0);
        CHECK(fit.highOutliers == 0);
    }
    ValueFit empty = valuefitOf({NAN, INFINITY});
    CHECK(empty.low == 0);
    CHECK(empty.high == 0);
}
