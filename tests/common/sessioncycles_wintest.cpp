// Connecting and disconnecting a session many times leaves nothing behind:
// no descriptors, handles, lent message numbers, routes or thread-message
// registrations, and no heap growth beyond noise.
#include "../net/linkharness.h"
#include "../net/resourcecounts.h"

#include "common/registertypes.h"
#include "common/session.h"

namespace {

std::string sessionCyclesScenario(bool tls) {
    return std::string("{\"plugins\": [\"sessionserver.py\"], \"connections\": 0, \"tls\": ") +
           (tls ? "true" : "false") +
           ", \"handlers\": ["
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"\", "
           "\"rootType\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]}]}";
}

}  // namespace

TEST_CASE("Thirty connects and disconnects leave no descriptors, handles or message numbers behind") {
    static bool registered = false;
    if (!registered)
        registerTypes();
    registered = true;
    for (bool tls : {false, true}) {
        CAPTURE(tls);
        LinkHarness harness;
        TestServerProcess server(sessionCyclesScenario(tls));
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(tls ? ServerMode::secure : ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = server.port;
        entry->portSecure = server.port;
        RefPtr<Session> session = new Session;
        std::vector<SessionState> reports;
        auto cycle = [&] {
            session->connect(entry, [&](SessionState state) { reports.push_back(state); });
            REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }, 10000));
            session->disconnect();
            REQUIRE(harness.runUntil([&] { return !reports.empty() && reports.back() == SessionDisconnected; }));
            // The server has seen the close before the next round counts.
            harness.runFor(5);
        };
        // The first rounds make what lives for the process (the TLS
        // context, caches, the socket layer's own state).
        for (int round = 0; round < 5; ++round)
            cycle();
        ResourceCounts before = ResourceCounts::now();
        for (int round = 0; round < 30; ++round)
            cycle();
        harness.runFor(100);
        ResourceCounts growth = ResourceCounts::now() - before;
        CHECK(growth.descriptors <= 0);
        CHECK(growth.handles <= 0);
        CHECK(growth.freeMessages == 0);
        CHECK(growth.routes == 0);
        CHECK(growth.threadMessages == 0);
        // A leak of one object a round would show as kilobytes; what the
        // allocator keeps is far less.
        CHECK(growth.heapBytes < 30 * 512);
        CHECK(session->messageSwitch() == nullptr);
        CHECK(session->referenceCount() == 1);
        session = nullptr;
    }
}
