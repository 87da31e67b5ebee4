// Winelib only: the address scan window sweeping a /24 of a test namespace
// (tests/client/scannetwork.h: 20 hosts answer, 234 addresses are silent)
// against `fping -g -r 0` of the same range with the same time-out and the
// same concurrency (fping sends to every address at once with -i 0, so the
// scan takes all 254 at once too). Each side's own time for the sweep:
// the scan's from Start to its "Done" line (the names asked after the
// answers are not in it), fping's "elapsed real time" of its summary (-s),
// without its process start. Paired runs taking turns at going first;
// the median of the pairs' ratios vesk/fping with its range (goal: at most
// 1.0), and the GUI loop's longest gap while the scan runs. The scan at its
// default of 64 pings at once is shown beside, without a goal: it waits
// out the silent addresses' time-outs in turns. Then the whole /16 of the
// namespace, 512 at once with a 100 ms time-out, three times: the GUI
// loop's longest gap (goal: under 50 ms). Needs root (ip netns).

#include <winsock2.h>
#include <windows.h>

#include "../tests/client/scannetwork.h"

#include "base/processglobals.h"
#include "benchcompare.h"
#include "benchlog.h"
#include "fpingrun.h"
#include "client/tools/scanwindow.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "common/registertypes.h"
#include "loopmeters.h"
#include "net/calltypes.h"
#include "net/netbios.h"
#include "net/pinger.h"
#include "net/resolver.h"
#include "net/snmpclient.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const int pairs = 9;
const uint32_t timeout = 500;
const unsigned answering = 20;

struct ScanRun {
    double seconds;
    double longestGap;
    // Where it ended, from Start.
    double gapEnd;
    // The Start click's own turn: the first pings sent.
    double startSeconds;
    uint64_t answered;
};

ScanRun scanOnce(const ScanNetwork& network, uint32_t atOnce, bool whole = false) {
    ScanRun run = {-1, 0, 0, 0, 0};
    RefPtr<ScanWindow> window = new ScanWindow(nullptr, 0);
    if (whole)
        window->setScan(network.text(0, 0).c_str(), network.text(255, 255).c_str(), 0, 100, atOnce);
    else
        window->setScan(network.text(2, 1).c_str(), network.text(2, 254).c_str(), 0, timeout, atOnce);
    // The new window's first paint is not the scan's.
    RedrawWindow(window->getFrame()->getWindow()->getHandle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    StallMeter meter;
    meter.begin();
    double start = benchWallSeconds();
    window->start();
    run.startSeconds = benchWallSeconds() - start;
    bool swept = runUntil([&] { return window->isSwept(); }, 120000);
    double seconds = benchWallSeconds() - start;
    meter.end();
    run.answered = window->getSweep().answeredCount();
    run.longestGap = meter.longest;
    run.gapEnd = meter.longestEnd;
    if (swept && (whole || run.answered == answering))
        run.seconds = seconds;
    window->close();
    runUntil([&] { return window->isDestroyed(); }, 5000);
    return run;
}

// fping's own elapsed time in seconds, negative when the answers were not
// all there.
double fpingOnce(const ScanNetwork& network) {
    FpingSummary summary = runFping("-r 0 -i 0 -t " + std::to_string(timeout) + " -g " + network.text(2, 1) + " " +
                                    network.text(2, 254));
    return summary.alive == answering ? summary.elapsed : -1;
}

void printLoad(const char* when) {
    printf("  load average %s: %.2f\n", when, benchLoadAverage());
}

}  // namespace

int main() {
    ProcessGlobals globals;
    HeldDebugLog quiet;
    registerTypes();
    registerCallTypes();
    NetState* state = createNetState();
    if (system("command -v fping >/dev/null 2>&1") != 0) {
        printf("scan_winbench: fping is missing (package fping, tools/setup)\n");
        return 1;
    }
    ScanNetwork network(answering, false);
    if (!network.ready()) {
        printf("scan_winbench: %s\n", scanNetworkMissing);
        return 1;
    }
    RefPtr<Resolver> resolver = createResolver();
    resolver->setServerOverride(network.nameServer(), 53);
    state->setHandler(CALL_PING, createPinger());
    state->setHandler(CALL_DNS, resolver);
    state->setHandler(CALL_SNMP, createSnmp());
    state->setHandler(CALL_NETBIOS, createMyNetbios());

    printf("sweeping %s-%s (%u answer), time-out %u ms, %d pairs of runs\n", network.text(2, 1).c_str(),
           network.text(2, 254).c_str(), answering, timeout, pairs);
    printLoad("before");
    // One round each first: the loop's thread, the sockets, fping's pages.
    scanOnce(network, 254);
    fpingOnce(network);
    PairedComparison comparison("scan of a /24, all at once", "fping -g -r 0 -i 0 (its elapsed time)");
    std::vector<double> gaps;
    std::vector<double> starts;
    std::vector<double> gapEnds;
    for (int pair = 0; pair < pairs; ++pair) {
        ScanRun ours;
        double theirs;
        if (PairedComparison::oursFirst(pair)) {
            ours = scanOnce(network, 254);
            theirs = fpingOnce(network);
        } else {
            theirs = fpingOnce(network);
            ours = scanOnce(network, 254);
        }
        gaps.push_back(ours.longestGap);
        starts.push_back(ours.startSeconds);
        gapEnds.push_back(ours.gapEnd);
        comparison.add(ours.seconds, theirs);
    }
    comparison.report(1000, "ms", 1.0);
    printf("  GUI loop's longest gap while scanning: median %.1f ms, worst %.1f ms, ending (median) %.0f ms after "
           "Start; Start's own turn (254 pings sent): median %.1f ms\n",
           benchMedian(gaps) * 1000, *std::max_element(gaps.begin(), gaps.end()) * 1000, benchMedian(gapEnds) * 1000,
           benchMedian(starts) * 1000);
    std::vector<double> defaults;
    for (int run = 0; run < 3; ++run) {
        ScanRun paced = scanOnce(network, scanDefaultInFlight);
        if (paced.seconds > 0)
            defaults.push_back(paced.seconds);
    }
    printf("  at the default of %u at once: median %.0f ms (the silent addresses' time-outs in turns)\n",
           unsigned(scanDefaultInFlight), benchMedian(defaults) * 1000);
    // The whole /16 of the namespace (nearly all silent), 512 at once, 100 ms.
    std::vector<double> wholeGaps;
    std::vector<double> wholeTimes;
    for (int run = 0; run < 3; ++run) {
        ScanRun whole = scanOnce(network, 512, true);
        if (whole.seconds > 0) {
            wholeGaps.push_back(whole.longestGap);
            wholeTimes.push_back(whole.seconds);
        }
    }
    if (!wholeGaps.empty()) {
        double worst = *std::max_element(wholeGaps.begin(), wholeGaps.end());
        printf("  the /16 (65,536 addresses, 512 at once, 100 ms time-out): median %.1f s; the GUI loop's longest gap "
               "median %.1f ms, worst %.1f ms (goal: under 50 ms%s)\n",
               benchMedian(wholeTimes), benchMedian(wholeGaps) * 1000, worst * 1000,
               benchMedian(wholeGaps) < 0.05 ? ", met" : ", NOT met");
    }
    printLoad("after");
    for (uint32_t type : {CALL_PING, CALL_DNS, CALL_SNMP, CALL_NETBIOS})
        state->setHandler(type, nullptr);
    destroyNetState();
    return 0;
}
