#pragma once
// Paired comparisons of vesk with the reference that does the same work:
// each pair runs both, taking turns at going first, and the report gives
// the medians and vesk/reference as the median of the pairs' ratios with
// their range (lower is better), against the goal. Every benchmark prints
// its ratios this way, one line each starting with "ratio".

#include <stdio.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

inline double benchWallSeconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The load average of the last minute, printed beside a figure; -1 when
// unknown.
inline double benchLoadAverage() {
    double load = -1;
    if (FILE* file = fopen("/proc/loadavg", "r")) {
        if (fscanf(file, "%lf", &load) != 1)
            load = -1;
        fclose(file);
    }
    return load;
}

// The median (the mean of the middle two of an even count).
inline double benchMedian(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One line: "ratio NAME: vesk/REFERENCE R (range A-B, N pairs; goal at most G)"; a goal of 0 prints none.
inline void printRatio(const std::string& name, const std::string& reference, const std::vector<double>& ratios,
    double goal) {
    if (ratios.empty()) {
        printf("ratio %s: vesk/%s not measured\n", name.c_str(), reference.c_str());
        return;
    }
    double low = *std::min_element(ratios.begin(), ratios.end());
    double high = *std::max_element(ratios.begin(), ratios.end());
    printf("ratio %s: vesk/%s %.2f (range %.2f-%.2f, %zu pairs", name.c_str(), reference.c_str(), benchMedian(ratios),
        low, high, ratios.size());
    if (goal > 0)
        printf("; goal at most %.2f%s", goal, benchMedian(ratios) <= goal ? ", met" : ", NOT met");
    printf(")\n");
}

class PairedComparison {
public:
    PairedComparison(const std::string& name, const std::string& reference) : name(name), reference(reference) {}

    // One pair; a pair with a time of 0 or less (a run that failed or did
    // not do all the work) is left out, and the report says how many were.
    void add(double ours, double theirs) {
        if (ours <= 0 || theirs <= 0) {
            ++leftOut;
            return;
        }
        oursTimes.push_back(ours);
        referenceTimes.push_back(theirs);
        ratios.push_back(ours / theirs);
    }

    // A pair left out for a reason of the benchmark's own, which the report
    // gives with its count.
    void leaveOut(const std::string& reason) {
        for (std::pair<std::string, size_t>& known : otherReasons)
            if (known.first == reason) {
                ++known.second;
                return;
            }
        otherReasons.push_back(std::make_pair(reason, size_t(1)));
    }

    // Whether vesk goes first in pair `index`.
    static bool oursFirst(int index) { return index % 2 == 0; }

    // "  NAME: vesk median X UNIT, REFERENCE median Y UNIT", then the ratio
    // line. `scale` turns seconds into the unit.
    void report(double scale, const char* unit, double goal) const {
        printf("  %s: vesk median %.2f %s (%.2f-%.2f), %s median %.2f %s (%.2f-%.2f)\n", name.c_str(),
            benchMedian(oursTimes) * scale, unit, low(oursTimes) * scale, high(oursTimes) * scale, reference.c_str(),
            benchMedian(referenceTimes) * scale, unit, low(referenceTimes) * scale, high(referenceTimes) * scale);
        size_t all = leftOut + ratios.size();
        for (const std::pair<std::string, size_t>& other : otherReasons)
            all += other.second;
        if (leftOut)
            printf("  %s: %zu of %zu pairs left out (a run failed or did not do all the work)\n", name.c_str(),
                leftOut, all);
        for (const std::pair<std::string, size_t>& other : otherReasons)
            printf("  %s: %zu of %zu pairs left out (%s)\n", name.c_str(), other.second, all, other.first.c_str());
        printRatio(name, reference, ratios, goal);
    }

    size_t pairs() const { return ratios.size(); }
    double ratio() const { return benchMedian(ratios); }

private:
    static double low(const std::vector<double>& values) {
        return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
    }
    static double high(const std::vector<double>& values) {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }

    std::string name;
    std::string reference;
    std::vector<double> oursTimes;
    std::vector<double> referenceTimes;
    std::vector<double> ratios;
    size_t leftOut = 0;
    std::vector<std::pair<std::string, size_t>> otherReasons;
};
