// The TCP medium on real loopback sockets through the main loop.

#include "linkharness.h"

#include "net/medium.h"
#include "base/messagewindow.h"
#include "net/trafficcounters.h"

#include <string>
#include <vector>

namespace {

// What a medium reported, in order: "connected", the data, "close:<text>".
struct MediumProbe {
    explicit MediumProbe(Medium* medium) {
        medium->setDataHandler([this](const unsigned char* data, size_t length) {
            if (!data)
                events.push_back("connected");
            else
                received.append(reinterpret_cast<const char*>(data), length);
        });
        medium->setCloseHandler([this](const string& text) { closes.push_back(std::string(text.c_str())); });
    }
    bool connected() const { return !events.empty(); }

    std::vector<std::string> events;
    std::string received;
    std::vector<std::string> closes;
};

std::string pattern(size_t length) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = char(i * 31 + i / 251);
    return bytes;
}

}  // namespace

TEST_CASE("A medium connects, sends what was queued before the connect in order, and delivers what it receives") {
    LinkHarness harness;
    LoopbackPeer peer;
    RefPtr<Medium> medium = new Medium;
    MediumProbe probe(medium);
    TrafficCounters before = getTrafficCounters();

    medium->send("first ", 6, false);
    medium->send("second", 6, true);
    medium->connect(loopbackAddress(), peer.port);
    REQUIRE(harness.runUntil([&] { return probe.connected() && peer.accepted(); }));
    CHECK(medium->connected());
    REQUIRE(harness.runUntil([&] {
        peer.readAvailable();
        return peer.received.size() >= 12;
    }));
    CHECK(peer.received == "first second");

    // A block larger than one read arrives whole, in order.
    std::string block = pattern(100000);
    peer.sendAll(block);
    REQUIRE(harness.runUntil([&] { return probe.received.size() >= block.size(); }));
    CHECK(probe.received == block);

    // And a large block the other way.
    std::string outgoing = pattern(300000);
    peer.received.clear();
    medium->send(outgoing.data(), outgoing.size(), true);
    REQUIRE(harness.runUntil([&] {
        peer.readAvailable();
        return peer.received.size() >= outgoing.size();
    }, 10000));
    CHECK(peer.received == outgoing);
    CHECK(medium->queuedBytes() == 0);

    TrafficCounters& after = getTrafficCounters();
    CHECK(after[TrafficCounters::tcpConnects] - before[TrafficCounters::tcpConnects] == 1);
    CHECK(after[TrafficCounters::tcpBytesSent] - before[TrafficCounters::tcpBytesSent] == 12 + outgoing.size());
    CHECK(after[TrafficCounters::bytesReceived] - before[TrafficCounters::bytesReceived] == block.size());
    CHECK(probe.closes.empty());
}

TEST_CASE("What the peer sent before it closed is delivered before the one close report") {
    LinkHarness harness;
    for (int round = 0; round < 5; ++round) {
        CAPTURE(round);
        LoopbackPeer peer;
        RefPtr<Medium> medium = new Medium;
        MediumProbe probe(medium);
        medium->connect(loopbackAddress(), peer.port);
        REQUIRE(harness.runUntil([&] { return probe.connected() && peer.accepted(); }));
        // Many reads' worth, then the close at once: the close event comes
        // while most of it is still unread.
        std::string block = pattern(200000 + size_t(round) * 1000);
        peer.sendAll(block);
        peer.close();
        REQUIRE(harness.runUntil([&] { return !probe.closes.empty(); }));
        CHECK(probe.received.size() == block.size());
        CHECK(probe.received == block);
        harness.runFor(50);
        CHECK(probe.closes == std::vector<std::string>{"connection closed"});
    }
}

TEST_CASE("A close event that overtakes the reads still delivers every byte before the report") {
    LinkHarness harness;
    LoopbackPeer peer;
    RefPtr<Medium> medium = new Medium;
    MediumProbe probe(medium);
    medium->connect(loopbackAddress(), peer.port);
    REQUIRE(harness.runUntil([&] { return probe.connected() && peer.accepted(); }));
    std::string block = pattern(60000);
    peer.sendAll(block);
    peer.close();
    Sleep(50);
    // The close event ahead of the read events the socket still owes.
    PostMessageW(HWND(getMessageWindow()->getHandle()), UINT(medium->messageNumber()),
                 WPARAM(medium->socketHandle()), WSAMAKESELECTREPLY(FD_CLOSE, 0));
    REQUIRE(harness.runUntil([&] { return !probe.closes.empty(); }));
    CHECK(probe.received.size() == block.size());
    CHECK(probe.received == block);
    harness.runFor(50);
    CHECK(probe.closes == std::vector<std::string>{"connection closed"});
}

TEST_CASE("A refused connect reports connect failed with the socket error, its text first as a person reads it") {
    LinkHarness harness;
    uint16_t port;
    {
        LoopbackPeer unused;
        port = unused.port;
    }
    RefPtr<Medium> medium = new Medium;
    MediumProbe probe(medium);
    medium->connect(loopbackAddress(), port);
    REQUIRE(harness.runUntil([&] { return !probe.closes.empty(); }));
    CHECK(probe.closes[0] == "connect failed: Connection refused (10061)");
    CHECK_FALSE(probe.connected());
}

TEST_CASE("A connect that is never answered ends in connection timeout") {
    LinkHarness harness;
    // A listener whose queue is full drops further connection attempts.
    LoopbackPeer peer(1);
    std::vector<SOCKET> fillers;
    for (int i = 0; i < 4; ++i) {
        SOCKET filler = socket(AF_INET, SOCK_STREAM, 0);
        u_long on = 1;
        ioctlsocket(filler, FIONBIO, &on);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = loopbackAddress();
        address.sin_port = htons(peer.port);
        connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    Sleep(50);
    RefPtr<Medium> medium = new Medium;
    MediumProbe probe(medium);
    medium->setConnectTimeout(300);
    DWORD started = GetTickCount();
    medium->connect(loopbackAddress(), peer.port);
    REQUIRE(harness.runUntil([&] { return !probe.closes.empty(); }, 5000));
    CHECK(probe.closes == std::vector<std::string>{"connection timeout"});
    CHECK(GetTickCount() - started >= 300);
    CHECK_FALSE(medium->hasSocket());
    for (SOCKET filler : fillers)
        closesocket(filler);
}

TEST_CASE("Failures after the first give no second report, and sends after a failure go nowhere") {
    LinkHarness harness;
    LoopbackPeer peer;
    RefPtr<Medium> medium = new Medium;
    MediumProbe probe(medium);
    medium->connect(loopbackAddress(), peer.port);
    REQUIRE(harness.runUntil([&] { return probe.connected() && peer.accepted(); }));
    peer.reset();
    // Sends into the reset connection fail too, then the events of the
    // reset come: still one report, with the first text.
    std::string block = pattern(50000);
    for (int i = 0; i < 20 && !medium->failed(); ++i) {
        medium->send(block.data(), block.size(), true);
        harness.runFor(10);
    }
    REQUIRE(harness.runUntil([&] { return !probe.closes.empty(); }));
    harness.runFor(100);
    REQUIRE(probe.closes.size() == 1);
    CHECK(probe.closes[0] == std::string(medium->failureText().c_str()));
    size_t queued = medium->queuedBytes();
    medium->send("late", 4, true);
    CHECK(medium->queuedBytes() == queued);
}

TEST_CASE("A close handler may release the medium, and a medium released first reports nothing") {
    LinkHarness harness;
    LoopbackPeer peer;
    RefPtr<Medium> medium = new Medium;
    int reports = 0;
    medium->setCloseHandler([&](const string&) {
        ++reports;
        medium = nullptr;
    });
    medium->connect(loopbackAddress(), peer.port);
    REQUIRE(harness.runUntil([&] { return peer.accepted(); }));
    peer.close();
    REQUIRE(harness.runUntil([&] { return reports == 1; }));
    CHECK(!medium);

    LoopbackPeer second;
    RefPtr<Medium> dropped = new Medium;
    bool reported = false;
    dropped->setCloseHandler([&](const string&) { reported = true; });
    dropped->connect(loopbackAddress(), second.port);
    REQUIRE(harness.runUntil([&] { return second.accepted(); }));
    second.close();
    REQUIRE(harness.runUntil([&] { return dropped->failed(); }));
    // The report is due on a zero-delay timer; the medium goes first.
    dropped = nullptr;
    harness.runFor(50);
    CHECK_FALSE(reported);
}
