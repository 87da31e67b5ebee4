// The datagram socket on the native I/O loop: the C library's socket, read
// by the loop's thread, whose datagrams reach the callback on the GUI
// thread in the loop's batches; sends go out at once from the GUI thread.
//
// An ICMP port-unreachable report on a connected socket fails the next
// read (ECONNREFUSED): the owner gets it as an error packet, as it got
// Winsock's report before.

#include "net/udpsocket.h"

#include "base/log.h"
#include "core/platform/nativesockets.h"
#include "core/platform/socketerror.h"
#include "net/ioloop.h"
#include "net/trafficcounters.h"

#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

void countSent(size_t length) {
    TrafficCounters& counters = getTrafficCounters();
    counters.add(TrafficCounters::bytesSent, length);
    counters.add(TrafficCounters::datagramBytesSent, length);
    counters.add(TrafficCounters::datagramsSent, 1);
}

void countReceived(size_t length) {
    TrafficCounters& counters = getTrafficCounters();
    counters.add(TrafficCounters::bytesReceived, length);
    counters.add(TrafficCounters::datagramBytesReceived, length);
    counters.add(TrafficCounters::datagramsReceived, 1);
}

class NativeUdp : public UDP {
public:
    NativeUdp();
    ~NativeUdp() override;

    bool bind(uint32_t port) override;
    bool connect(uint32_t address, uint32_t port) override;
    bool send(const void* data, size_t length) override;
    bool sendTo(const void* data, size_t length, uint32_t address, uint32_t port) override;
    void setReceiveCallback(const function<void(const UdpPacket&)>& callback) override;
    uint32_t localPort() override;

private:
    void onEvent(IoEvent& event);
    void deliver(const UdpPacket& packet);
    bool refuseSend(size_t length);

    function<void(const UdpPacket&)> receiveCallback;
    IoEndpoint endpoint;
};

NativeUdp::NativeUdp() {
    if (!endpoint.open([this](IoEvent& event) { onEvent(event); })) {
        debugLog() << "UDP: " << "no I/O loop or message number" << endl;
        return;
    }
    int fd = platform::native::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        debugLog() << "UDP: " << "socket: " << nativeSocketErrorText(errno) << endl;
        return;
    }
    endpoint.watch(fd, IoWatchKind::datagrams);
}

NativeUdp::~NativeUdp() {
    endpoint.close();
}

bool NativeUdp::bind(uint32_t port) {
    if (!endpoint.watching())
        return false;
    sockaddr_in address;
    fillSocketAddress(&address, INADDR_ANY, port);
    if (platform::native::bind(endpoint.descriptor(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        debugLog() << "UDP: " << "bind: " << nativeSocketErrorText(errno) << endl;
        endpoint.close();
        return false;
    }
    return true;
}

bool NativeUdp::connect(uint32_t address, uint32_t port) {
    if (!endpoint.watching())
        return false;
    sockaddr_in peer;
    fillSocketAddress(&peer, address, port);
    if (platform::native::connect(endpoint.descriptor(), reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        platform::setLastSocketError(errno);
        endpoint.close();
        return false;
    }
    return true;
}

// A send refused before it reaches the socket sets the error a caller that
// reports the socket's last error shows.
bool NativeUdp::refuseSend(size_t length) {
    if (!endpoint.watching()) {
        platform::setLastSocketError(ENOTSOCK);
        return true;
    }
    if (length > udpReceiveLimit) {
        platform::setLastSocketError(EMSGSIZE);
        return true;
    }
    return false;
}

bool NativeUdp::send(const void* data, size_t length) {
    if (refuseSend(length))
        return false;
    ssize_t sent = platform::native::send(endpoint.descriptor(), data, length, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent < 0 || size_t(sent) != length) {
        platform::setLastSocketError(sent < 0 ? errno : EMSGSIZE);
        return false;
    }
    countSent(length);
    return true;
}

bool NativeUdp::sendTo(const void* data, size_t length, uint32_t address, uint32_t port) {
    if (refuseSend(length))
        return false;
    sockaddr_in peer;
    fillSocketAddress(&peer, address, port);
    ssize_t sent = platform::native::sendto(endpoint.descriptor(), data, length, MSG_DONTWAIT | MSG_NOSIGNAL,
        reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    if (sent < 0 || size_t(sent) != length) {
        platform::setLastSocketError(sent < 0 ? errno : EMSGSIZE);
        return false;
    }
    countSent(length);
    return true;
}

void NativeUdp::setReceiveCallback(const function<void(const UdpPacket&)>& callback) {
    receiveCallback = callback;
}

uint32_t NativeUdp::localPort() {
    if (!endpoint.watching())
        return 0;
    sockaddr_in local = {};
    socklen_t size = sizeof local;
    if (platform::native::getsockname(endpoint.descriptor(), reinterpret_cast<sockaddr*>(&local), &size) != 0)
        return 0;
    return uint32_t(uint16_t((local.sin_port >> 8) | (local.sin_port << 8)));
}

void NativeUdp::deliver(const UdpPacket& packet) {
    if (!receiveCallback)
        return;
    // A copy: the callback may replace itself.
    function<void(const UdpPacket&)> callback(receiveCallback);
    callback(packet);
}

void NativeUdp::onEvent(IoEvent& event) {
    // A callback may drop the last reference to the socket.
    RefPtr<UDP> self(this);
    if (event.kind == IoEvent::receiveFailed) {
        debugLog() << "UDP: " << "recv problem: " << nativeSocketErrorText(event.error) << endl;
        UdpPacket packet = {true, 0, nullptr, 0, 0};
        deliver(packet);
        return;
    }
    if (event.kind != IoEvent::datagram)
        return;
    // An empty datagram reads like a failed read: nothing to hand on.
    if (event.length == 0) {
        UdpPacket packet = {true, 0, nullptr, 0, 0};
        deliver(packet);
        return;
    }
    countReceived(event.length);
    UdpPacket packet = {false, int32_t(event.length), event.data, event.address, event.port};
    deliver(packet);
}

}  // namespace

RefPtr<UDP> createUdpSocket() {
    return new NativeUdp;
}
