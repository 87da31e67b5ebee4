// Winelib only: the times of local pings on a busy machine. 100 pings to
// 127.0.0.1 one at a time, 10 ms apart, through the main loop as the ping
// window sends them, against `fping -C 100 -p 10` of the same host in the
// same pair of runs (taking turns at going first). A row of vesk shows
// whole milliseconds ("<1 ms" below one); it counts as right when it is
// within 1 ms of fping's median time of its run. Reported per pair with the
// load average beside it: the share of vesk's rows that are right, and of
// fping's own times within 1 ms of that median (its own scatter under the
// same load). Goal: 0.95 of vesk's rows of all pairs, and of the median
// pair.
// Run it beside a load of your own (e.g. `stress-ng --cpu 6`).

#include <winsock2.h>
#include <windows.h>

#include "base/timer.h"
#include "benchcompare.h"
#include "pingbench.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const int pings = 100;
const uint32_t spacing = 10;
const int pairs = 7;

uint32_t localHost() {
    uint8_t bytes[4] = {127, 0, 0, 1};
    uint32_t address;
    memcpy(&address, bytes, 4);
    return address;
}

// The rows of one run in milliseconds; empty when a ping went unanswered.
std::vector<double> vesksRun(HandleManager& loop, NetState* state) {
    std::vector<double> rows;
    bool failed = false;
    RefPtr<CallReply> pending;
    RefPtr<Timer> next;
    function<void()> send;
    send = [&] {
        RefPtr<PingCallRequest> request = new PingCallRequest;
        request->host = localHost();
        request->timeout = 3000;
        pending = state->call(request, [&](CallReply* reply) {
            if (reply->error != 0)
                failed = true;
            else
                rows.push_back(double(reply->duration));
            if (failed || int(rows.size()) == pings)
                PostQuitMessage(0);
            else
                next = new Timer(spacing, [&] { send(); });
        });
    };
    send();
    loop.run();
    pending = nullptr;
    next = nullptr;
    if (failed)
        rows.clear();
    return rows;
}

// fping's times of one run in milliseconds; empty when some went unanswered.
std::vector<double> fpingRun() {
    std::string command = "fping -q -C " + std::to_string(pings) + " -p " + std::to_string(spacing) + " 127.0.0.1 2>&1";
    std::vector<double> times;
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return times;
    char line[8192];
    while (fgets(line, sizeof line, output)) {
        const char* colon = strchr(line, ':');
        if (!colon)
            continue;
        for (char* word = strtok(const_cast<char*>(colon + 1), " \n"); word; word = strtok(nullptr, " \n")) {
            if (strcmp(word, "-") == 0)
                return std::vector<double>();
            times.push_back(atof(word));
        }
    }
    if (pclose(output) != 0 || int(times.size()) != pings)
        times.clear();
    return times;
}

double shareWithin(const std::vector<double>& times, double reference, double margin) {
    int within = 0;
    for (double time : times)
        if (fabs(time - reference) <= margin)
            ++within;
    return times.empty() ? 0 : double(within) / double(times.size());
}

double percentile(std::vector<double> values, double part) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t index = size_t(part * double(values.size() - 1) + 0.5);
    return values[index];
}

}  // namespace

int main() {
    PingBench bench;
    HandleManager& loop = bench.loop;
    NetState* state = bench.state;
    if (!PingBench::haveFping("pingtimes_winbench"))
        return 1;
    printf("%d pings to 127.0.0.1 one at a time, %u ms apart, %d pairs of runs against fping -C\n", pings, spacing,
        pairs);
    vesksRun(loop, state);
    std::vector<double> ours, theirs, loads, allRows;
    int leftOut = 0, allWithin = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        std::vector<double> rows, times;
        if (PairedComparison::oursFirst(pair)) {
            rows = vesksRun(loop, state);
            times = fpingRun();
        } else {
            times = fpingRun();
            rows = vesksRun(loop, state);
        }
        double load = benchLoadAverage();
        if (rows.empty() || times.empty()) {
            ++leftOut;
            printf("  pair %d (load %.1f): left out, a ping went unanswered\n", pair + 1, load);
            continue;
        }
        double median = benchMedian(times);
        double share = shareWithin(rows, median, 1.0);
        double fpingShare = shareWithin(times, median, 1.0);
        printf("  pair %d (load %.1f): fping median %.3f ms, 95th %.3f, most %.3f; vesk rows 95th %.0f ms, most %.0f; "
               "within 1 ms of fping's median: vesk %.2f, fping's own %.2f\n",
            pair + 1, load, median, percentile(times, 0.95), percentile(times, 1), percentile(rows, 0.95),
            percentile(rows, 1), share, fpingShare);
        ours.push_back(share);
        allWithin += int(share * double(rows.size()) + 0.5);
        allRows.insert(allRows.end(), rows.begin(), rows.end());
        theirs.push_back(fpingShare);
        loads.push_back(load);
    }
    if (leftOut)
        printf("  %d of %d pairs left out\n", leftOut, pairs);
    if (ours.empty()) {
        printf("ratio local ping rows within 1 ms of fping's: not measured\n");
    } else {
        double median = benchMedian(ours);
        double pooled = double(allWithin) / double(allRows.size());
        printf("  all %zu replies: %.3f within 1 ms of fping's median of their pair; vesk rows 95th %.0f ms, most "
               "%.0f ms\n",
            allRows.size(), pooled, percentile(allRows, 0.95), percentile(allRows, 1));
        printf("ratio local ping rows within 1 ms of fping's: %.2f of the replies (pairs %.2f-%.2f, %zu pairs, "
               "load %.1f-%.1f; all replies %.3f; fping's own %.2f; goal at least 0.95, %s)\n",
            median, *std::min_element(ours.begin(), ours.end()), *std::max_element(ours.begin(), ours.end()),
            ours.size(), *std::min_element(loads.begin(), loads.end()), *std::max_element(loads.begin(), loads.end()),
            pooled, benchMedian(theirs), median >= 0.95 && pooled >= 0.95 ? "met" : "NOT met");
    }
    return 0;
}
