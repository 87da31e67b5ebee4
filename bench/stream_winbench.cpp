// Winelib only: the two TCP transports side by side, to tell whether the
// server link would gain from the native I/O loop: the Winsock `Medium`
// that the link runs on, and the native loop's `TcpStream` that the
// service checks and mail run on. Against an echo peer in this process (a
// worker thread with blocking C library sockets):
//   - round trips of 100 bytes, one in flight (what a request-reply
//     exchange of the link costs in transport);
//   - 16 MB each way in 64 KB writes (a mirror load).
// Paired runs taking turns at going first; reported as native/Winsock with
// its range (lower is better).

// No Win32 header here: the echo peer uses the C library's sockets, whose
// headers clash with Winsock's.

#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/thread.h"
#include "base/timer.h"
#include "benchcompare.h"
#include "benchloop.h"
#include "core/platform/nativesockets.h"
#include "net/ioloop.h"
#include "net/medium.h"
#include "net/tcpstream.h"

#include <netinet/in.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

const int pairs = 7;
const int roundTrips = 2000;
const size_t smallMessage = 100;
const size_t bulkBytes = 16 << 20;
const size_t bulkWrite = 64 << 10;
const uint32_t loopback = 0x0100007F;

// Echoes every byte of every connection it accepts, one connection at a
// time, until the listener is shut down.
class EchoPeer {
public:
    EchoPeer() : listener(-1), listenPort(0) {
        listener = platform::native::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address;
        fillSocketAddress(&address, loopback, 0);
        if (platform::native::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            platform::native::listen(listener, 4) != 0)
            return;
        socklen_t size = sizeof address;
        platform::native::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        listenPort = uint16_t((address.sin_port >> 8) | (address.sin_port << 8));
        int fd = listener;
        thread = new Thread([fd](unsigned) {
            char buffer[65536];
            for (;;) {
                int peer = platform::native::accept(fd, nullptr, nullptr);
                if (peer < 0)
                    return 0;
                for (;;) {
                    ssize_t got = platform::native::recv(peer, buffer, sizeof buffer, 0);
                    if (got <= 0)
                        break;
                    for (ssize_t done = 0; done < got;) {
                        ssize_t wrote = platform::native::send(peer, buffer + done, size_t(got - done), MSG_NOSIGNAL);
                        if (wrote <= 0)
                            break;
                        done += wrote;
                    }
                }
                ::close(peer);
            }
        });
    }
    ~EchoPeer() {
        // Wakes the accept with an error.
        platform::native::shutdown(listener, SHUT_RDWR);
        thread = nullptr;
        ::close(listener);
    }
    uint16_t port() const { return listenPort; }

private:
    int listener;
    uint16_t listenPort;
    RefPtr<Thread> thread;
};

// Either transport, as far as the measurement needs it.
template <class Transport>
struct Link {
    RefPtr<Transport> transport = new Transport;
    bool connected = false;
    bool closed = false;
    size_t received = 0;

    bool open(uint16_t port) {
        transport->setDataHandler([this](const unsigned char* bytes, size_t count) {
            if (!bytes)
                connected = true;
            else
                received += count;
        });
        transport->setCloseHandler([this](const string&) { closed = true; });
        transport->connect(loopback, port);
        return runUntil([&] { return connected || closed; }, 5000) && connected;
    }
};

void sendOn(Medium* medium, const char* bytes, size_t count) {
    medium->send(bytes, count, true);
}

void sendOn(TcpStream* stream, const char* bytes, size_t count) {
    stream->send(bytes, count);
}

template <class Transport>
double roundTripSeconds(uint16_t port) {
    Link<Transport> link;
    if (!link.open(port))
        return -1;
    char message[smallMessage];
    memset(message, 'r', sizeof message);
    double start = benchWallSeconds();
    for (int i = 0; i < roundTrips; ++i) {
        size_t expected = link.received + smallMessage;
        sendOn(link.transport.get(), message, smallMessage);
        if (!runUntil([&] { return link.received >= expected || link.closed; }, 5000) || link.closed)
            return -1;
    }
    return (benchWallSeconds() - start) / roundTrips;
}

template <class Transport>
double bulkSeconds(uint16_t port) {
    Link<Transport> link;
    if (!link.open(port))
        return -1;
    std::string block(bulkWrite, 'b');
    double start = benchWallSeconds();
    // Writes keep at most 1 MB ahead of the echo, as a link's sender would.
    for (size_t sent = 0; sent < bulkBytes;) {
        sendOn(link.transport.get(), block.data(), block.size());
        sent += bulkWrite;
        // The echo may already be past what was sent before this write.
        if (sent > link.received + (1 << 20) &&
            !runUntil([&] { return sent <= link.received + (1 << 20) || link.closed; }, 10000))
            return -1;
    }
    if (!runUntil([&] { return link.received >= bulkBytes || link.closed; }, 30000) || link.closed)
        return -1;
    return benchWallSeconds() - start;
}

}  // namespace

int main() {
    ProcessGlobals globals;
    EchoPeer peer;
    if (!peer.port()) {
        printf("stream_winbench: no echo peer\n");
        return 1;
    }
    printf("TCP transports against an echo peer in this process, %d pairs of runs\n", pairs);
    roundTripSeconds<Medium>(peer.port());
    roundTripSeconds<TcpStream>(peer.port());
    PairedComparison trips("round trips of 100 bytes", "Winsock medium");
    PairedComparison bulk("16 MB each way", "Winsock medium");
    for (int pair = 0; pair < pairs; ++pair) {
        bool nativeFirst = PairedComparison::oursFirst(pair);
        double winsock = 0, native = 0;
        if (nativeFirst)
            native = roundTripSeconds<TcpStream>(peer.port());
        winsock = roundTripSeconds<Medium>(peer.port());
        if (!nativeFirst)
            native = roundTripSeconds<TcpStream>(peer.port());
        trips.add(native, winsock);
        if (nativeFirst)
            native = bulkSeconds<TcpStream>(peer.port());
        winsock = bulkSeconds<Medium>(peer.port());
        if (!nativeFirst)
            native = bulkSeconds<TcpStream>(peer.port());
        bulk.add(native, winsock);
    }
    printf("(\"vesk\" below is the native loop's stream)\n");
    trips.report(1e6, "us a round trip", 0);
    bulk.report(1000, "ms", 0);
    return 0;
}
