// The pinger's ICMP socket on the native I/O loop: a raw socket where the
// process may open one (root, or CAP_NET_RAW); otherwise a datagram
// ("ping") socket where net.ipv4.ping_group_range admits the user. A ping
// socket sends with an identifier of the system's choosing and receives
// the ICMP message without its IP header: it is bound to the pinger's
// identifier where that is free, replies are given the pinger's identifier
// back where it was not, and the IP header the pinger reads (source and
// time-to-live) is made up from what the socket reports. A ping socket
// receives no ICMP errors: through one, unreachable hosts time out.

#include "net/icmpsocket.h"

#include "base/log.h"
#include "core/platform/nativesockets.h"
#include "core/platform/socketerror.h"
#include "net/icmppacket.h"
#include "net/ioloop.h"
#include "net/trafficcounters.h"

#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>

namespace {

const int receiveQueueSize = 4 << 20;

class NativeIcmp : public IcmpSocket {
public:
    explicit NativeIcmp(uint16_t identifier);

    string setupError() override { return error; }
    bool setTimeToLive(uint32_t ttl) override;
    bool sendTo(const void* data, size_t length, uint32_t address) override;
    void setReceiveCallback(const function<void(const IcmpDatagram&)>& callback) override;

private:
    void onEvent(IoEvent& event);
    void deliver(const uint8_t* data, size_t length, uint32_t address, uint64_t received);
    // A ping socket's datagram with the IP header put in front.
    void deliverWithHeader(const IoEvent& event);

    function<void(const IcmpDatagram&)> receiveCallback;
    IoEndpoint endpoint;
    string error;
    bool pingSocket;
    // The pinger's identifier, and the one a ping socket sends with, both as
    // they stand in the echo header (little-endian).
    uint16_t identifier;
    uint16_t socketIdentifier;
    // The time-to-live the socket has, once set: a sweep of pings sends
    // thousands with the same one, and each setting is a system call.
    int timeToLive = -1;
    uint8_t buffer[ipHeaderSize + largestPingSize];
};

NativeIcmp::NativeIcmp(uint16_t identifier) : pingSocket(false), identifier(identifier), socketIdentifier(identifier) {
    if (!endpoint.open([this](IoEvent& event) { onEvent(event); })) {
        error = "select: no I/O loop or message number";
        return;
    }
    int fd = platform::native::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0 && (errno == EPERM || errno == EACCES)) {
        int rawError = errno;
        fd = platform::native::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0)
            errno = rawError;
        else
            pingSocket = true;
    }
    if (fd < 0) {
        error = "socket failed: " + nativeSocketErrorMessage(errno);
        return;
    }
    if (pingSocket) {
        // The bound "port" of a ping socket is the identifier it sends with,
        // taken as it stands in memory.
        sockaddr_in local;
        memset(&local, 0, sizeof local);
        local.sin_family = AF_INET;
        memcpy(&local.sin_port, &identifier, 2);
        if (platform::native::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            local.sin_port = 0;
            platform::native::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        socklen_t size = sizeof local;
        if (platform::native::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) == 0)
            memcpy(&socketIdentifier, &local.sin_port, 2);
        int on = 1;
        platform::native::setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
    }
    // A reply's time is the system's receive stamp, so that a busy machine
    // that wakes the loop's thread late adds nothing to it.
    int stamp = 1;
    if (platform::native::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &stamp, sizeof stamp) != 0)
        debugLog() << "Pinger: " << "setsockopt SO_TIMESTAMPNS failed " << nativeSocketErrorText(errno) << endl;
    // The socket sees every ICMP datagram of the host, and a burst of pings
    // (an address scan) answers faster than it may be read: the default
    // queue of about 200 KB drops replies after some 130 pings. The system
    // caps the size (net.core.rmem_max); a refusal only costs depth.
    int queue = receiveQueueSize;
    if (platform::native::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &queue, sizeof queue) != 0)
        debugLog() << "Pinger: " << "setsockopt SO_RCVBUF failed " << nativeSocketErrorText(errno) << endl;
    endpoint.watch(fd, pingSocket ? IoWatchKind::pingIcmp : IoWatchKind::rawIcmp);
}

bool NativeIcmp::setTimeToLive(uint32_t ttl) {
    if (!endpoint.watching())
        return false;
    int value = int(ttl);
    if (value == timeToLive)
        return true;
    if (platform::native::setsockopt(endpoint.descriptor(), IPPROTO_IP, IP_TTL, &value, sizeof value) == 0) {
        timeToLive = value;
        return true;
    }
    platform::setLastSocketError(errno);
    return false;
}

bool NativeIcmp::sendTo(const void* data, size_t length, uint32_t address) {
    if (!endpoint.watching() || length > largestPingSize) {
        platform::setLastSocketError(endpoint.watching() ? EMSGSIZE : ENOTSOCK);
        return false;
    }
    sockaddr_in peer;
    fillSocketAddress(&peer, address, 0);
    ssize_t sent = platform::native::sendto(endpoint.descriptor(), data, length, MSG_DONTWAIT,
        reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    if (sent < 0 || size_t(sent) != length) {
        platform::setLastSocketError(sent < 0 ? errno : EMSGSIZE);
        return false;
    }
    TrafficCounters& counters = getTrafficCounters();
    counters.add(TrafficCounters::bytesSent, length);
    counters.add(TrafficCounters::datagramBytesSent, length);
    counters.add(TrafficCounters::datagramsSent, 1);
    return true;
}

void NativeIcmp::setReceiveCallback(const function<void(const IcmpDatagram&)>& callback) {
    receiveCallback = callback;
}

void NativeIcmp::deliver(const uint8_t* data, size_t length, uint32_t address, uint64_t received) {
    TrafficCounters& counters = getTrafficCounters();
    counters.add(TrafficCounters::bytesReceived, length);
    counters.add(TrafficCounters::datagramBytesReceived, length);
    counters.add(TrafficCounters::datagramsReceived, 1);
    if (!receiveCallback)
        return;
    function<void(const IcmpDatagram&)> callback(receiveCallback);
    IcmpDatagram datagram = {data, length, address, received};
    callback(datagram);
}

void NativeIcmp::deliverWithHeader(const IoEvent& event) {
    if (event.length > largestPingSize - ipHeaderSize)
        return;
    size_t total = ipHeaderSize + event.length;
    memset(buffer, 0, ipHeaderSize);
    buffer[0] = 0x45;
    buffer[2] = uint8_t(total >> 8);
    buffer[3] = uint8_t(total);
    buffer[8] = event.ttl;
    buffer[9] = 1;
    memcpy(buffer + 12, &event.address, 4);
    memcpy(buffer + ipHeaderSize, event.data, event.length);
    // An echo reply carries the socket's identifier; the pinger knows its own.
    uint8_t* icmp = buffer + ipHeaderSize;
    if (event.length >= icmpHeaderSize && icmp[0] == ICMP_ECHO_REPLY && socketIdentifier != identifier &&
        memcmp(icmp + 4, &socketIdentifier, 2) == 0)
        memcpy(icmp + 4, &identifier, 2);
    deliver(buffer, total, event.address, event.received);
}

void NativeIcmp::onEvent(IoEvent& event) {
    RefPtr<IcmpSocket> self(this);
    if (event.kind == IoEvent::receiveFailed) {
        debugLog() << "Pinger: " << "recvfrom failed " << nativeSocketErrorText(event.error) << endl;
        return;
    }
    if (event.kind != IoEvent::datagram)
        return;
    if (pingSocket)
        deliverWithHeader(event);
    else
        deliver(event.data, event.length, event.address, event.received);
}

}  // namespace

RefPtr<IcmpSocket> createIcmpSocket(uint32_t identifier) {
    return new NativeIcmp(uint16_t(identifier));
}
