#pragma once
// fping as the benchmarks' reference for pings: run with its summary (-s),
// whose "elapsed real time" is its own time for the work, without its
// process start, and the count of the addresses it found alive.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

struct FpingSummary {
    // Seconds; negative when the summary did not say.
    double elapsed = -1;
    unsigned alive = 0;
    // fping's exit status was 0 (every address answered).
    bool allAlive = false;
};

// `fping -q -s` with the arguments given.
inline FpingSummary runFping(const std::string& arguments) {
    FpingSummary summary;
    FILE* output = popen(("fping -q -s " + arguments + " 2>&1").c_str(), "r");
    if (!output)
        return summary;
    char line[256];
    while (fgets(line, sizeof line, output)) {
        if (strstr(line, "sec (elapsed real time)"))
            summary.elapsed = atof(line);
        else if (strstr(line, " alive"))
            summary.alive = unsigned(atoi(line));
    }
    summary.allAlive = pclose(output) == 0;
    return summary;
}
