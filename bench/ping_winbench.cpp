// Winelib only: pinging 1,000 loopback addresses (127.0.0.1 to 127.0.3.232)
// once each, all at once through the main loop, against `fping -i 0` of the
// same list (run as root: no pause between pings; fping's default pace
// would measure its own sleep). Each side's own time for the work: vesk's
// from the first call to the last answer, fping's "elapsed real time" of
// its summary (-s), which leaves out its start like vesk's leaves out the
// program's; the whole fping process is shown beside it. Paired runs
// taking turns at going first; reported as the median of the pairs'
// ratios vesk/fping with its range. Goal: at most 1.5.

#include <winsock2.h>
#include <windows.h>

#include "benchcompare.h"
#include "fpingrun.h"
#include "pingbench.h"
#include "net/ioloop.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

const int addressCount = 1000;
const int pairs = 9;

uint32_t targetAddress(int index) {
    int n = index + 1;
    uint8_t bytes[4] = {127, 0, uint8_t(n >> 8), uint8_t(n)};
    uint32_t address;
    memcpy(&address, bytes, 4);
    return address;
}

struct Run {
    double seconds;
    int answered;
    int wrong;
};

Run pingAll(HandleManager& loop, NetState* state) {
    std::vector<RefPtr<CallReply>> replies(addressCount);
    int done = 0;
    Run run = {0, 0, 0};
    double start = benchWallSeconds();
    for (int index = 0; index < addressCount; ++index) {
        RefPtr<PingCallRequest> request = new PingCallRequest;
        request->host = targetAddress(index);
        request->timeout = 3000;
        replies[size_t(index)] = state->call(request, [&, index](CallReply* reply) {
            PingCallReply* ping = static_cast<PingCallReply*>(reply);
            if (ping->error == 0) {
                ++run.answered;
                if (ping->address != targetAddress(index))
                    ++run.wrong;
            }
            if (++done == addressCount)
                PostQuitMessage(0);
        });
    }
    loop.run();
    run.seconds = benchWallSeconds() - start;
    return run;
}

struct FpingRun {
    // fping's own elapsed time in seconds (its summary prints milliseconds),
    // and the whole process; negative when some address went unanswered.
    double elapsed;
    double process;
};

FpingRun fpingAll(const std::string& listFile) {
    double start = benchWallSeconds();
    FpingSummary summary = runFping("-i 0 -f " + listFile);
    FpingRun run = {-1, benchWallSeconds() - start};
    bool allAlive = summary.allAlive && summary.alive == unsigned(addressCount);
    run.elapsed = allAlive ? summary.elapsed : -1;
    if (!allAlive)
        run.process = -run.process;
    return run;
}

}  // namespace

int main() {
    PingBench bench;
    HandleManager& loop = bench.loop;
    NetState* state = bench.state;
    if (!PingBench::haveFping("ping_winbench"))
        return 1;
    char pattern[] = "/tmp/vesk-ping-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    std::string listFile = std::string(pattern) + "/addresses";
    FILE* list = fopen(listFile.c_str(), "w");
    for (int i = 0; i < addressCount; ++i) {
        int n = i + 1;
        fprintf(list, "127.0.%d.%d\n", n >> 8, n & 255);
    }
    fclose(list);

    printf("pinging %d loopback addresses once each, %d pairs of runs\n", addressCount, pairs);
    // One round each first: the loop's thread, the socket and fping's pages.
    pingAll(loop, state);
    fpingAll(listFile);
    PairedComparison comparison("pings", "fping -i 0 (its elapsed time)");
    Run last = {0, 0, 0};
    int unanswered = 0;
    std::vector<double> processes;
    IoLoop* io = IoLoop::existing();
    uint64_t wakeUps = io ? io->wakeUps() : 0;
    for (int pair = 0; pair < pairs; ++pair) {
        FpingRun theirs;
        if (PairedComparison::oursFirst(pair)) {
            last = pingAll(loop, state);
            theirs = fpingAll(listFile);
        } else {
            theirs = fpingAll(listFile);
            last = pingAll(loop, state);
        }
        if (last.answered != addressCount || last.wrong != 0 || theirs.elapsed < 0)
            ++unanswered;
        if (theirs.process > 0)
            processes.push_back(theirs.process);
        comparison.add(last.answered == addressCount && last.wrong == 0 ? last.seconds : 0, theirs.elapsed);
    }
    uint64_t used = io ? io->wakeUps() - wakeUps : 0;
    printf("  pinger: %d answered, %d wrong in the last run; %.1f wake-ups of the GUI thread a run\n", last.answered,
        last.wrong, double(used) / pairs);
    printf("  fping as a whole process, started from this one: median %.1f ms\n", benchMedian(processes) * 1000);
    if (unanswered)
        printf("  %d pairs left out: some address went unanswered\n", unanswered);
    comparison.report(1000, "ms", 1.5);
    std::string cleanup = std::string("rm -rf '") + pattern + "'";
    system(cleanup.c_str());
    return 0;
}
