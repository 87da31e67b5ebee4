// The NetBIOS handler over a real socket against the system's NetBIOS name
// server (nmbd) in a network namespace behind a veth pair: the name table
// it answers with gives the computer name and the workgroup.

#include <winsock2.h>
#include <windows.h>

#include "net/netbios.h"

#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "core/stdtext.h"

#include "namespacepeers.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

uint32_t address(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    uint8_t bytes[4] = {a, b, c, d};
    uint32_t result;
    memcpy(&result, bytes, 4);
    return result;
}

// This host 10.N.1.1 -- veth -- namespace 10.N.1.2 running nmbd as
// FILESERVER of workgroup OFFICE. Made with `ip netns` (root); the server
// and the namespace go with the object.
class NameServerNetwork {
public:
    NameServerNetwork() : made(false) {
        int pid = int(getpid());
        subnet = 100 + (pid + 37) % 100;
        suffix = std::to_string(pid);
        space = "vesk" + suffix + "n";
        directory = "/tmp/vesk-nmbd-" + suffix;
        std::string net = "10." + std::to_string(subnet) + ".1.";
        std::string inside = "vk" + suffix + "n";
        std::string script =
            "command -v nmbd && ip netns add " + space + " && ip link add vk" + suffix + "m type veth peer name " +
            inside + " netns " + space + " && ip addr add " + net + "1/24 dev vk" + suffix + "m && ip link set vk" +
            suffix + "m up && ip -n " + space + " addr add " + net + "2/24 dev " + inside + " && ip -n " + space +
            " link set " + inside + " up && ip -n " + space + " link set lo up && mkdir -p " + directory + "/run";
        if (system(("(" + script + ") >/dev/null 2>&1").c_str()) != 0)
            return;
        made = startNamespaceNmbd(space, directory, "FILESERVER", inside) != 0;
    }
    ~NameServerNetwork() {
        std::string command = "(test -s " + directory + "/pid && kill $(cat " + directory + "/pid); ip netns del " +
                              space + "; ip link del vk" + suffix + "m; rm -rf " + directory + ") >/dev/null 2>&1";
        system(command.c_str());
    }

    bool ready() const { return made; }
    uint32_t at(uint8_t d) const { return address(10, uint8_t(subnet), 1, d); }

private:
    bool made;
    int subnet;
    std::string suffix;
    std::string space;
    std::string directory;
};

struct NetbiosOutcome {
    int calls = 0;
    uint32_t error = 0;
    std::string name;
    std::string group;
};

struct NetbiosFixture {
    ProcessGlobals globals;
    HandleManager loop;
    NetState* state = createNetState();
    RefPtr<MyNetbios> netbios = createMyNetbios();

    NetbiosFixture() {
        registerCallTypes();
        state->setHandler(CALL_NETBIOS, netbios);
    }
    ~NetbiosFixture() { destroyNetState(); }

    bool runUntil(const function<bool()>& condition, uint32_t limit) {
        bool expired = false;
        RefPtr<Timer> guard = new Timer(limit, [&] { expired = true; });
        loop.runModalLoop([&] { return expired || condition(); });
        return condition();
    }

    // One node status call to the host, run to its end.
    NetbiosOutcome ask(uint32_t host, uint32_t timeout) {
        NetbiosOutcome outcome;
        RefPtr<NetbiosCallRequest> request = new NetbiosCallRequest;
        request->address = host;
        request->timeout = timeout;
        RefPtr<CallReply> reply = state->call(request, [&outcome](CallReply* done) {
            NetbiosCallReply* netbiosReply = static_cast<NetbiosCallReply*>(done);
            ++outcome.calls;
            outcome.error = netbiosReply->error;
            outcome.name = text(netbiosReply->name);
            outcome.group = text(netbiosReply->group);
        });
        runUntil([&] { return outcome.calls > 0; }, timeout + 2000);
        return outcome;
    }
};

}  // namespace

TEST_CASE("netbios wine: node status of a name server in a namespace") {
    NameServerNetwork network;
    if (!network.ready()) {
        MESSAGE("skipped: could not start nmbd in a test namespace (needs root, iproute2 and samba)");
        return;
    }
    NetbiosFixture fixture;
    // The server registers its names a few seconds after it starts.
    NetbiosOutcome outcome;
    for (int attempt = 0; attempt < 15 && outcome.name.empty(); ++attempt)
        outcome = fixture.ask(network.at(2), 1000);
    CHECK(outcome.calls == 1);
    CHECK(outcome.error == 0);
    CHECK(outcome.name == "FILESERVER");
    CHECK(outcome.group == "OFFICE");

    // Nobody at .3: the call times out.
    NetbiosOutcome silent = fixture.ask(network.at(3), 500);
    CHECK(silent.calls == 1);
    CHECK(silent.error == 1000);
    CHECK(fixture.netbios->pendingCount() == 0);
}
