// The pinger over the process's raw ICMP socket against the kernel's own
// echo on loopback (127.0.0.1 and 127.0.0.2): sizes, many pings at once,
// the traffic counters, and which system socket Wine gave us.

#include <winsock2.h>
#include <windows.h>

#include "net/pinger.h"

#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

uint32_t pingerAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    uint8_t bytes[4] = {a, b, c, d};
    uint32_t result;
    memcpy(&result, bytes, 4);
    return result;
}

// Whether the system lists an ICMP socket in the table (/proc/net/raw for
// raw sockets, /proc/net/icmp for unprivileged ping sockets).
bool systemLists(const char* table, bool raw) {
    FILE* file = fopen(table, "r");
    if (!file)
        return false;
    char line[512];
    bool found = false;
    while (fgets(line, sizeof line, file))
        if (strstr(line, raw ? ":0001 " : ":") && !strstr(line, "local_address"))
            found = true;
    fclose(file);
    return found;
}

// A routed network of namespaces: this host 10.N.1.1 (veth) -- router
// 10.N.1.2 / 10.N.2.1 -- host 10.N.2.2. The router refuses 10.N.2.9 with
// "administratively prohibited" and 10.N.3.0/24 as unreachable. Made with
// `ip netns` (root) and removed again when the object goes.
class RoutedNetwork {
public:
    RoutedNetwork() : made(false) {
        int pid = int(getpid());
        subnet = 100 + pid % 100;
        suffix = std::to_string(pid);
        std::string router = "vesk" + suffix + "r", host = "vesk" + suffix + "h";
        std::string net = "10." + std::to_string(subnet) + ".";
        std::string script =
            "ip netns add " + router + " && ip netns add " + host +
            " && ip link add vk" + suffix + "a type veth peer name vk" + suffix + "b netns " + router +
            " && ip addr add " + net + "1.1/24 dev vk" + suffix + "a && ip link set vk" + suffix + "a up" +
            " && ip -n " + router + " addr add " + net + "1.2/24 dev vk" + suffix + "b" +
            " && ip -n " + router + " link set vk" + suffix + "b up && ip -n " + router + " link set lo up" +
            " && ip -n " + router + " link add vk" + suffix + "c type veth peer name vk" + suffix + "d netns " + host +
            " && ip -n " + router + " addr add " + net + "2.1/24 dev vk" + suffix + "c" +
            " && ip -n " + router + " link set vk" + suffix + "c up" +
            " && ip -n " + host + " addr add " + net + "2.2/24 dev vk" + suffix + "d" +
            " && ip -n " + host + " link set vk" + suffix + "d up && ip -n " + host + " link set lo up" +
            " && ip -n " + host + " route add default via " + net + "2.1" +
            " && ip netns exec " + router + " sysctl -qw net.ipv4.ip_forward=1" +
            " && ip -n " + router + " route add prohibit " + net + "2.9/32" +
            " && ip -n " + router + " route add unreachable " + net + "3.0/24" +
            " && ip route add " + net + "0.0/16 via " + net + "1.2";
        made = system(("(" + script + ") >/dev/null 2>&1").c_str()) == 0;
    }
    ~RoutedNetwork() {
        // The veth pairs go with their namespaces, the route with its device.
        std::string command = "(ip netns del vesk" + suffix + "r; ip netns del vesk" + suffix + "h; ip link del vk" +
                              suffix + "a) >/dev/null 2>&1";
        system(command.c_str());
    }

    bool ready() const { return made; }
    uint32_t at(uint8_t c, uint8_t d) const { return pingerAddress(10, uint8_t(subnet), c, d); }

private:
    bool made;
    int subnet;
    std::string suffix;
};

struct PingerOutcome {
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
    uint32_t address = 0;
    uint32_t size = 0;
    uint32_t ttl = 0;
    uint32_t duration = 0;
};

struct PingerFixture {
    ProcessGlobals globals;
    HandleManager loop;
    NetState* state = createNetState();
    TrafficCounters before = getTrafficCounters();
    RefPtr<Pinger> pinger = createPinger();

    PingerFixture() {
        registerCallTypes();
        state->setHandler(CALL_PING, pinger);
    }
    ~PingerFixture() { destroyNetState(); }

    uint64_t counted(TrafficCounters::Index index) const { return getTrafficCounters()[index] - before[index]; }

    bool runUntil(const function<bool()>& condition, uint32_t limit = 5000) {
        bool expired = false;
        RefPtr<Timer> guard = new Timer(limit, [&] { expired = true; });
        loop.runModalLoop([&] { return expired || condition(); });
        return condition();
    }

    RefPtr<CallReply> ping(uint32_t host, PingerOutcome& into, uint32_t size = 32) {
        RefPtr<PingCallRequest> request = new PingCallRequest;
        request->host = host;
        request->size = size;
        request->timeout = 3000;
        return state->call(request, [&into](CallReply* reply) {
            PingCallReply* ping = static_cast<PingCallReply*>(reply);
            ++into.calls;
            into.error = ping->error;
            into.errorString = text(ping->errorString);
            into.address = ping->address;
            into.size = ping->size;
            into.ttl = ping->ttl;
            into.duration = ping->duration;
        });
    }
};

}  // namespace

TEST_CASE("Pinger on loopback: replies of every size from the address pinged, counted as datagrams") {
    PingerFixture f;
    const uint32_t sizes[] = {28, 29, 100, 1500, 4096};
    const uint32_t hosts[] = {pingerAddress(127, 0, 0, 1), pingerAddress(127, 0, 0, 2)};
    std::vector<PingerOutcome> outcomes(10);
    std::vector<RefPtr<CallReply>> replies;
    size_t index = 0;
    for (uint32_t host : hosts)
        for (uint32_t size : sizes)
            replies.push_back(f.ping(host, outcomes[index++], size));
    REQUIRE(f.runUntil([&] {
        for (const PingerOutcome& outcome : outcomes)
            if (outcome.calls == 0)
                return false;
        return true;
    }));
    index = 0;
    uint64_t bytes = 0;
    for (uint32_t host : hosts)
        for (uint32_t size : sizes) {
            const PingerOutcome& outcome = outcomes[index++];
            CAPTURE(size);
            CHECK(outcome.calls == 1);
            CHECK(outcome.error == 0);
            CHECK(outcome.errorString.empty());
            CHECK(outcome.address == host);
            CHECK(outcome.size == size);
            CHECK(outcome.ttl == 64);
            bytes += size - 20;
        }
    // A ping socket shows up only once it has sent.
    MESSAGE("ICMP socket under Wine: raw " << systemLists("/proc/net/raw", true) << ", ping socket "
                                          << systemLists("/proc/net/icmp", false));
    CHECK(f.counted(TrafficCounters::datagramsSent) == 10);
    CHECK(f.counted(TrafficCounters::datagramBytesSent) == bytes);
    CHECK(f.counted(TrafficCounters::bytesSent) == bytes);
    // The raw socket also sees our own requests on loopback.
    CHECK(f.counted(TrafficCounters::datagramsReceived) >= 10);
    replies.clear();
    CHECK(f.pinger->pendingCount() == 0);
}

TEST_CASE("Pinger on loopback: a reply's time is its round trip, not the wait of the GUI thread that took it") {
    PingerFixture f;
    // Each answer comes within a fraction of a millisecond, and the GUI
    // thread is busy for 200 ms before it takes it: far longer than the I/O
    // thread can be kept from reading on a loaded machine.
    std::vector<uint32_t> durations;
    for (int round = 0; round < 10; ++round) {
        PingerOutcome outcome;
        RefPtr<CallReply> reply = f.ping(pingerAddress(127, 0, 0, 1), outcome);
        Sleep(200);
        REQUIRE(f.runUntil([&] { return outcome.calls == 1; }));
        CHECK(outcome.error == 0);
        durations.push_back(outcome.duration);
    }
    uint32_t fastest = durations[0];
    for (uint32_t duration : durations) {
        CHECK(duration < 200);
        fastest = duration < fastest ? duration : fastest;
    }
    // Under a millisecond, shown as "<1 ms": at least once even on a busy
    // machine.
    CHECK(fastest == 0);
}

TEST_CASE("Pinger on loopback: hundreds of pings at once over 250 addresses each complete once, matched by sequence") {
    PingerFixture f;
    // The replies queue up until the loop reads them, up to the socket's
    // receive queue, which the system caps at net.core.rmem_max.
    long queueLimit = 0;
    if (FILE* file = fopen("/proc/sys/net/core/rmem_max", "r")) {
        if (fscanf(file, "%ld", &queueLimit) != 1)
            queueLimit = 0;
        fclose(file);
    }
    int count = 500;
    if (queueLimit < (2 << 20)) {
        MESSAGE("net.core.rmem_max is " << queueLimit << ": 100 pings instead of 500");
        count = 100;
    }
    std::vector<PingerOutcome> outcomes(count);
    std::vector<RefPtr<CallReply>> replies;
    for (int i = 0; i < count; ++i)
        replies.push_back(
            f.ping(pingerAddress(127, 0, 1, uint8_t(1 + i % 250)), outcomes[size_t(i)], 28 + uint32_t(i)));
    REQUIRE(f.runUntil([&] {
        for (const PingerOutcome& outcome : outcomes)
            if (outcome.calls == 0)
                return false;
        return true;
    }));
    int wrong = 0, timeouts = 0;
    for (int i = 0; i < count; ++i) {
        const PingerOutcome& outcome = outcomes[size_t(i)];
        if (outcome.calls != 1 || outcome.error != 0 ||
            outcome.address != pingerAddress(127, 0, 1, uint8_t(1 + i % 250)) || outcome.size != 28 + uint32_t(i))
            ++wrong;
        if (outcome.error == CALL_TIMEOUT)
            ++timeouts;
    }
    CHECK(timeouts == 0);
    CHECK(wrong == 0);
}

TEST_CASE("Pinger through a router: ttl exceeded, filtered and unreachable name the router; replies lose a hop") {
    RoutedNetwork network;
    if (!network.ready()) {
        MESSAGE("skipped: could not build the routed test network (ip netns needs root and iproute2)");
        return;
    }
    PingerFixture f;
    struct Case {
        uint32_t host;
        uint32_t ttl;
        uint32_t error;
        const char* text;
        uint32_t from;
        uint32_t replyTtl;
    };
    const Case cases[] = {
        {network.at(2, 2), 64, 0, "", network.at(2, 2), 63},
        {network.at(2, 2), 1, 4, "ttl exceeded", network.at(1, 2), 64},
        {network.at(2, 9), 64, 3, "filtered", network.at(1, 2), 64},
        {network.at(3, 5), 64, 2, "host unreachable", network.at(1, 2), 64},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        PingerOutcome outcome;
        RefPtr<PingCallRequest> request = new PingCallRequest;
        request->host = c.host;
        request->ttl = c.ttl;
        request->timeout = 3000;
        RefPtr<CallReply> reply = f.state->call(request, [&outcome](CallReply* done) {
            PingCallReply* ping = static_cast<PingCallReply*>(done);
            ++outcome.calls;
            outcome.error = ping->error;
            outcome.errorString = text(ping->errorString);
            outcome.address = ping->address;
            outcome.ttl = ping->ttl;
        });
        REQUIRE(f.runUntil([&] { return outcome.calls > 0; }));
        CHECK(outcome.error == c.error);
        CHECK(outcome.errorString == c.text);
        CHECK(outcome.address == c.from);
        CHECK(outcome.ttl == c.replyTtl);
    }
}
