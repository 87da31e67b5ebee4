// The sample network that tools/run serves: a client session logs in to it,
// loads its mirrors, gets its panel, and sees the status changes it pushes.

#include "../common/sessionharness.h"

#include "client/session/clientsession.h"
#include "client/shell/shellsessionwindows.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"

#include <stdio.h>

namespace {

std::string sampleScenario() {
    std::string here = __FILE__;
    std::string plugin = here.substr(0, here.rfind("/tests/")) + "/tests/server/samplenetwork.py";
    std::string command = "python3 " + plugin + " --write-scenario -";
    FILE* pipe = popen(command.c_str(), "r");
    REQUIRE(pipe);
    std::string text;
    char block[4096];
    size_t count;
    while ((count = fread(block, 1, sizeof block, pipe)) > 0)
        text.append(block, count);
    pclose(pipe);
    return text;
}

}  // namespace

TEST_CASE("the sample network: a live network a client session connects to") {
    LinkHarness harness;
    std::string scenario = sampleScenario();
    REQUIRE(scenario.find("sampleNetwork") != std::string::npos);
    TestServerProcess server(scenario);
    registerTypesOnce();
    string shownPanel;
    RefPtr<ShellSessionWindows> windows =
        new ShellSessionWindows([&](BaseObject* panel) { shownPanel = panel ? panel->name : string("none"); });
    RefPtr<ClientSession> session = new ClientSession(windows);
    RefPtr<ServerEntry> entry = new ServerEntry;
    entry->mode = ServerEntry::modePlain;
    entry->address = "127.0.0.1";
    entry->port = server.port;
    session->connect(entry, [](SessionState) {});
    REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }, 20000));
    CHECK(shownPanel == "Main");
    // The framework's services of the session, and the font files it waited
    // for (none on this server).
    CHECK(windows->fontManager());
    CHECK(windows->pictureCache());
    REQUIRE(windows->fontFiles());
    CHECK(windows->fontFiles()->readyEvent()->fired());
    AMirror* devices = getMirror<Device>(session->registry());
    AMirror* services = getMirror<Service>(session->registry());
    AMirror* maps = getMirror<NetworkMap>(session->registry());
    REQUIRE(devices);
    REQUIRE(services);
    REQUIRE(maps);
    CHECK(devices->size() == 36);
    CHECK(services->size() >= 72);
    CHECK(maps->size() == 5);
    CHECK(getMirror<Network>(session->registry())->size() == 4);
    // Statuses change every few seconds and come as pushes.
    uint32_t changes = 0;
    RefPtr<RefCounted> subscription =
        services->enumeration()->subscribe([&](ListChange code, BaseObject*) { changes += code == ListChange::changed; });
    REQUIRE(harness.runUntil([&] { return changes >= 1; }, 10000));
    subscription = nullptr;
    session->disconnect();
    CHECK(!windows->fontManager());
}
