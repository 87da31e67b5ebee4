// The datagram socket through the main loop: ephemeral ports, whole
// datagrams up to the largest UDP payload, the traffic counters, and what
// reaches the callback when a read brings nothing.

#include <winsock2.h>
#include <windows.h>

#include "net/udpsocket.h"

#include "base/handlemanager.h"
#include "base/log.h"
#include "base/log_capture.h"
#include "base/messagewindow.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "net/trafficcounters.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

const uint32_t udpSocketLoopback = htonl(INADDR_LOOPBACK);

struct UdpSocketReceived {
    bool error;
    std::vector<uint8_t> bytes;
    uint32_t address;
    uint32_t port;
};

struct UdpSocketFixture {
    ProcessGlobals globals;
    HandleManager loop;
    // The process's counters as they were at the start of the test.
    TrafficCounters before = getTrafficCounters();

    uint64_t counted(TrafficCounters::Index index) const { return getTrafficCounters()[index] - before[index]; }

    // Runs the main loop until the condition holds or 5 s have passed.
    bool runUntil(const function<bool()>& condition) {
        bool expired = false;
        RefPtr<Timer> guard = new Timer(5000, [&] { expired = true; });
        loop.runModalLoop([&] { return expired || condition(); });
        return condition();
    }
};

RefPtr<UDP> udpSocketBoundSocket(std::vector<UdpSocketReceived>* into) {
    RefPtr<UDP> socket = createUdpSocket();
    REQUIRE(socket->bind(0));
    if (into)
        socket->setReceiveCallback([into](const UdpPacket& packet) {
            into->push_back(UdpSocketReceived{packet.error,
                std::vector<uint8_t>(packet.data, packet.data + (packet.data ? packet.length : 0)), packet.address,
                packet.port});
        });
    return socket;
}

}  // namespace

TEST_CASE("Datagrams go between two sockets on ephemeral ports and are counted both ways") {
    UdpSocketFixture f;
    std::vector<UdpSocketReceived> atA, atB;
    RefPtr<UDP> a = udpSocketBoundSocket(&atA);
    RefPtr<UDP> b = udpSocketBoundSocket(&atB);
    CHECK(a->localPort() != 0);
    CHECK(b->localPort() != 0);
    CHECK(a->localPort() != b->localPort());

    const char hello[] = "hello";
    REQUIRE(a->sendTo(hello, 5, udpSocketLoopback, b->localPort()));
    REQUIRE(f.runUntil([&] { return !atB.empty(); }));
    CHECK_FALSE(atB[0].error);
    CHECK(atB[0].bytes == std::vector<uint8_t>(hello, hello + 5));
    CHECK(atB[0].address == udpSocketLoopback);
    CHECK(atB[0].port == a->localPort());

    // A connected socket sends to its peer.
    REQUIRE(b->connect(udpSocketLoopback, a->localPort()));
    REQUIRE(b->send("reply", 5));
    REQUIRE(f.runUntil([&] { return !atA.empty(); }));
    CHECK(atA[0].port == b->localPort());

    CHECK(f.counted(TrafficCounters::bytesSent) == 10);
    CHECK(f.counted(TrafficCounters::datagramBytesSent) == 10);
    CHECK(f.counted(TrafficCounters::datagramsSent) == 2);
    CHECK(f.counted(TrafficCounters::bytesReceived) == 10);
    CHECK(f.counted(TrafficCounters::datagramBytesReceived) == 10);
    CHECK(f.counted(TrafficCounters::datagramsReceived) == 2);
    CHECK(f.counted(TrafficCounters::tcpBytesSent) == 0);
}

TEST_CASE("A datagram larger than 4096 bytes arrives whole") {
    UdpSocketFixture f;
    std::vector<UdpSocketReceived> received;
    RefPtr<UDP> sender = udpSocketBoundSocket(nullptr);
    RefPtr<UDP> receiver = udpSocketBoundSocket(&received);
    std::vector<uint8_t> large(65507);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = uint8_t(i * 7 + (i >> 8));
    REQUIRE(sender->sendTo(large.data(), large.size(), udpSocketLoopback, receiver->localPort()));
    REQUIRE(f.runUntil([&] { return !received.empty(); }));
    CHECK(received[0].bytes == large);
}

TEST_CASE("A datagram too large fails with the message-size error, also beyond what the socket is handed") {
    UdpSocketFixture f;
    RefPtr<UDP> sender = udpSocketBoundSocket(nullptr);
    RefPtr<UDP> receiver = udpSocketBoundSocket(nullptr);
    std::vector<uint8_t> large(70000);
    for (size_t size : {size_t(65508), size_t(65536), size_t(65537), size_t(70000)}) {
        CAPTURE(size);
        WSASetLastError(0);
        CHECK_FALSE(sender->sendTo(large.data(), size, udpSocketLoopback, receiver->localPort()));
        CHECK(WSAGetLastError() == WSAEMSGSIZE);
    }
}

TEST_CASE("Without a receive callback datagrams are read, counted and dropped") {
    UdpSocketFixture f;
    RefPtr<UDP> sender = udpSocketBoundSocket(nullptr);
    RefPtr<UDP> receiver = udpSocketBoundSocket(nullptr);
    REQUIRE(sender->sendTo("abc", 3, udpSocketLoopback, receiver->localPort()));
    REQUIRE(f.runUntil([&] { return f.counted(TrafficCounters::datagramsReceived) == 1; }));
    CHECK(f.counted(TrafficCounters::datagramBytesReceived) == 3);
    // Read, not left queued: a callback set now sees only what comes next.
    std::vector<UdpSocketReceived> later;
    receiver->setReceiveCallback([&](const UdpPacket& packet) {
        later.push_back(UdpSocketReceived{packet.error, {}, 0, 0});
    });
    REQUIRE(sender->sendTo("d", 1, udpSocketLoopback, receiver->localPort()));
    REQUIRE(f.runUntil([&] { return !later.empty(); }));
    CHECK(later.size() == 1);
    CHECK(f.counted(TrafficCounters::datagramsReceived) == 2);
}

TEST_CASE("An empty datagram reaches the callback as an error packet") {
    UdpSocketFixture f;
    std::vector<UdpSocketReceived> received;
    RefPtr<UDP> sender = udpSocketBoundSocket(nullptr);
    RefPtr<UDP> receiver = udpSocketBoundSocket(&received);
    REQUIRE(sender->sendTo("", 0, udpSocketLoopback, receiver->localPort()));
    REQUIRE(f.runUntil([&] { return !received.empty(); }));
    CHECK(received[0].error);
    CHECK(received[0].bytes.empty());
    CHECK(received[0].port == 0);
    CHECK(f.counted(TrafficCounters::datagramsReceived) == 0);
}

TEST_CASE("A socket whose bind failed is closed: every later operation fails") {
    UdpSocketFixture f;
    RefPtr<UDP> first = udpSocketBoundSocket(nullptr);
    RefPtr<UDP> second = createUdpSocket();
    LogCapture log(debugLog());
    CHECK_FALSE(second->bind(first->localPort()));
    CHECK(log.text().find("UDP: bind: ") != std::string::npos);
    CHECK_FALSE(second->sendTo("x", 1, udpSocketLoopback, first->localPort()));
    CHECK(second->localPort() == 0);
    CHECK(f.counted(TrafficCounters::datagramsSent) == 0);
}

TEST_CASE("A socket released from its own callback is gone after it and its message number is free again") {
    UdpSocketFixture f;
    MessageWindow* window = getMessageWindow();
    uint64_t freeBefore = window->freeMessageCount();
    RefPtr<UDP> sender = udpSocketBoundSocket(nullptr);
    RefPtr<UDP> receiver = createUdpSocket();
    REQUIRE(receiver->bind(0));
    CHECK(window->freeMessageCount() == freeBefore - 2);
    int calls = 0;
    receiver->setReceiveCallback([&](const UdpPacket&) {
        ++calls;
        receiver = nullptr;
    });
    REQUIRE(sender->sendTo("x", 1, udpSocketLoopback, receiver->localPort()));
    REQUIRE(f.runUntil([&] { return calls == 1; }));
    CHECK(window->freeMessageCount() == freeBefore - 1);
}
