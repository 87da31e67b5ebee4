// Winelib only: the address scan window sweeping a /24 of a test namespace
// (tests/client/scannetwork.h: 20 hosts answer, 234 addresses are silent)
// against `fping -g -r 0 -i 0` of the same range with the same time-out
// (fping sends to every address at once with -i 0). Each side's own time
// for the sweep: the scan's from Start to the end of its last ping (the
// names asked after the answers are not in it), fping's "elapsed real
// time" of its summary (-s), without its process start. Paired runs taking
// turns at going first, the load printed with each pair, at the window's
// defaults (its time-out, and At Once, which takes a /24 at once) and at
// At Once 1,024 with the same time-out: the median of the pairs' ratios
// vesk/fping with its range, judged by the worst pair (goal: at most 1.2).
// Meanwhile the GUI loop's longest gap (a 1 ms timer) and the most
// processor time the GUI thread ran in one turn of its loop, Start's call
// among them (its thread clock, which the load does not stretch): judged by the
// worst run, a gap under 50 ms and no turn over 10 ms. Then the whole /16
// of the namespace, 512 at once with a 100 ms time-out, five times, judged
// the same way. Needs root (ip netns). Run it beside a load of its own as
// well: `stress-ng --cpu 6 & tools/bench scan_winbench`.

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

const int pairs = 5;
// The window's default time-out.
const uint32_t timeout = 1000;
const unsigned answering = 20;

struct ScanRun {
    double seconds;
    double longestGap;
    // Where it ended, from Start, and what of it the GUI thread ran and
    // waited for a processor (the rest: waiting for other processes).
    double gapEnd;
    double gapRun;
    double gapQueued;
    // The most processor time the GUI thread ran in one turn of its loop.
    double mostTurn;
    // Start's own turn: its wall time and the GUI thread's processor time.
    double startSeconds;
    double startRun;
    uint64_t answered;

    // "G ms (at E ms; ran R, queued Q)".
    std::string gapText() const {
        char text[96];
        snprintf(text, sizeof text, "%.1f ms (at %.0f ms; ran %.1f, queued %.1f)", longestGap * 1000, gapEnd * 1000,
                 gapRun * 1000, gapQueued * 1000);
        return text;
    }
};

ScanRun scanOnce(const ScanNetwork& network, uint32_t atOnce, bool whole = false) {
    ScanRun run = {-1, 0, 0, 0, 0, 0, 0, 0, 0};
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
    double startRun = StallMeter::threadSeconds();
    window->start();
    run.startSeconds = benchWallSeconds() - start;
    run.startRun = StallMeter::threadSeconds() - startRun;
    bool swept = runUntil([&] { return window->isSwept(); }, 120000);
    double seconds = benchWallSeconds() - start;
    meter.end();
    run.answered = window->getSweep().answeredCount();
    run.longestGap = meter.longest;
    run.gapEnd = meter.longestEnd;
    run.gapRun = meter.longestRun;
    run.gapQueued = meter.longestQueued;
    run.mostTurn = meter.longestTurn;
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

struct LoopFigures {
    std::vector<double> gaps;
    std::vector<double> turns;
    std::vector<double> starts;

    void add(const ScanRun& run) {
        gaps.push_back(run.longestGap);
        turns.push_back(std::max(run.mostTurn, run.startRun));
        starts.push_back(run.startRun);
    }
    // The worst run judged: every gap under 50 ms, every turn at most 10 ms.
    void report(const char* what) const {
        if (gaps.empty())
            return;
        double worstGap = *std::max_element(gaps.begin(), gaps.end());
        double worstTurn = *std::max_element(turns.begin(), turns.end());
        printf("  %s, %zu runs: the GUI loop's longest gap median %.1f ms, worst %.1f ms (goal: under 50 ms in every "
               "run%s); the most processor time of a turn median %.1f ms, worst %.1f ms (goal: at most 10 ms%s), "
               "Start's own worst %.1f ms\n",
               what, gaps.size(), benchMedian(gaps) * 1000, worstGap * 1000, worstGap < 0.05 ? ", met" : ", NOT met",
               benchMedian(turns) * 1000, worstTurn * 1000, worstTurn <= 0.010 ? ", met" : ", NOT met",
               *std::max_element(starts.begin(), starts.end()) * 1000);
    }
};

// Paired runs of the /24 at `atOnce` against fping at the same time-out.
void comparePairs(const ScanNetwork& network, uint32_t atOnce, const std::string& name) {
    PairedComparison comparison(name, "fping -g -r 0 -i 0 -t " + std::to_string(timeout) + " (its elapsed time)");
    LoopFigures loop;
    std::vector<double> ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        ScanRun ours;
        double theirs;
        if (PairedComparison::oursFirst(pair)) {
            ours = scanOnce(network, atOnce);
            theirs = fpingOnce(network);
        } else {
            theirs = fpingOnce(network);
            ours = scanOnce(network, atOnce);
        }
        loop.add(ours);
        comparison.add(ours.seconds, theirs);
        if (ours.seconds > 0 && theirs > 0)
            ratios.push_back(ours.seconds / theirs);
        printf("    pair %d: vesk %.0f ms, fping %.0f ms, longest gap %s, most of a turn %.1f ms, Start %.1f ms "
               "(ran %.1f ms); load %.2f\n",
               pair + 1, ours.seconds * 1000, theirs * 1000, ours.gapText().c_str(), ours.mostTurn * 1000,
               ours.startSeconds * 1000, ours.startRun * 1000, benchLoadAverage());
    }
    comparison.report(1000, "ms", 1.2);
    if (!ratios.empty()) {
        double worst = *std::max_element(ratios.begin(), ratios.end());
        printf("  %s: worst pair %.2f (goal: at most 1.2 in every pair%s)\n", name.c_str(), worst,
               worst <= 1.2 ? ", met" : ", NOT met");
    }
    loop.report(name.c_str());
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

    printf("sweeping %s-%s (%u answer), time-out %u ms, %d pairs of runs each\n", network.text(2, 1).c_str(),
           network.text(2, 254).c_str(), answering, timeout, pairs);
    printLoad("before");
    // One round each first: the loop's thread, the sockets, fping's pages.
    scanOnce(network, scanDefaultInFlight);
    fpingOnce(network);
    // For a profile: VESK_BENCH_ONLY=defaults, 1024 or whole runs that
    // sweep alone.
    const char* only = getenv("VESK_BENCH_ONLY");
    auto runs = [only](const char* part) { return !only || strcmp(only, part) == 0; };
    if (runs("defaults"))
        comparePairs(network, scanDefaultInFlight,
                     "scan of a /24 at the window's defaults (" + std::to_string(scanDefaultInFlight) + " at once)");
    if (runs("1024"))
        comparePairs(network, scanMaximumInFlight, "scan of a /24, 1,024 at once");
    // The whole /16 of the namespace (nearly all silent), 512 at once, 100 ms.
    LoopFigures whole;
    std::vector<double> wholeTimes;
    for (int run = 0; run < pairs && runs("whole"); ++run) {
        ScanRun sweep = scanOnce(network, 512, true);
        if (sweep.seconds > 0) {
            whole.add(sweep);
            wholeTimes.push_back(sweep.seconds);
        }
        printf("    the /16, run %d: %.1f s, longest gap %s, most of a turn %.1f ms; load %.2f\n", run + 1,
               sweep.seconds, sweep.gapText().c_str(), sweep.mostTurn * 1000, benchLoadAverage());
    }
    if (!wholeTimes.empty())
        printf("  the /16 (65,536 addresses, 512 at once, 100 ms time-out): median %.1f s\n", benchMedian(wholeTimes));
    whole.report("the /16");
    printLoad("after");
    for (uint32_t type : {CALL_PING, CALL_DNS, CALL_SNMP, CALL_NETBIOS})
        state->setHandler(type, nullptr);
    destroyNetState();
    return 0;
}
