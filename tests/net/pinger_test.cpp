// The pinger against a scripted socket: the echo requests it sends, how it
// matches replies and ICMP errors to pending calls (identifier, sequence,
// source, the quoted request's target), and its failures.

#include "net/pinger.h"

#include "base/log.h"
#include "base/log_capture.h"
#include "callfixture.h"
#include "net/calltypes.h"
#include "net/icmppacket.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const uint16_t processId = 0x3A7C;
const uint32_t hostA = 0x0A00000A;   // 10.0.0.10
const uint32_t hostB = 0x0B00000A;   // 10.0.0.11
const uint32_t router = 0x0100000A;  // 10.0.0.1

class ScriptedIcmp : public IcmpSocket {
public:
    struct Sent {
        Bytes bytes;
        uint32_t address;
        uint32_t ttl;
    };
    std::vector<Sent> sent;
    string failure;
    bool failSends = false;
    bool refuseTtl = false;
    uint32_t ttl = 64;
    function<void(const IcmpDatagram&)> callback;

    string setupError() override { return failure; }
    bool setTimeToLive(uint32_t value) override {
        if (refuseTtl)
            return false;
        ttl = value;
        return true;
    }
    bool sendTo(const void* data, size_t length, uint32_t address) override {
        if (failSends)
            return false;
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        sent.push_back(Sent{Bytes(bytes, bytes + length), address, ttl});
        return true;
    }
    void setReceiveCallback(const function<void(const IcmpDatagram&)>& receive) override { callback = receive; }

    void deliver(const Bytes& datagram, uint32_t from) {
        Bytes copy(datagram);
        copy.shrink_to_fit();
        IcmpDatagram packet = {copy.data(), copy.size(), from};
        callback(packet);
    }
};

Bytes ipHeader(uint32_t from, uint32_t to, uint8_t ttl) {
    Bytes header(20, 0);
    header[0] = 0x45;
    header[8] = ttl;
    header[9] = 1;
    memcpy(&header[12], &from, 4);
    memcpy(&header[16], &to, 4);
    return header;
}

// The echo reply a host sends back for a request we sent.
Bytes echoReply(const Bytes& request, uint32_t from, uint8_t ttl = 64) {
    Bytes datagram = ipHeader(from, 0x0100007F, ttl);
    datagram.insert(datagram.end(), request.begin(), request.end());
    datagram[20] = 0;
    return datagram;
}

// An ICMP error from `from` quoting the first 8 bytes of a request sent to
// `to`.
Bytes icmpError(const Bytes& request, uint32_t from, uint32_t to, uint8_t type, uint8_t code) {
    Bytes datagram = ipHeader(from, 0x0100007F, 250);
    Bytes icmp = {type, code, 0, 0, 0, 0, 0, 0};
    Bytes quoted = ipHeader(0x0100007F, to, 1);
    datagram.insert(datagram.end(), icmp.begin(), icmp.end());
    datagram.insert(datagram.end(), quoted.begin(), quoted.end());
    datagram.insert(datagram.end(), request.begin(), request.begin() + 8);
    return datagram;
}

struct PingOutcome {
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
    uint32_t address = 0;
    uint32_t size = 0;
    uint32_t ttl = 0;
};

struct PingerFixture : CallFixture {
    RefPtr<ScriptedIcmp> socket = new ScriptedIcmp;
    RefPtr<Pinger> pinger;

    explicit PingerFixture(const char* failure = "") {
        socket->failure = failure;
        pinger = new Pinger(socket, 0x55550000u | processId);
        state->setHandler(CALL_PING, pinger);
    }

    RefPtr<CallReply> ping(uint32_t host, PingOutcome& into, uint32_t size = 32, uint32_t ttl = 64,
                           bool acceptAll = false, RefPtr<PingCallRequest>* keep = nullptr) {
        RefPtr<PingCallRequest> request = new PingCallRequest;
        request->host = host;
        request->size = size;
        request->ttl = ttl;
        request->acceptAll = acceptAll;
        if (keep)
            *keep = request;
        return state->call(request, [&into](CallReply* reply) {
            PingCallReply* ping = static_cast<PingCallReply*>(reply);
            ++into.calls;
            into.error = ping->error;
            into.errorString = text(ping->errorString);
            into.address = ping->address;
            into.size = ping->size;
            into.ttl = ping->ttl;
        });
    }
};

}  // namespace

TEST_CASE("Pinger: requests of the sizes asked for, with our identifier, a sequence each, and the ttl") {
    PingerFixture f;
    PingOutcome smallest, largest, defaults;
    RefPtr<PingCallRequest> request;
    RefPtr<CallReply> a = f.ping(hostA, smallest, 28);
    RefPtr<CallReply> b = f.ping(hostB, largest, 4096, 7);
    RefPtr<CallReply> c = f.ping(hostA, defaults, 32, 0, false, &request);
    REQUIRE(f.socket->sent.size() == 3);
    CHECK(f.socket->sent[0].bytes.size() == 8);
    CHECK(f.socket->sent[1].bytes.size() == 4076);
    CHECK(f.socket->sent[2].bytes.size() == 12);
    CHECK(f.socket->sent[0].address == hostA);
    CHECK(f.socket->sent[1].address == hostB);
    CHECK(f.socket->sent[1].ttl == 7);
    // ttl 0 goes out as 255 and the request says so.
    CHECK(f.socket->sent[2].ttl == 255);
    CHECK(request->ttl == 255);
    for (const ScriptedIcmp::Sent& sent : f.socket->sent) {
        CHECK(sent.bytes[0] == 8);
        CHECK(sent.bytes[4] == 0x7C);
        CHECK(sent.bytes[5] == 0x3A);
        CHECK(internetChecksum(sent.bytes.data(), sent.bytes.size()) == 0);
    }
    CHECK(f.socket->sent[0].bytes[6] != f.socket->sent[1].bytes[6]);
    CHECK(f.pinger->pendingCount() == 3);
    a = nullptr;
    b = nullptr;
    c = nullptr;
    CHECK(f.pinger->pendingCount() == 0);
    CHECK(f.pinger->freeSequenceCount() == 65536);
}

TEST_CASE("Pinger: two pings to one host are told apart by sequence; duplicates and late replies change nothing") {
    PingerFixture f;
    PingOutcome first, second;
    RefPtr<CallReply> a = f.ping(hostA, first);
    RefPtr<CallReply> b = f.ping(hostA, second, 100);
    Bytes reply = echoReply(f.socket->sent[1].bytes, hostA, 57);
    f.socket->deliver(reply, hostA);
    CHECK(first.calls == 0);
    REQUIRE(second.calls == 1);
    CHECK(second.error == 0);
    CHECK(second.errorString.empty());
    CHECK(second.address == hostA);
    CHECK(second.size == 100);
    CHECK(second.ttl == 57);
    f.socket->deliver(reply, hostA);
    CHECK(second.calls == 1);

    f.advance(10000);
    CHECK(first.calls == 1);
    CHECK(first.error == CALL_TIMEOUT);
    f.socket->deliver(echoReply(f.socket->sent[0].bytes, hostA), hostA);
    CHECK(first.calls == 1);
    CHECK(first.error == CALL_TIMEOUT);
}

TEST_CASE("Pinger: replies with another identifier, an unknown sequence or a mangled body are ignored") {
    PingerFixture f;
    PingOutcome outcome;
    RefPtr<CallReply> a = f.ping(hostA, outcome);
    Bytes foreign = echoReply(f.socket->sent[0].bytes, hostA);
    foreign[25] ^= 1;
    Bytes unknown = echoReply(f.socket->sent[0].bytes, hostA);
    unknown[27] ^= 1;
    Bytes cut = echoReply(f.socket->sent[0].bytes, hostA);
    cut.resize(27);
    f.socket->deliver(foreign, hostA);
    f.socket->deliver(unknown, hostA);
    f.socket->deliver(cut, hostA);
    CHECK(outcome.calls == 0);
    f.socket->deliver(echoReply(f.socket->sent[0].bytes, hostA), hostA);
    CHECK(outcome.calls == 1);
}

TEST_CASE("Pinger: a reply from another address counts only when the request accepts all") {
    PingerFixture f;
    PingOutcome strict, open;
    RefPtr<CallReply> a = f.ping(hostA, strict);
    RefPtr<CallReply> b = f.ping(hostA, open, 32, 64, true);
    f.socket->deliver(echoReply(f.socket->sent[0].bytes, hostB), hostB);
    f.socket->deliver(echoReply(f.socket->sent[1].bytes, hostB), hostB);
    CHECK(strict.calls == 0);
    REQUIRE(open.calls == 1);
    CHECK(open.error == 0);
    CHECK(open.address == hostB);
}

TEST_CASE("Pinger: ICMP errors about our request complete it with the router's address") {
    struct Case {
        uint8_t type;
        uint8_t code;
        uint32_t error;
        const char* text;
    };
    const Case cases[] = {{11, 0, 4, "ttl exceeded"}, {3, 13, 3, "filtered"}, {3, 1, 2, "host unreachable"},
        {3, 0, 1, "net unreachable"}, {3, 3, CALL_FAILED, "failed"}};
    for (const Case& c : cases) {
        CAPTURE(int(c.type));
        CAPTURE(int(c.code));
        PingerFixture f;
        PingOutcome outcome;
        RefPtr<CallReply> reply = f.ping(hostA, outcome);
        const Bytes& request = f.socket->sent[0].bytes;
        // An error about the same sequence sent elsewhere is not ours.
        f.socket->deliver(icmpError(request, router, hostB, c.type, c.code), router);
        CHECK(outcome.calls == 0);
        f.socket->deliver(icmpError(request, router, hostA, c.type, c.code), router);
        REQUIRE(outcome.calls == 1);
        CHECK(outcome.error == c.error);
        CHECK(outcome.errorString == c.text);
        CHECK(outcome.address == router);
        CHECK(outcome.ttl == 250);
        CHECK(outcome.size == 56);
    }
}

TEST_CASE("Pinger: bad sizes, failed sends, a refused ttl, and a socket that could not be set up") {
    SUBCASE("sizes") {
        PingerFixture f;
        PingOutcome tooSmall, tooLarge;
        RefPtr<CallReply> a = f.ping(hostA, tooSmall, 27);
        RefPtr<CallReply> b = f.ping(hostA, tooLarge, 4097);
        f.advance(0);
        CHECK(tooSmall.error == CALL_FAILED);
        CHECK(tooSmall.errorString == "bad packet size 27");
        CHECK(tooLarge.errorString == "bad packet size 4097");
        CHECK(f.socket->sent.empty());
        CHECK(f.pinger->freeSequenceCount() == 65536);
    }
    SUBCASE("send") {
        PingerFixture f;
        f.socket->failSends = true;
        PingOutcome outcome;
        RefPtr<CallReply> a = f.ping(hostA, outcome);
        f.advance(0);
        CHECK(outcome.error == CALL_FAILED);
        CHECK(outcome.errorString.rfind("send failed: ", 0) == 0);
        CHECK(f.pinger->pendingCount() == 0);
        a = nullptr;
        CHECK(f.pinger->freeSequenceCount() == 65536);
    }
    SUBCASE("ttl") {
        PingerFixture f;
        f.socket->refuseTtl = true;
        LogCapture log(debugLog());
        PingOutcome outcome;
        RefPtr<CallReply> a = f.ping(hostA, outcome, 32, 3);
        CHECK(log.text().find("Pinger: setsockopt IP_TTL failed") != std::string::npos);
        REQUIRE(f.socket->sent.size() == 1);
        CHECK(f.socket->sent[0].ttl == 64);
        f.socket->deliver(echoReply(f.socket->sent[0].bytes, hostA), hostA);
        CHECK(outcome.error == 0);
    }
    SUBCASE("no socket") {
        LogCapture log(debugLog());
        PingerFixture f("socket failed: permission denied");
        CHECK(log.text().find("Pinger: socket failed: permission denied") != std::string::npos);
        PingOutcome outcome;
        RefPtr<CallReply> a = f.ping(hostA, outcome);
        f.advance(0);
        CHECK(outcome.error == CALL_FAILED);
        CHECK(outcome.errorString == "socket failed: permission denied");
        CHECK(f.socket->sent.empty());
    }
}

TEST_CASE("Pinger: with every sequence number pending the next ping fails with too many pings") {
    PingerFixture f;
    PingOutcome ignored, last;
    std::vector<RefPtr<CallReply>> pending;
    pending.reserve(65536);
    for (int i = 0; i < 65536; ++i)
        pending.push_back(f.ping(hostA, ignored, 28));
    CHECK(f.pinger->pendingCount() == 65536);
    RefPtr<CallReply> extra = f.ping(hostA, last);
    f.advance(0);
    CHECK(last.error == CALL_FAILED);
    CHECK(last.errorString == "too many pings");
    // The last sequence number was 65535, carried in the 16-bit field.
    CHECK(f.socket->sent.back().bytes[6] == 0xFF);
    CHECK(f.socket->sent.back().bytes[7] == 0xFF);
    pending.clear();
    CHECK(f.pinger->freeSequenceCount() == 65536);
}
