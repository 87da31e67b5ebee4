// Winelib only: connect to a shown login panel with 50,000 devices on the
// protocol test server: the client session (its mirrors, its services, the
// panel query and the panel shown) against the base session reading the
// same devices (login, root list, configuration, the devices through the
// refresher), paired runs taking turns at going first, reported as the
// median of the pairs' ratios client session / base session.
// Run: tools/wine-session .../clientsession_winbench.exe.so [pairs]

#include <winsock2.h>
#include <windows.h>

#include "base/event.h"
#include "base/processglobals.h"
#include "client/session/clientsession.h"
#include "common/devicetypes.h"
#include "common/registertypes.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "benchcompare.h"
#include "benchlog.h"
#include "benchloop.h"
#include "benchserver.h"

namespace {

const unsigned deviceCount = 50000;

std::string scenario() {
    return "{\"plugins\": [\"sessionserver.py\", \"bulkserver.py\"], \"connections\": 0, "
           "\"onConnect\": [{\"bulkTable\": {\"type\": 10, \"count\": " +
           std::to_string(deviceCount) +
           ", \"form\": \"device\"}}], \"handlers\": ["
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"\", "
           "\"rootType\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 0}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2], [\"Panel\", 3], [\"Device\", 10]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"Main\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 10}, \"actions\": [{\"bulkPage\": {\"maxBytes\": 61440}}]},"
           "{\"match\": {\"sys-cmd\": 65539}, \"actions\": [{\"reply\": {\"panelID\": 1}}]}"
           "]}";
}

// The base session loading the same devices, as the reference.
class DeviceSession : public Session {
protected:
    void onConnected() override {
        MirrorRefresher* refresher = mirrorRefresher();
        refresher->add(getMirror<Device>(registry()), EnumCallback());
        refresher->start(listenerOf(this, &DeviceSession::onLoaded));
    }

private:
    void onLoaded(IEvent*) {
        createServices();
        setState(SessionConnected, "connected");
    }
};

class PanelWindows : public SessionWindows {
public:
    void showPanel(ClientSession*, BaseObject* panel) override { shown = panel != nullptr; }
    bool shown = false;
};

// Seconds from connect to Connected (with the panel shown for the client
// session), or a negative value on failure.
double connectOnce(Session* session, uint16_t port, const function<bool()>& done) {
    RefPtr<ServerEntry> entry = new ServerEntry;
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = port;
    double start = wallSeconds();
    session->connect(entry, [](SessionState) {});
    bool connected = runUntil([&] { return session->state() == SessionConnected || session->state() ==
                                                                                         SessionDisconnected; },
                              600000);
    double seconds = wallSeconds() - start;
    bool good = connected && session->state() == SessionConnected && done();
    session->disconnect();
    runUntil([] { return false; }, 100);
    return good ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int pairs = argc > 1 ? atoi(argv[1]) : 5;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    ProcessGlobals* globals = new ProcessGlobals;
    registerTypes();
    BenchServer server(scenario(), "clientsession_winbench", 1800);
    if (!server.port) {
        printf("the test server did not start\n");
        return 1;
    }
    HeldDebugLog quiet;
    PairedComparison comparison("connect to a shown login panel, 50,000 devices", "base session");
    bool good = true;
    for (int pair = 0; pair < pairs && good; ++pair) {
        auto client = [&] {
            RefPtr<PanelWindows> windows = new PanelWindows;
            RefPtr<ClientSession> session = new ClientSession(windows);
            return connectOnce(session, server.port, [&] {
                return windows->shown && getMirror<Device>(session->registry())->size() == deviceCount;
            });
        };
        auto base = [&] {
            RefPtr<DeviceSession> reference = new DeviceSession;
            return connectOnce(reference, server.port, [&] {
                return getMirror<Device>(reference->registry())->size() == deviceCount;
            });
        };
        double clientSeconds, baseSeconds;
        if (PairedComparison::oursFirst(pair)) {
            clientSeconds = client();
            baseSeconds = base();
        } else {
            baseSeconds = base();
            clientSeconds = client();
        }
        good = clientSeconds > 0 && baseSeconds > 0;
        printf("  pair %d (%s first): client session %.3f s, base session %.3f s\n", pair + 1,
               PairedComparison::oursFirst(pair) ? "client" : "base", clientSeconds, baseSeconds);
        comparison.add(clientSeconds, baseSeconds);
    }
    if (good)
        comparison.report(1, "s", 0);
    else
        printf("a connect failed\n");
    delete globals;
    WSACleanup();
    return good ? 0 : 1;
}
