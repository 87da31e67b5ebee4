// The resolver over a real socket: against dnsmasq on a loopback port (A
// records, CNAME chains, PTR, name errors, refusals, many names at once) and
// against a scripted peer that answers with malformed and foreign
// datagrams before the right one.

#include <winsock2.h>
#include <windows.h>

#include "net/resolver.h"

#include "base/handlemanager.h"
#include "base/log.h"
#include "base/log_capture.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "../base/localdnsserver.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/dnsmessage.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <stdio.h>

#include <string>
#include <vector>

namespace {

const uint32_t resolverLoopback = htonl(INADDR_LOOPBACK);

uint32_t resolverAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    uint8_t bytes[4] = {a, b, c, d};
    uint32_t result;
    memcpy(&result, bytes, 4);
    return result;
}

// A port no socket has: the system hands one out and it is given back.
unsigned resolverFreePort() {
    RefPtr<UDP> probe = createUdpSocket();
    probe->bind(0);
    return probe->localPort();
}

struct ResolverOutcome {
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
    std::vector<uint32_t> addresses;
    std::vector<std::string> names;
};

struct LookupFixture {
    ProcessGlobals globals;
    HandleManager loop;
    NetState* state = createNetState();
    TrafficCounters before = getTrafficCounters();
    RefPtr<Resolver> resolver = createResolver();

    LookupFixture() {
        registerCallTypes();
        state->setHandler(CALL_DNS, resolver);
    }
    ~LookupFixture() { destroyNetState(); }

    uint64_t counted(TrafficCounters::Index index) const { return getTrafficCounters()[index] - before[index]; }

    bool runUntil(const function<bool()>& condition, uint32_t limit = 5000) {
        bool expired = false;
        RefPtr<Timer> guard = new Timer(limit, [&] { expired = true; });
        loop.runModalLoop([&] { return expired || condition(); });
        return condition();
    }

    RefPtr<CallReply> resolve(const char* name, uint32_t host, uint32_t server, unsigned port, ResolverOutcome& into,
                              uint32_t timeout = 10000) {
        RefPtr<DnsCallRequest> request = new DnsCallRequest;
        request->name = name;
        request->host = host;
        request->server = server;
        request->port = port;
        request->timeout = timeout;
        return state->call(request, [&into](CallReply* reply) {
            DnsCallReply* dns = static_cast<DnsCallReply*>(reply);
            ++into.calls;
            into.error = dns->error;
            into.errorString = text(dns->errorString);
            into.addresses.assign(dns->addresses.begin(), dns->addresses.end());
            into.names.clear();
            for (const string& name : dns->names)
                into.names.push_back(text(name));
        });
    }
};

struct DnsmasqFixture : LookupFixture {
    LocalDnsServer server{{"10.1.2.3 alpha.test", "10.1.2.4 beta.test", "10.1.2.5 multi.test",
                              "10.1.2.6 multi.test", "10.1.2.7 gamma.test gamma-alias.test"},
        {{"www.test", "alpha.test"}, {"w2.test", "www.test"}}};

    DnsmasqFixture() {
        for (int attempt = 0; attempt < 5 && !server.running(); ++attempt)
            server.start(resolverFreePort());
        REQUIRE_MESSAGE(server.running(), "dnsmasq did not start (package dnsmasq-base, tools/setup)");
    }

    ResolverOutcome lookUp(const char* name, uint32_t host = 0) {
        ResolverOutcome outcome;
        RefPtr<CallReply> reply = resolve(name, host, resolverLoopback, server.port(), outcome);
        REQUIRE(reply);
        REQUIRE(runUntil([&] { return outcome.calls > 0; }));
        return outcome;
    }
};

}  // namespace

TEST_CASE("dnsmasq: forward look-ups, CNAME chains, reverse look-ups, name errors and refusals") {
    DnsmasqFixture f;
    ResolverOutcome alpha = f.lookUp("alpha.test");
    CHECK(alpha.error == 0);
    CHECK(alpha.errorString.empty());
    CHECK(alpha.addresses == std::vector<uint32_t>{resolverAddress(10, 1, 2, 3)});
    CHECK(alpha.names == std::vector<std::string>{"alpha.test"});

    ResolverOutcome chain = f.lookUp("W2.Test");
    CHECK(chain.error == 0);
    CHECK(chain.addresses == std::vector<uint32_t>{resolverAddress(10, 1, 2, 3)});
    CHECK(chain.names == std::vector<std::string>{"W2.Test"});

    ResolverOutcome multi = f.lookUp("multi.test");
    CHECK(multi.addresses.size() == 2);

    ResolverOutcome reverse = f.lookUp("", resolverAddress(10, 1, 2, 4));
    CHECK(reverse.error == 0);
    CHECK(reverse.addresses == std::vector<uint32_t>{resolverAddress(10, 1, 2, 4)});
    CHECK(reverse.names == std::vector<std::string>{"beta.test"});

    ResolverOutcome missing = f.lookUp("nothing.test");
    CHECK(missing.error == 3);
    CHECK(missing.errorString == "name error");
    CHECK(missing.addresses.empty());

    ResolverOutcome refused = f.lookUp("example.com");
    CHECK(refused.error == 5);
    CHECK(refused.errorString == "refused");

    CHECK(f.resolver->pendingCount() == 0);
    CHECK(f.counted(TrafficCounters::datagramsSent) == 6);
    CHECK(f.counted(TrafficCounters::datagramsReceived) == 6);
}

TEST_CASE("dnsmasq: two hundred look-ups at once each complete once with their own answer") {
    DnsmasqFixture f;
    const char* names[] = {"alpha.test", "beta.test", "www.test", "w2.test", "gamma-alias.test", "nothing.test"};
    const uint32_t expected[] = {resolverAddress(10, 1, 2, 3), resolverAddress(10, 1, 2, 4),
                                 resolverAddress(10, 1, 2, 3), resolverAddress(10, 1, 2, 3),
                                 resolverAddress(10, 1, 2, 7), 0};
    std::vector<ResolverOutcome> outcomes(200);
    std::vector<RefPtr<CallReply>> replies;
    for (size_t i = 0; i < outcomes.size(); ++i)
        replies.push_back(f.resolve(names[i % 6], 0, resolverLoopback, f.server.port(), outcomes[i]));
    REQUIRE(f.runUntil([&] {
        for (const ResolverOutcome& outcome : outcomes)
            if (outcome.calls == 0)
                return false;
        return true;
    }));
    for (size_t i = 0; i < outcomes.size(); ++i) {
        CAPTURE(i);
        CHECK(outcomes[i].calls == 1);
        if (expected[i % 6])
            CHECK(outcomes[i].addresses == std::vector<uint32_t>{expected[i % 6]});
        else
            CHECK(outcomes[i].error == 3);
    }
    replies.clear();
    CHECK(f.resolver->pendingCount() == 0);
    CHECK(f.resolver->freeIdCount() == 65536);
}

TEST_CASE("A silent server ends the call with the time-out; the override sends every query elsewhere") {
    LookupFixture f;
    RefPtr<UDP> silent = createUdpSocket();
    REQUIRE(silent->bind(0));
    int queries = 0;
    silent->setReceiveCallback([&](const UdpPacket&) { ++queries; });
    ResolverOutcome outcome;
    // The request names a server that must not be asked.
    f.resolver->setServerOverride(resolverLoopback, silent->localPort());
    RefPtr<CallReply> reply = f.resolve("alpha.test", 0, resolverAddress(127, 0, 0, 2), 9, outcome, 300);
    REQUIRE(f.runUntil([&] { return outcome.calls > 0; }));
    CHECK(queries == 1);
    CHECK(outcome.error == CALL_TIMEOUT);
    CHECK(outcome.errorString == "timeout");
}

TEST_CASE("A scripted server: malformed, foreign and mismatching answers are passed over for the right one") {
    LookupFixture f;
    LogCapture log(debugLog());
    RefPtr<UDP> peer = createUdpSocket();
    REQUIRE(peer->bind(0));
    RefPtr<UDP> stranger = createUdpSocket();
    REQUIRE(stranger->bind(0));
    uint32_t clientPort = 0;
    std::vector<uint8_t> query;
    peer->setReceiveCallback([&](const UdpPacket& packet) {
        clientPort = packet.port;
        query.assign(packet.data, packet.data + packet.length);
    });
    ResolverOutcome outcome;
    RefPtr<CallReply> reply = f.resolve("host.test", 0, resolverLoopback, peer->localPort(), outcome);
    REQUIRE(f.runUntil([&] { return !query.empty(); }));

    DnsMessage asked;
    REQUIRE(asked.read(query.data(), query.size()));
    auto answer = [&](const vector<string>& name, uint16_t id, uint32_t a) {
        DnsMessage message;
        memcpy(message.header, asked.header, DnsMessage::headerSize);
        message.setId(id);
        message.header[2] |= 0x80;
        message.addQuestion(name, DNS_TYPE_A, DNS_CLASS_IN);
        DnsRecord record;
        record.name = name;
        record.type = DNS_TYPE_A;
        record.rclass = DNS_CLASS_IN;
        record.address = a;
        message.answers.push_back(record);
        std::vector<uint8_t> bytes(512);
        bytes.resize(size_t(message.write(bytes.data(), bytes.size())));
        return bytes;
    };
    const vector<string>& name = asked.questions[0].name;
    std::vector<uint8_t> right = answer(name, asked.id(), resolverAddress(10, 9, 9, 9));
    // A pointer loop in the question's name.
    std::vector<uint8_t> looping = right;
    looping[12] = 0xC0;
    looping[13] = 12;
    std::vector<uint8_t> otherId = answer(name, uint16_t(asked.id() ^ 0x8000), resolverAddress(10, 6, 6, 6));
    vector<string> otherName;
    otherName.push_back("other");
    otherName.push_back("test");
    std::vector<uint8_t> otherQuestion = answer(otherName, asked.id(), resolverAddress(10, 6, 6, 6));
    REQUIRE(peer->sendTo(looping.data(), looping.size(), resolverLoopback, clientPort));
    REQUIRE(peer->sendTo(otherId.data(), otherId.size(), resolverLoopback, clientPort));
    REQUIRE(peer->sendTo(otherQuestion.data(), otherQuestion.size(), resolverLoopback, clientPort));
    std::vector<uint8_t> spoofed = answer(name, asked.id(), resolverAddress(10, 6, 6, 6));
    REQUIRE(stranger->sendTo(spoofed.data(), spoofed.size(), resolverLoopback, clientPort));
    REQUIRE(f.runUntil([&] { return f.counted(TrafficCounters::datagramsReceived) >= 4 + 1; }));
    CHECK(outcome.calls == 0);
    REQUIRE(peer->sendTo(right.data(), right.size(), resolverLoopback, clientPort));
    REQUIRE(peer->sendTo(right.data(), right.size(), resolverLoopback, clientPort));
    REQUIRE(f.runUntil([&] { return f.counted(TrafficCounters::datagramsReceived) >= 4 + 1 + 2; }));
    CHECK(outcome.calls == 1);
    CHECK(outcome.error == 0);
    CHECK(outcome.addresses == std::vector<uint32_t>{resolverAddress(10, 9, 9, 9)});
    CHECK(log.text().find("Resolver: reply parse failed") != std::string::npos);
    CHECK(log.text().find("Resolver: reply not answer to asked question") != std::string::npos);
}

TEST_CASE("getDnsServer answers the system's first DNS server") {
    ProcessGlobals globals;
    uint32_t server = getDnsServer();
    // Wine takes the servers from resolv.conf.
    FILE* file = fopen("/etc/resolv.conf", "r");
    uint32_t expected = 0;
    if (file) {
        char line[256];
        while (fgets(line, sizeof line, file)) {
            unsigned a, b, c, d;
            if (sscanf(line, "nameserver %u.%u.%u.%u", &a, &b, &c, &d) == 4) {
                expected = resolverAddress(uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d));
                break;
            }
        }
        fclose(file);
    }
    if (expected)
        CHECK(server == expected);
    else
        MESSAGE("no IPv4 nameserver in /etc/resolv.conf; getDnsServer answered " << server);
}
