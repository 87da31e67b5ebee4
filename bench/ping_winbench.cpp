// Winelib only: pinging 1,000 loopback addresses (127.0.0.1 to 127.0.3.232)
// once each, all at once through the main loop, against fping of the same
// list (run as root: with its default 10 ms between pings and with none).
// Reported as wall times and their ratios; the goal is to be faster than
// fping at its default pace and within a small factor of it unpaced.

#include <winsock2.h>
#include <windows.h>

#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/pinger.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

namespace {

const int addressCount = 1000;
const int rounds = 5;

double secondsNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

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
    double start = secondsNow();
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
    run.seconds = secondsNow() - start;
    return run;
}

double fpingAll(const std::string& listFile, const char* options, bool& allAlive) {
    std::string command = std::string("fping -q ") + options + " -f " + listFile + " >/dev/null 2>&1";
    double start = secondsNow();
    allAlive = system(command.c_str()) == 0;
    return secondsNow() - start;
}

}  // namespace

int main() {
    ProcessGlobals globals;
    HandleManager loop;
    NetState* state = createNetState();
    registerCallTypes();
    RefPtr<Pinger> pinger = createPinger();
    state->setHandler(CALL_PING, pinger);

    if (system("command -v fping >/dev/null 2>&1") != 0) {
        printf("ping_winbench: fping is missing (package fping, tools/setup)\n");
        return 1;
    }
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

    printf("pinging %d loopback addresses once each, best of %d rounds\n", addressCount, rounds);
    double bestPinger = 1e9;
    Run last = {0, 0, 0};
    for (int round = 0; round < rounds; ++round) {
        last = pingAll(loop, state);
        if (last.seconds < bestPinger)
            bestPinger = last.seconds;
    }
    printf("  pinger, all at once:   %8.1f ms  (%d answered, %d wrong)\n", bestPinger * 1000, last.answered, last.wrong);

    struct Reference {
        const char* name;
        const char* options;
        int rounds;
        double best;
        bool alive;
    };
    Reference references[] = {{"fping (10 ms apart)", "", 1, 1e9, false}, {"fping -i 0", "-i 0", rounds, 1e9, false}};
    for (Reference& reference : references) {
        for (int round = 0; round < reference.rounds; ++round) {
            double seconds = fpingAll(listFile, reference.options, reference.alive);
            if (seconds < reference.best)
                reference.best = seconds;
        }
        printf("  %-22s %8.1f ms  (%s)\n", reference.name, reference.best * 1000,
               reference.alive ? "all alive" : "some unanswered");
    }
    for (const Reference& reference : references)
        printf("pinger / %s wall time: %.3f\n", reference.name, bestPinger / reference.best);
    std::string cleanup = std::string("rm -rf '") + pattern + "'";
    system(cleanup.c_str());
    pinger = nullptr;
    destroyNetState();
    return 0;
}
