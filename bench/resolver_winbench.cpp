// Winelib only: resolving 2,000 names held by a local dnsmasq through the
// resolver, many at once through the main loop, against `dig +short -f` of
// the same list (one name after another). Reported as wall times and their
// ratio; the goal is to be faster than dig. Queries are kept to a window of
// calls in flight: a burst of more than about 200 overruns the receive
// buffer of dnsmasq's socket on loopback, and the lost queries end in
// time-outs.

#include <winsock2.h>
#include <windows.h>

#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/resolver.h"
#include "tests/net/localdnsserver.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <string>
#include <vector>

namespace {

const int nameCount = 2000;
const int rounds = 5;

double secondsNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

std::string hostName(int index) {
    char name[32];
    snprintf(name, sizeof name, "host%04d.test", index);
    return name;
}

uint32_t hostAddress(int index) {
    uint8_t bytes[4] = {10, 20, uint8_t(index >> 8), uint8_t(index)};
    uint32_t address;
    memcpy(&address, bytes, 4);
    return address;
}

struct Run {
    double seconds;
    int answered;
    int wrong;
};

// All names through NetState::call with at most `window` calls in flight.
Run resolveAll(HandleManager& loop, NetState* state, unsigned port, size_t window) {
    std::vector<RefPtr<CallReply>> replies(nameCount);
    int next = 0;
    int done = 0;
    Run run = {0, 0, 0};
    function<void()> startNext;
    startNext = [&] {
        int index = next++;
        RefPtr<DnsCallRequest> request = new DnsCallRequest;
        request->name = hostName(index).c_str();
        request->server = htonl(INADDR_LOOPBACK);
        request->port = port;
        request->timeout = 3000;
        replies[size_t(index)] = state->call(request, [&, index](CallReply* reply) {
            DnsCallReply* dns = static_cast<DnsCallReply*>(reply);
            if (dns->error == 0 && dns->addresses.size() == 1) {
                ++run.answered;
                if (dns->addresses[0] != hostAddress(index))
                    ++run.wrong;
            }
            replies[size_t(index)] = nullptr;
            if (++done == nameCount)
                PostQuitMessage(0);
            else if (next < nameCount)
                startNext();
        });
    };
    double start = secondsNow();
    for (size_t i = 0; i < window && next < nameCount; ++i)
        startNext();
    loop.run();
    run.seconds = secondsNow() - start;
    return run;
}

double digAll(const std::string& listFile, unsigned port, int& answered) {
    std::string output = listFile + ".out";
    std::string command = "dig +short +tries=1 +time=3 -p " + std::to_string(port) + " @127.0.0.1 -f " + listFile +
                          " > " + output;
    double start = secondsNow();
    int status = system(command.c_str());
    double seconds = secondsNow() - start;
    answered = 0;
    if (status == 0) {
        FILE* file = fopen(output.c_str(), "r");
        char line[128];
        while (file && fgets(line, sizeof line, file))
            if (strncmp(line, "10.20.", 6) == 0)
                ++answered;
        if (file)
            fclose(file);
    }
    return seconds;
}

}  // namespace

int main() {
    ProcessGlobals globals;
    HandleManager loop;
    NetState* state = createNetState();
    registerCallTypes();
    RefPtr<Resolver> resolver = createResolver();
    state->setHandler(CALL_DNS, resolver);

    std::vector<std::string> hosts;
    for (int i = 0; i < nameCount; ++i) {
        uint8_t bytes[4];
        uint32_t address = hostAddress(i);
        memcpy(bytes, &address, 4);
        char line[64];
        snprintf(line, sizeof line, "%u.%u.%u.%u %s", bytes[0], bytes[1], bytes[2], bytes[3], hostName(i).c_str());
        hosts.push_back(line);
    }
    LocalDnsServer server(hosts, {});
    for (int attempt = 0; attempt < 5 && !server.running(); ++attempt) {
        RefPtr<UDP> probe = createUdpSocket();
        probe->bind(0);
        unsigned port = probe->localPort();
        probe = nullptr;
        server.start(port);
    }
    if (!server.running()) {
        printf("resolver_winbench: dnsmasq did not start (package dnsmasq-base, tools/setup)\n");
        return 1;
    }
    std::string listFile = server.folder() + "/names";
    FILE* list = fopen(listFile.c_str(), "w");
    for (int i = 0; i < nameCount; ++i)
        fprintf(list, "%s\n", hostName(i).c_str());
    fclose(list);

    printf("resolving %d names held by dnsmasq on 127.0.0.1:%u, best of %d rounds\n", nameCount, server.port(), rounds);
    const size_t windows[] = {1, 16, 64};
    double bestResolver = 1e9;
    for (size_t window : windows) {
        double best = 1e9;
        Run last = {0, 0, 0};
        for (int round = 0; round < rounds; ++round) {
            last = resolveAll(loop, state, server.port(), window);
            if (last.seconds < best)
                best = last.seconds;
        }
        printf("  resolver, %3u in flight: %8.1f ms  (%d answered, %d wrong)\n", unsigned(window), best * 1000,
               last.answered, last.wrong);
        if (window > 1 && best < bestResolver)
            bestResolver = best;
    }
    double bestDig = 1e9;
    int digAnswered = 0;
    for (int round = 0; round < rounds; ++round) {
        double seconds = digAll(listFile, server.port(), digAnswered);
        if (seconds < bestDig)
            bestDig = seconds;
    }
    printf("  dig +short -f:            %8.1f ms  (%d answered)\n", bestDig * 1000, digAnswered);
    printf("resolver / dig wall time: %.3f (goal: below 1)\n", bestResolver / bestDig);
    resolver = nullptr;
    destroyNetState();
    return 0;
}
