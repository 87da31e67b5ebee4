// Winelib only: the session against the protocol test server (tests/server):
//   - connect to loaded: login, root list, configuration, then mirrors of
//     50,000 devices and 100,000 services read through the session's
//     refresher in pages of 61,440 bytes (rows made by formula on the
//     server); client CPU (process time) per object and wall time;
//   - 1,000 connects and disconnects (plain and TLS): growth of handles,
//     descriptors, resident memory, heap and the message numbers, routes
//     and thread-message registrations of the main loop.
// Run: tools/wine-session .../session_winbench.exe.so [cycles]

#include <winsock2.h>
#include <windows.h>

#include "base/event.h"
#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "common/devicetypes.h"
#include "common/registertypes.h"
#include "common/session.h"
#include "net/tlscontext.h"
#include "tests/net/resourcecounts.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

#include "benchloop.h"
#include "benchserver.h"

namespace {

const unsigned deviceCount = 50000;
const unsigned serviceCount = 100000;

double secondsSince(LARGE_INTEGER start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}



std::string sessionHandlers() {
    return "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"\", "
           "\"rootType\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 0}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2], [\"Device\", 10], [\"Service\", 11]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]}";
}

struct ServerProcess : BenchServer {
    ServerProcess(const std::string& scenario, const char* name) : BenchServer(scenario, name, 900) {}
};

// The session as the client's own loads its whole-session mirrors: after
// the version check, the devices and services through the refresher, then
// connected.
class LoadingSession : public Session {
protected:
    void onConnected() override {
        MirrorRefresher* refresher = mirrorRefresher();
        refresher->add(getMirror<Device>(registry()), EnumCallback());
        refresher->add(getMirror<Service>(registry()), EnumCallback());
        refresher->start(listenerOf(this, &LoadingSession::onLoaded));
    }

private:
    void onLoaded(IEvent*) {
        createServices();
        setState(SessionConnected, "connected");
    }
};

RefPtr<ServerEntry> entryFor(uint16_t port, bool secure) {
    RefPtr<ServerEntry> entry = new ServerEntry;
    entry->mode = int32_t(secure ? ServerMode::secure : ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = port;
    entry->portSecure = port;
    return entry;
}

bool connectToLoaded(bool secure) {
    std::string scenario =
        std::string("{\"plugins\": [\"sessionserver.py\", \"bulkserver.py\"], \"connections\": 1, ") +
        "\"tls\": " + (secure ? "true" : "false") +
        ", \"onConnect\": [{\"bulkTable\": {\"type\": 10, \"count\": " + std::to_string(deviceCount) +
        ", \"form\": \"device\"}}, {\"bulkTable\": {\"type\": 11, \"count\": " + std::to_string(serviceCount) +
        ", \"form\": \"service\"}}], \"handlers\": [" + sessionHandlers() +
        ", {\"match\": {\"sys-cmd\": 2}, \"actions\": [{\"bulkPage\": {\"maxBytes\": 61440}}]}]}";
    ServerProcess server(scenario, "session_winbench-load");
    if (!server.port) {
        printf("  the test server did not start\n");
        return false;
    }
    RefPtr<LoadingSession> session = new LoadingSession;
    RefPtr<ServerEntry> entry = entryFor(server.port, secure);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    double cpuStart = cpuSeconds();
    session->connect(entry, [](SessionState) {});
    bool loaded = runUntil(
        [&] { return session->state() != SessionConnecting && session->state() != SessionDisconnected; }, 600000);
    double cpu = cpuSeconds() - cpuStart;
    double wall = secondsSince(start);
    if (!loaded || session->state() != SessionConnected) {
        printf("  %s: not loaded (%s)\n", secure ? "TLS" : "plain", session->stateText().c_str());
        session->disconnect();
        return false;
    }
    AMirror* devices = getMirror<Device>(session->registry());
    AMirror* services = getMirror<Service>(session->registry());
    size_t objects = devices->size() + services->size();
    printf("  %-6s %zu devices + %zu services: wall %.2f s, client CPU %.2f s = %.2f us/object\n",
           secure ? "TLS" : "plain", devices->size(), services->size(), wall, cpu, cpu * 1e6 / double(objects));
    session->disconnect();
    return objects == deviceCount + serviceCount;
}

void printGrowth(const char* what, const ResourceCounts& growth, long cycles) {
    printf("  %-6s %ld cycles: handles %+lld, descriptors %+lld, resident %+lld KiB, heap %+lld B, "
           "message numbers %+lld, routes %+lld, thread messages %+lld\n",
           what, cycles, (long long)growth.handles, (long long)growth.descriptors,
           (long long)(growth.residentBytes / 1024), (long long)growth.heapBytes, (long long)growth.freeMessages,
           (long long)growth.routes, (long long)growth.threadMessages);
}

bool cycles(bool secure, long total) {
    std::string scenario = std::string("{\"plugins\": [\"sessionserver.py\"], \"connections\": 0, \"tls\": ") +
                           (secure ? "true" : "false") + ", \"handlers\": [" + sessionHandlers() + "]}";
    ServerProcess server(scenario, "session_winbench-cycles");
    if (!server.port) {
        printf("  the test server did not start\n");
        return false;
    }
    RefPtr<Session> session = new Session;
    RefPtr<ServerEntry> entry = entryFor(server.port, secure);
    SessionState last = SessionDisconnected;
    auto cycle = [&]() -> bool {
        last = SessionConnecting;
        session->connect(entry, [&](SessionState state) { last = state; });
        if (!runUntil([&] { return session->state() == SessionConnected; }, 10000))
            return false;
        session->disconnect();
        return runUntil([&] { return last == SessionDisconnected; }, 10000);
    };
    for (int round = 0; round < 10; ++round)
        if (!cycle())
            return false;
    ResourceCounts before = ResourceCounts::now();
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    ResourceCounts middle;
    for (long round = 0; round < total; ++round) {
        if (!cycle()) {
            printf("  %s: cycle %ld failed (%s)\n", secure ? "TLS" : "plain", round, session->stateText().c_str());
            return false;
        }
        if (round == total / 2 - 1)
            middle = ResourceCounts::now();
    }
    runUntil([] { return false; }, 200);
    double wall = secondsSince(start);
    ResourceCounts after = ResourceCounts::now();
    printf("  %-6s %.2f ms a connect and disconnect; at the start: handles %lld, descriptors %lld, heap %lld B\n",
           secure ? "TLS" : "plain", wall * 1000 / double(total), (long long)before.handles,
           (long long)before.descriptors, (long long)before.heapBytes);
    printGrowth("first", middle - before, total / 2);
    printGrowth("second", after - middle, total - total / 2);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long total = argc > 1 ? atol(argv[1]) : 1000;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    ProcessGlobals* globals = new ProcessGlobals;
    registerTypes();
    getTlsContext();
    bool good = true;
    printf("connect to loaded (%u devices, %u services, 61,440-byte pages):\n", deviceCount, serviceCount);
    for (bool secure : {false, true})
        good = connectToLoaded(secure) && good;
    printf("connect and disconnect, growth over the first and the second half:\n");
    for (bool secure : {false, true})
        good = cycles(secure, total) && good;
    delete globals;
    WSACleanup();
    return good ? 0 : 1;
}
