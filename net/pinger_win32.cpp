// The pinger's raw ICMP socket over Winsock: WSAAsyncSelect posts FD_READ to
// a message number lent by the process-wide message window.
//
// Under Wine this is a system raw ICMP socket where the process may open
// one (root, or CAP_NET_RAW). Without that Wine falls back to a Linux ping
// socket where net.ipv4.ping_group_range admits the user, and makes up the
// IP header of what it receives; it then puts our identifier back only into
// replies with some data, so pings of 28 and 29 bytes go unanswered there.
// Otherwise creation fails with WSAEACCES.

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include "net/pinger.h"

#include "base/errortext.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/messagewindow.h"
#include "base/msgevent.h"
#include "net/icmppacket.h"
#include "net/trafficcounters.h"

namespace {

const DWORD receiveQueueSize = 4 << 20;
const int readsPerNotification = 64;

class WinsockIcmp : public IcmpSocket {
public:
    WinsockIcmp();
    ~WinsockIcmp() override;

    string setupError() override { return error; }
    bool setTimeToLive(uint32_t ttl) override;
    bool sendTo(const void* data, size_t length, uint32_t address) override;
    void setReceiveCallback(const function<void(const IcmpDatagram&)>& callback) override;

    void onMessage(IMsgEvent* event);

private:
    void closeSocket();

    function<void(const IcmpDatagram&)> receiveCallback;
    int32_t message;
    SOCKET handle;
    string error;
    RefPtr<EventListener> listener;
    RefPtr<MessageWindow> window;
    // One datagram at a time: larger ones are not ours.
    uint8_t buffer[largestPingSize];
};

WinsockIcmp::WinsockIcmp() : message(-1), handle(INVALID_SOCKET) {
    handle = WSASocketW(AF_INET, SOCK_RAW, IPPROTO_ICMP, nullptr, 0, 0);
    if (handle == INVALID_SOCKET) {
        error = "socket failed: " + getSocketErrorText();
        return;
    }
    // The socket sees every ICMP datagram of the host, and a burst of
    // pings (an address scan) answers faster than the GUI thread reads: the
    // default queue of about 200 KB drops replies after some 130 pings.
    // The system caps the size (net.core.rmem_max); a refusal only costs
    // depth.
    DWORD queue = receiveQueueSize;
    if (setsockopt(handle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&queue), sizeof queue) != 0)
        debugLog() << "Pinger: " << "setsockopt SO_RCVBUF failed " << getSocketErrorText() << endl;
    window = getMessageWindow();
    if (window) {
        listener = createMemberCallback<EventListener>(this, &WinsockIcmp::onMessage);
        message = window->allocMessage(listener);
    }
    if (message < 0) {
        error = "select: no free message number";
        closeSocket();
        return;
    }
    if (WSAAsyncSelect(handle, HWND(window->getHandle()), UINT(message), FD_READ) != 0) {
        error = "select: " + getSocketErrorText();
        closeSocket();
    }
}

WinsockIcmp::~WinsockIcmp() {
    closeSocket();
    if (window && message >= 0)
        window->freeMessage(uint32_t(message));
}

void WinsockIcmp::closeSocket() {
    if (handle == INVALID_SOCKET)
        return;
    if (window && message >= 0)
        WSAAsyncSelect(handle, HWND(window->getHandle()), 0, 0);
    closesocket(handle);
    handle = INVALID_SOCKET;
}

bool WinsockIcmp::setTimeToLive(uint32_t ttl) {
    if (handle == INVALID_SOCKET)
        return false;
    DWORD value = ttl;
    return setsockopt(handle, IPPROTO_IP, IP_TTL, reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

bool WinsockIcmp::sendTo(const void* data, size_t length, uint32_t address) {
    if (handle == INVALID_SOCKET || length > largestPingSize)
        return false;
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = address;
    int sent = ::sendto(handle, static_cast<const char*>(data), int(length), 0, reinterpret_cast<sockaddr*>(&peer),
                        sizeof peer);
    if (sent < 0 || size_t(sent) != length)
        return false;
    TrafficCounters& counters = getTrafficCounters();
    counters.add(TrafficCounters::bytesSent, length);
    counters.add(TrafficCounters::datagramBytesSent, length);
    counters.add(TrafficCounters::datagramsSent, 1);
    return true;
}

void WinsockIcmp::setReceiveCallback(const function<void(const IcmpDatagram&)>& callback) {
    receiveCallback = callback;
}

void WinsockIcmp::onMessage(IMsgEvent* event) {
    // A notification still queued for a socket closed meanwhile.
    if (handle == INVALID_SOCKET || SOCKET(event->wParam) != handle)
        return;
    RefPtr<IcmpSocket> self(this);
    unsigned code = WSAGETSELECTERROR(event->lParam);
    if (code != 0) {
        debugLog() << "Pinger: " << "on recv: " << int32_t(code) << endl;
        return;
    }
    // A burst of answers queues up faster than Wine delivers one
    // notification per datagram: read on while there is more, up to a
    // bound that keeps the loop responsive.
    for (int read = 0; read < readsPerNotification && handle != INVALID_SOCKET; ++read) {
        sockaddr_in sender = {};
        int senderSize = sizeof sender;
        int length = recvfrom(handle, reinterpret_cast<char*>(buffer), int(sizeof buffer), 0,
                              reinterpret_cast<sockaddr*>(&sender), &senderSize);
        if (length < 0) {
            int failure = WSAGetLastError();
            // Drained, or one too large to be an answer to us went by (the
            // raw socket sees all ICMP of the host).
            if (failure == WSAEMSGSIZE)
                continue;
            if (failure != WSAEWOULDBLOCK)
                debugLog() << "Pinger: " << "recvfrom failed " << getSocketErrorText(unsigned(failure)) << endl;
            return;
        }
        TrafficCounters& counters = getTrafficCounters();
        counters.add(TrafficCounters::bytesReceived, uint64_t(length));
        counters.add(TrafficCounters::datagramBytesReceived, uint64_t(length));
        counters.add(TrafficCounters::datagramsReceived, 1);
        if (!receiveCallback)
            continue;
        function<void(const IcmpDatagram&)> callback(receiveCallback);
        IcmpDatagram datagram = {buffer, size_t(length), sender.sin_addr.s_addr};
        callback(datagram);
    }
}

void startWinsock() {
    static bool started = false;
    if (started)
        return;
    WSADATA data;
    int result = WSAStartup(MAKEWORD(2, 2), &data);
    if (result != 0) {
        debugLog() << "Pinger: " << "WSAStartup: " << getSocketErrorText(unsigned(result)) << endl;
        return;
    }
    started = true;
}

}  // namespace

Pinger* createPinger() {
    startWinsock();
    RefPtr<IcmpSocket> socket = new WinsockIcmp;
    return new Pinger(socket, GetCurrentProcessId());
}
