// The datagram socket over Winsock: WSAAsyncSelect posts FD_READ to a
// message number lent by the process-wide message window.
//
// An ICMP port-unreachable report on a connected socket: Windows fails the
// next read with WSAECONNRESET; Wine 8 posts no FD_READ for it and its read
// only says WSAEWOULDBLOCK, but it posts FD_CLOSE carrying
// WSAECONNREFUSED (once). Asking for FD_CLOSE too makes both reach the
// owner as an error packet.

#include <winsock2.h>
#include <windows.h>

#include "net/udpsocket.h"

#include "base/errortext.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/messagewindow.h"
#include "base/msgevent.h"
#include "net/trafficcounters.h"

#include <stdlib.h>

namespace {

// The read buffer of all sockets. A callback that runs a nested loop may
// see another datagram arrive meanwhile; that read takes a buffer of its
// own, so the outer packet stays valid for the whole of its callback.
uint8_t sharedBuffer[udpReceiveLimit];
bool sharedBufferInUse = false;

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

class WinsockUdp : public UDP {
public:
    WinsockUdp();
    ~WinsockUdp() override;

    bool bind(uint32_t port) override;
    bool connect(uint32_t address, uint32_t port) override;
    bool send(const void* data, size_t length) override;
    bool sendTo(const void* data, size_t length, uint32_t address, uint32_t port) override;
    void setReceiveCallback(const function<void(const UdpPacket&)>& callback) override;
    uint32_t localPort() override;

    void onMessage(IMsgEvent* event);

private:
    void closeSocket();
    void deliver(const UdpPacket& packet);
    void deliverError();

    function<void(const UdpPacket&)> receiveCallback;
    int32_t message;
    SOCKET handle;
    RefPtr<EventListener> listener;
    // The window the number was lent by (kept to give it back).
    RefPtr<MessageWindow> window;
};

WinsockUdp::WinsockUdp() : message(-1), handle(INVALID_SOCKET) {
    window = getMessageWindow();
    if (!window)
        return;
    listener = createMemberCallback<EventListener>(this, &WinsockUdp::onMessage);
    message = window->allocMessage(listener);
    if (message < 0)
        return;
    handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (handle == INVALID_SOCKET) {
        debugLog() << "UDP: " << "socket: " << getSocketErrorText() << endl;
        return;
    }
    if (WSAAsyncSelect(handle, HWND(window->getHandle()), UINT(message), FD_READ | FD_CLOSE) != 0) {
        debugLog() << "UDP: " << "select: " << getSocketErrorText() << endl;
        closeSocket();
    }
}

WinsockUdp::~WinsockUdp() {
    closeSocket();
    if (window && message >= 0)
        window->freeMessage(uint32_t(message));
}

void WinsockUdp::closeSocket() {
    if (handle == INVALID_SOCKET)
        return;
    if (window)
        WSAAsyncSelect(handle, HWND(window->getHandle()), 0, 0);
    closesocket(handle);
    handle = INVALID_SOCKET;
}

bool WinsockUdp::bind(uint32_t port) {
    if (handle == INVALID_SOCKET)
        return false;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = INADDR_ANY;
    address.sin_port = htons(u_short(port));
    if (::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        debugLog() << "UDP: " << "bind: " << getSocketErrorText() << endl;
        closeSocket();
        return false;
    }
    return true;
}

bool WinsockUdp::connect(uint32_t address, uint32_t port) {
    if (handle == INVALID_SOCKET)
        return false;
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = address;
    peer.sin_port = htons(u_short(port));
    if (::connect(handle, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        closeSocket();
        return false;
    }
    return true;
}

// The error of a send refused before it reaches the socket, for the caller
// that reports the socket's last error.
bool refuseSend(SOCKET handle) {
    WSASetLastError(handle == INVALID_SOCKET ? WSAENOTSOCK : WSAEMSGSIZE);
    return false;
}

bool WinsockUdp::send(const void* data, size_t length) {
    if (handle == INVALID_SOCKET || length > udpReceiveLimit)
        return refuseSend(handle);
    int sent = ::send(handle, static_cast<const char*>(data), int(length), 0);
    if (sent < 0 || size_t(sent) != length)
        return false;
    countSent(length);
    return true;
}

bool WinsockUdp::sendTo(const void* data, size_t length, uint32_t address, uint32_t port) {
    if (handle == INVALID_SOCKET || length > udpReceiveLimit)
        return refuseSend(handle);
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = address;
    peer.sin_port = htons(u_short(port));
    int sent = ::sendto(handle, static_cast<const char*>(data), int(length), 0, reinterpret_cast<sockaddr*>(&peer),
                        sizeof peer);
    if (sent < 0 || size_t(sent) != length)
        return false;
    countSent(length);
    return true;
}

void WinsockUdp::setReceiveCallback(const function<void(const UdpPacket&)>& callback) {
    receiveCallback = callback;
}

uint32_t WinsockUdp::localPort() {
    if (handle == INVALID_SOCKET)
        return 0;
    sockaddr_in local = {};
    int size = sizeof local;
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&local), &size) != 0)
        return 0;
    return ntohs(local.sin_port);
}

void WinsockUdp::deliver(const UdpPacket& packet) {
    if (!receiveCallback)
        return;
    // A copy: the callback may replace itself.
    function<void(const UdpPacket&)> callback(receiveCallback);
    callback(packet);
}

void WinsockUdp::deliverError() {
    UdpPacket packet = {true, 0, nullptr, 0, 0};
    deliver(packet);
}

void WinsockUdp::onMessage(IMsgEvent* event) {
    // A notification still queued for a socket closed meanwhile.
    if (handle == INVALID_SOCKET || SOCKET(event->wParam) != handle)
        return;
    // A callback may drop the last reference to the socket.
    RefPtr<UDP> self(this);
    unsigned error = WSAGETSELECTERROR(event->lParam);
    // A datagram socket is never closed by its peer: FD_CLOSE only ever
    // carries an error report.
    if (error != 0 || WSAGETSELECTEVENT(event->lParam) == FD_CLOSE) {
        debugLog() << "UDP: " << "recv problem: " << uint32_t(error) << endl;
        deliverError();
        return;
    }
    bool ownBuffer = !sharedBufferInUse;
    uint8_t* buffer = ownBuffer ? sharedBuffer : static_cast<uint8_t*>(malloc(udpReceiveLimit));
    if (!buffer)
        return;
    if (ownBuffer)
        sharedBufferInUse = true;
    // One datagram per notification: Winsock posts another while more are
    // queued. (Reading on until the socket is empty costs one more
    // Winsock call per notification, which under Wine is dearer than the
    // extra message.)
    sockaddr_in sender = {};
    int senderSize = sizeof sender;
    int length = recvfrom(handle, reinterpret_cast<char*>(buffer), int(udpReceiveLimit), 0,
                          reinterpret_cast<sockaddr*>(&sender), &senderSize);
    if (length > 0) {
        countReceived(size_t(length));
        UdpPacket packet = {false, length, buffer, sender.sin_addr.s_addr, ntohs(sender.sin_port)};
        deliver(packet);
    } else if (length == 0 || WSAGetLastError() != WSAEWOULDBLOCK) {
        // A notification that finds nothing to read is no error: another
        // read took the datagram first.
        deliverError();
    }
    if (ownBuffer)
        sharedBufferInUse = false;
    else
        free(buffer);
}

// Winsock counts its users: the first socket starts it for the process,
// which keeps it to the end.
void startWinsock() {
    static bool started = false;
    if (started)
        return;
    WSADATA data;
    int result = WSAStartup(MAKEWORD(2, 2), &data);
    if (result != 0) {
        debugLog() << "UDP: " << "WSAStartup: " << getSocketErrorText(unsigned(result)) << endl;
        return;
    }
    started = true;
}

}  // namespace

UDP* createUdpSocket() {
    startWinsock();
    return new WinsockUdp;
}
