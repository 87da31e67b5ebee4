// The native I/O loop in both builds (natively under the sanitizers): the
// datagram socket over it, batches with one wake-up each, events of a
// descriptor gone never delivered, a TCP stream against a listener of the
// test's own, and an exchange on the loop's thread with its deadlines and
// reports; an ICMP reply stamped by the system while the loop's thread
// is kept busy.

#include "net/ioloop.h"

#include "base/processglobals.h"
#include "core/platform/nativesockets.h"
#include "ioharness.h"
#include "net/icmppacket.h"
#include "net/icmpsocket.h"
#include "net/tcpstream.h"
#include "net/trafficcounters.h"
#include "net/udpsocket.h"

#include <doctest/doctest.h>

#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

const uint32_t loopback = 0x0100007F;

struct Received {
    bool error;
    std::string bytes;
    uint32_t address;
    uint32_t port;
};

RefPtr<UDP> boundSocket(std::vector<Received>* into) {
    RefPtr<UDP> socket = createUdpSocket();
    REQUIRE(socket->bind(0));
    if (into)
        socket->setReceiveCallback([into](const UdpPacket& packet) {
            into->push_back(Received{packet.error,
                packet.data ? std::string(reinterpret_cast<const char*>(packet.data), size_t(packet.length)) : "",
                packet.address, packet.port});
        });
    return socket;
}

// A TCP listener on a loopback port, and the connections it accepts: the
// peer of the streams under test, driven by the test itself.
class Listener {
public:
    Listener() : fd(-1), listenPort(0) {
        fd = platform::native::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address;
        fillSocketAddress(&address, loopback, 0);
        int on = 1;
        platform::native::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (platform::native::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            platform::native::listen(fd, 8) != 0)
            return;
        socklen_t size = sizeof address;
        platform::native::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        listenPort = uint16_t((address.sin_port >> 8) | (address.sin_port << 8));
    }
    ~Listener() {
        if (fd >= 0)
            close(fd);
    }
    uint16_t port() const { return listenPort; }
    // Blocks until a connection comes (the stream's connect completes
    // without it).
    int accept() { return platform::native::accept(fd, nullptr, nullptr); }
    // Closes the listener: a later connect to its port is refused.
    void shut() {
        close(fd);
        fd = -1;
    }

private:
    int fd;
    uint16_t listenPort;
};

std::string readAll(int fd, size_t count) {
    std::string text;
    char buffer[4096];
    while (text.size() < count) {
        ssize_t got = platform::native::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
    }
    return text;
}

struct StreamProbe {
    std::vector<std::string> events;
    std::string data;
    bool closed = false;

    void attach(TcpStream* stream) {
        stream->setDataHandler([this](const unsigned char* bytes, size_t count) {
            if (!bytes)
                events.push_back("connected");
            else
                data.append(reinterpret_cast<const char*>(bytes), count);
        });
        stream->setCloseHandler([this](const string& text) {
            events.push_back(std::string("closed: ") + text.c_str());
            closed = true;
        });
    }
};

}  // namespace

TEST_CASE("Datagrams go between two sockets of the loop and are counted once each") {
    ProcessGlobals globals;
    TrafficCounters before = getTrafficCounters();
    std::vector<Received> atA, atB;
    RefPtr<UDP> a = boundSocket(&atA);
    RefPtr<UDP> b = boundSocket(&atB);
    REQUIRE(a->sendTo("hello", 5, loopback, b->localPort()));
    REQUIRE(runIoUntil([&] { return !atB.empty(); }));
    CHECK_FALSE(atB[0].error);
    CHECK(atB[0].bytes == "hello");
    CHECK(atB[0].address == loopback);
    CHECK(atB[0].port == a->localPort());
    REQUIRE(b->connect(loopback, a->localPort()));
    REQUIRE(b->send("reply", 5));
    REQUIRE(runIoUntil([&] { return !atA.empty(); }));
    CHECK(atA[0].bytes == "reply");
    TrafficCounters& now = getTrafficCounters();
    CHECK(now[TrafficCounters::datagramsSent] - before[TrafficCounters::datagramsSent] == 2);
    CHECK(now[TrafficCounters::datagramsReceived] - before[TrafficCounters::datagramsReceived] == 2);
    CHECK(now[TrafficCounters::datagramBytesReceived] - before[TrafficCounters::datagramBytesReceived] == 10);
}

TEST_CASE("A burst of datagrams arrives whole and in order, in far fewer wake-ups than datagrams") {
    ProcessGlobals globals;
    std::vector<Received> received;
    RefPtr<UDP> sender = boundSocket(nullptr);
    RefPtr<UDP> receiver = boundSocket(&received);
    IoLoop* loop = IoLoop::existing();
    REQUIRE(loop);
    uint64_t wakeUps = loop->wakeUps();
    // In groups that the socket's receive queue holds whole.
    const int count = 200;
    std::string large(60000, 'x');
    for (int group = 0; group < count; group += 50) {
        for (int i = group; i < group + 50; ++i) {
            std::string text = std::to_string(i);
            if (i == count / 2)
                text += large;
            REQUIRE(sender->sendTo(text.data(), text.size(), loopback, receiver->localPort()));
        }
        REQUIRE(runIoUntil([&] { return received.size() == size_t(group + 50); }));
    }
    bool ordered = true;
    for (int i = 0; i < count; ++i) {
        std::string expected = std::to_string(i);
        if (i == count / 2)
            expected += large;
        ordered = ordered && received[size_t(i)].bytes == expected;
    }
    CHECK(ordered);
    uint64_t used = loop->wakeUps() - wakeUps;
    MESSAGE(count << " datagrams in " << used << " wake-ups");
    CHECK(used < uint64_t(count) / 4);
}

TEST_CASE("Events of a socket released before their delivery reach nobody, and its number is free again") {
    ProcessGlobals globals;
    RefPtr<UDP> sender = boundSocket(nullptr);
    int calls = 0;
    RefPtr<UDP> receiver = boundSocket(nullptr);
    receiver->setReceiveCallback([&](const UdpPacket&) { ++calls; });
    uint32_t port = receiver->localPort();
    REQUIRE(sender->sendTo("a", 1, loopback, port));
    // Read by the loop's thread, not yet delivered.
    usleep(50000);
    receiver = nullptr;
    std::vector<Received> later;
    RefPtr<UDP> other = boundSocket(&later);
    REQUIRE(sender->sendTo("b", 1, loopback, other->localPort()));
    REQUIRE(runIoUntil([&] { return !later.empty(); }));
    CHECK(calls == 0);
    CHECK(later.size() == 1);
    CHECK(later[0].bytes == "b");
}

TEST_CASE("A connected datagram socket gets the report of a closed port as an error packet") {
    ProcessGlobals globals;
    std::vector<Received> received;
    RefPtr<UDP> closed = boundSocket(nullptr);
    uint32_t port = closed->localPort();
    closed = nullptr;
    RefPtr<UDP> socket = boundSocket(&received);
    REQUIRE(socket->connect(loopback, port));
    // The descriptor of the closed socket is closed by the loop's thread.
    usleep(20000);
    REQUIRE(socket->send("x", 1));
    REQUIRE(runIoUntil([&] { return !received.empty(); }));
    CHECK(received[0].error);
}

TEST_CASE("A TCP stream connects, carries bytes both ways in order, and reports the peer's close once") {
    ProcessGlobals globals;
    Listener listener;
    REQUIRE(listener.port() != 0);
    RefPtr<TcpStream> stream = new TcpStream;
    StreamProbe probe;
    probe.attach(stream);
    stream->connect(loopback, listener.port());
    // Queued before the connect completes: goes out once it does.
    stream->send("first ", 6);
    stream->send("second", 6);
    int peer = listener.accept();
    REQUIRE(peer >= 0);
    REQUIRE(runIoUntil([&] { return !probe.events.empty(); }));
    CHECK(probe.events[0] == "connected");
    CHECK(stream->connected());
    CHECK(readAll(peer, 12) == "first second");
    // A megabyte back, in as many pieces as the loop reads.
    std::string large;
    for (int i = 0; large.size() < (1 << 20); ++i)
        large += std::to_string(i) + ",";
    for (size_t done = 0; done < large.size();) {
        ssize_t wrote = platform::native::send(peer, large.data() + done, large.size() - done, MSG_NOSIGNAL);
        REQUIRE(wrote > 0);
        done += size_t(wrote);
        runIoUntil([] { return false; }, 1);
    }
    close(peer);
    REQUIRE(runIoUntil([&] { return probe.closed; }));
    CHECK(probe.data == large);
    CHECK(probe.events == std::vector<std::string>{"connected", "closed: connection closed"});
    CHECK(stream->failureText() == "connection closed");
    // Nothing more after the close report.
    stream->send("late", 4);
    runIoUntil([] { return false; }, 50);
    CHECK(probe.events.size() == 2);
}

TEST_CASE("A TCP stream to a closed port fails with the connect error, through the loop and never inside connect") {
    ProcessGlobals globals;
    uint16_t port;
    {
        Listener listener;
        port = listener.port();
    }
    RefPtr<TcpStream> stream = new TcpStream;
    StreamProbe probe;
    probe.attach(stream);
    stream->connect(loopback, port);
    CHECK(probe.events.empty());
    REQUIRE(runIoUntil([&] { return probe.closed; }));
    REQUIRE(probe.events.size() == 1);
    CHECK(probe.events[0].rfind("closed: connect failed: ", 0) == 0);
    CHECK_FALSE(stream->connected());
}

TEST_CASE("A TCP stream released from its own close handler is gone after it") {
    ProcessGlobals globals;
    Listener listener;
    RefPtr<TcpStream> stream = new TcpStream;
    bool closed = false;
    stream->setCloseHandler([&](const string&) {
        closed = true;
        stream = nullptr;
    });
    stream->connect(loopback, listener.port());
    int peer = listener.accept();
    REQUIRE(peer >= 0);
    close(peer);
    REQUIRE(runIoUntil([&] { return closed; }));
    CHECK_FALSE(stream);
}

namespace {

struct CountReport : IoReport {
    int value = 0;
    bool last = false;
};

// Sends a number to an echo socket, and each echo plus one again, until
// `rounds` echoes came; reports each echo and the end. Without an echo for
// `patience` ms it resends once, then ends.
class CountingExchange : public IoExchange {
public:
    CountingExchange(uint32_t echoPort, int rounds, uint32_t patience)
        : echoPort(echoPort), rounds(rounds), patience(patience), value(0), resent(false) {}

    void start(IoExchangeContext& context) override { send(context); }

    void onDatagram(IoExchangeContext& context, const IoEvent& datagram) override {
        if (datagram.kind != IoEvent::datagram)
            return;
        value = atoi(std::string(reinterpret_cast<const char*>(datagram.data), datagram.length).c_str()) + 1;
        CountReport* report = new CountReport;
        report->value = value;
        if (value >= rounds) {
            report->last = true;
            context.finish();
            context.report(report);
            return;
        }
        context.report(report);
        send(context);
    }

    void onDeadline(IoExchangeContext& context) override {
        if (resent) {
            CountReport* report = new CountReport;
            report->value = -1;
            report->last = true;
            context.finish();
            context.report(report);
            return;
        }
        resent = true;
        send(context);
    }

private:
    void send(IoExchangeContext& context) {
        std::string text = std::to_string(value);
        context.sendTo(text.data(), text.size(), loopback, echoPort);
        context.setDeadline(patience);
    }

    uint32_t echoPort;
    int rounds;
    uint32_t patience;
    int value;
    bool resent;
};

}  // namespace

TEST_CASE("An exchange runs on the loop's thread: its reports come in order, with their traffic") {
    ProcessGlobals globals;
    RefPtr<UDP> echo = boundSocket(nullptr);
    int echoes = 0;
    echo->setReceiveCallback([&](const UdpPacket& packet) {
        ++echoes;
        echo->sendTo(packet.data, size_t(packet.length), packet.address, packet.port);
    });
    std::vector<int> values;
    bool last = false;
    IoEndpoint endpoint;
    REQUIRE(endpoint.open([&](IoEvent& event) {
        REQUIRE(event.kind == IoEvent::exchangeReport);
        CountReport* report = static_cast<CountReport*>(event.report);
        values.push_back(report->value);
        last = last || report->last;
        CHECK(report->datagramsReceived <= 1);
    }));
    int fd = platform::native::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    REQUIRE(fd >= 0);
    endpoint.watch(fd, IoWatchKind::datagrams);
    // The echo runs on the GUI thread: every round trip waits for it.
    endpoint.loop()->startExchange(fd, new CountingExchange(echo->localPort(), 20, 2000));
    REQUIRE(runIoUntil([&] { return last; }));
    std::vector<int> expected;
    for (int i = 1; i <= 20; ++i)
        expected.push_back(i);
    CHECK(values == expected);
    CHECK(echoes == 20);
}

TEST_CASE("An exchange's deadline resends, and ends it when nothing answers") {
    ProcessGlobals globals;
    RefPtr<UDP> silent = boundSocket(nullptr);
    int heard = 0;
    silent->setReceiveCallback([&](const UdpPacket&) { ++heard; });
    std::vector<int> values;
    IoEndpoint endpoint;
    REQUIRE(endpoint.open([&](IoEvent& event) { values.push_back(static_cast<CountReport*>(event.report)->value); }));
    int fd = platform::native::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    endpoint.watch(fd, IoWatchKind::datagrams);
    endpoint.loop()->startExchange(fd, new CountingExchange(silent->localPort(), 5, 100));
    REQUIRE(runIoUntil([&] { return !values.empty(); }));
    CHECK(values == std::vector<int>{-1});
    CHECK(heard == 2);
}

TEST_CASE("Forgetting a descriptor ends its exchange: no report comes after") {
    ProcessGlobals globals;
    RefPtr<UDP> silent = boundSocket(nullptr);
    int reports = 0;
    IoEndpoint endpoint;
    REQUIRE(endpoint.open([&](IoEvent&) { ++reports; }));
    int fd = platform::native::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    endpoint.watch(fd, IoWatchKind::datagrams);
    endpoint.loop()->startExchange(fd, new CountingExchange(silent->localPort(), 5, 30));
    endpoint.close();
    runIoUntil([] { return false; }, 200);
    CHECK(reports == 0);
}

namespace {

// Keeps the loop's thread from polling until it is let go (or ten seconds
// passed), as the scheduler of a busy machine may.
class HoldingExchange : public IoExchange {
public:
    enum State { starting, held, released };

    explicit HoldingExchange(std::atomic<int>* state) : state(state) {}

    void start(IoExchangeContext& context) override {
        state->store(held);
        uint64_t limit = context.now() + 10000000u;
        while (state->load() == held && context.now() < limit)
            usleep(100);
        context.finish();
    }
    void onDatagram(IoExchangeContext&, const IoEvent&) override {}
    void onDeadline(IoExchangeContext&) override {}

private:
    std::atomic<int>* state;
};

}  // namespace

// The watcher's next datagram that is our reply: when the test read it
// (ioClockMicros), and whether the system stamped it on arrival rather than
// when it was read (which it does once stamps are asked for, a moment after
// the first socket asks).
struct Sighting {
    uint64_t seen = 0;
    bool stampedOnArrival = false;
};

Sighting watchFor(int watcher, const function<bool(const uint8_t*, size_t)>& isOurs, uint64_t limit) {
    Sighting sighting;
    while (!sighting.seen && ioClockMicros() < limit) {
        pollfd wait = {watcher, POLLIN, 0};
        if (poll(&wait, 1, 1000) <= 0)
            continue;
        timespec before;
        clock_gettime(CLOCK_REALTIME, &before);
        uint8_t datagram[256];
        uint8_t control[128];
        iovec vector = {datagram, sizeof datagram};
        mmsghdr message;
        memset(&message, 0, sizeof message);
        message.msg_hdr.msg_iov = &vector;
        message.msg_hdr.msg_iovlen = 1;
        message.msg_hdr.msg_control = control;
        message.msg_hdr.msg_controllen = sizeof control;
        if (recvmmsg(watcher, &message, 1, 0, nullptr) != 1 || !isOurs(datagram, message.msg_len))
            continue;
        sighting.seen = ioClockMicros();
        for (cmsghdr* part = CMSG_FIRSTHDR(&message.msg_hdr); part; part = CMSG_NXTHDR(&message.msg_hdr, part))
            if (part->cmsg_level == SOL_SOCKET && part->cmsg_type == SCM_TIMESTAMPNS) {
                timespec stamp;
                memcpy(&stamp, CMSG_DATA(part), sizeof stamp);
                sighting.stampedOnArrival = stamp.tv_sec < before.tv_sec ||
                                            (stamp.tv_sec == before.tv_sec && stamp.tv_nsec < before.tv_nsec);
            }
    }
    return sighting;
}

TEST_CASE("An ICMP reply's arrival is the system's stamp of it, not when the busy loop's thread read it") {
    ProcessGlobals globals;
    // A raw socket of the test's own sees the reply while the loop's thread
    // is kept from it.
    int watcher = platform::native::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (watcher < 0) {
        MESSAGE("skipped: a raw ICMP socket needs root or CAP_NET_RAW");
        return;
    }
    int on = 1;
    platform::native::setsockopt(watcher, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    const uint16_t identifier = uint16_t(getpid() ^ 0x5a5a);
    uint32_t sequence = 0;
    auto isOurReply = [&](const uint8_t* data, size_t length) {
        IcmpAnswer answer;
        return readIcmpAnswer(data, length, answer) && answer.type == ICMP_ECHO_REPLY &&
               answer.identifier == identifier && answer.sequence == sequence;
    };
    RefPtr<IcmpSocket> socket = createIcmpSocket(identifier);
    REQUIRE(socket->setupError().empty());
    uint64_t received = 0;
    socket->setReceiveCallback([&](const IcmpDatagram& datagram) {
        if (isOurReply(datagram.data, datagram.length))
            received = datagram.received;
    });

    // Rounds until the system stamps on arrival; each holds the loop's
    // thread while the reply comes.
    bool stamped = false;
    uint64_t limit = ioClockMicros() + 20000000u;
    for (int round = 0; round < 50 && !stamped && ioClockMicros() < limit; ++round) {
        sequence = 77 + uint32_t(round);
        received = 0;
        std::atomic<int> state(HoldingExchange::starting);
        IoEndpoint holder;
        REQUIRE(holder.open([](IoEvent&) {}));
        int fd = platform::native::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
        REQUIRE(fd >= 0);
        holder.watch(fd, IoWatchKind::datagrams);
        holder.loop()->startExchange(fd, new HoldingExchange(&state));
        while (state.load() != HoldingExchange::held && ioClockMicros() < limit)
            usleep(100);
        REQUIRE(state.load() == HoldingExchange::held);

        uint8_t request[64];
        writeEchoRequest(request, sizeof request, identifier, sequence);
        uint64_t sent = ioClockMicros();
        REQUIRE(socket->sendTo(request, sizeof request, loopback));
        Sighting sighting = watchFor(watcher, isOurReply, limit);
        state.store(HoldingExchange::released);
        REQUIRE(sighting.seen != 0);
        REQUIRE(runIoUntil([&] { return received != 0; }));
        stamped = sighting.stampedOnArrival;
        if (stamped) {
            CHECK(received >= sent);
            CHECK(received <= sighting.seen);
        }
        holder.close();
    }
    close(watcher);
    CHECK(stamped);
    socket->setReceiveCallback(nullptr);
}
