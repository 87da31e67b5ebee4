// The TCP medium over Winsock: WSAAsyncSelect on a socket message number of
// the process message window.

#include <winsock2.h>
#include <windows.h>

#include "net/medium.h"

#include "base/errortext.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/messagewindow.h"
#include "base/msgevent.h"
#include "net/trafficcounters.h"

#include <limits.h>
#include <string.h>

namespace {

// Every medium reads into this one buffer: each block is handed on (and
// copied by whoever keeps it) before the next socket event is handled.
unsigned char receiveBuffer[Medium::receiveBufferSize];

// Winsock counts its users: the first medium starts it for the process,
// which keeps it to the end (the program entry starts it too).
void startWinsock() {
    static bool started = false;
    if (started)
        return;
    WSADATA data;
    int result = WSAStartup(MAKEWORD(2, 2), &data);
    if (result != 0) {
        debugLog() << "Medium: " << "WSAStartup: " << getSocketErrorText(unsigned(result)) << endl;
        return;
    }
    started = true;
}

HWND messageWindowHandle() {
    MessageWindow* window = getMessageWindow();
    return window ? HWND(window->getHandle()) : nullptr;
}

}  // namespace

Medium::Medium()
    : message(-1),
      socket(noSocket),
      isConnected(false),
      eventMask(0),
      connectTimeout(defaultConnectTimeout),
      received(0),
      held(false),
      readPending(false),
      closePending(false) {}

Medium::~Medium() {
    if (socket != noSocket) {
        WSAAsyncSelect(SOCKET(socket), messageWindowHandle(), 0, 0);
        closesocket(SOCKET(socket));
        socket = noSocket;
    }
    if (message >= 0) {
        if (MessageWindow* window = getMessageWindow())
            window->freeMessage(uint32_t(message));
        message = -1;
    }
}

void Medium::connect(uint32_t address, uint16_t port) {
    startWinsock();
    MessageWindow* window = getMessageWindow();
    listener = createMemberCallback<EventListener>(this, &Medium::onSocketEvent);
    message = window ? window->allocMessage(listener) : -1;
    if (message < 0) {
        fail("too many connections");
        return;
    }
    connectTimer.start(connectTimeout, [this] { onConnectTimeout(); });
    SOCKET created = ::socket(AF_INET, SOCK_STREAM, 0);
    if (created == INVALID_SOCKET) {
        fail("socket failed: " + getSocketErrorMessage(0));
        return;
    }
    socket = uintptr_t(created);
    select(eventMask | FD_CONNECT);

    sockaddr_in target;
    memset(&target, 0, sizeof target);
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = address;
    if (::connect(created, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
        onConnected();
        return;
    }
    // Would-block is the usual answer; anything else never brings the
    // connect event, and waiting for the time limit would only hide it.
    int error = WSAGetLastError();
    if (error != WSAEWOULDBLOCK) {
        deselectAll();
        fail("connect failed: " + getSocketErrorMessage(unsigned(error)));
    }
}

void Medium::send(const void* data, size_t length, bool flush) {
    if (failed())
        return;
    sendQueue.append(data, length);
    if (!isConnected || !flush)
        return;
    // A send already waits for room in the socket.
    if (eventMask & FD_WRITE)
        return;
    flushQueue();
}

void Medium::onSocketEvent(IMsgEvent* event) {
    if (socket == noSocket)
        return;
    // A message number is lent again after its medium is gone: events of
    // the former socket that were still queued are not ours.
    if (event->wParam != socket)
        return;
    RefPtr<Medium> self(this);
    unsigned error = WSAGETSELECTERROR(event->lParam);
    unsigned what = WSAGETSELECTEVENT(event->lParam);
    if (error != 0) {
        const char* text = "operation failed";
        if (eventMask == FD_WRITE)
            text = "send failed";
        else if (eventMask == FD_CONNECT)
            text = "connect failed";
        else if (eventMask == FD_READ)
            text = "receive failed";
        deselectAll();
        fail(string(text) + ": " + getSocketErrorMessage(error));
        return;
    }
    onEvent(what);
}

void Medium::onEvent(unsigned what) {
    switch (what) {
    case FD_READ:
        if (held)
            readPending = true;
        else
            onReadable();
        break;
    case FD_WRITE:
        flushQueue();
        break;
    case FD_CONNECT:
        onConnected();
        break;
    case FD_CLOSE:
        if (held)
            closePending = true;
        else
            onClosed();
        break;
    default:
        debugLog() << "Medium(" << static_cast<const void*>(this) << "): unexpected event: " << what << endl;
        break;
    }
}

void Medium::onConnectTimeout() {
    deselectAll();
    fail("connection timeout");
}

void Medium::onConnected() {
    getTrafficCounters().add(TrafficCounters::tcpConnects, 1);
    connectTimer.stop();
    isConnected = true;
    select(FD_READ | FD_CLOSE | (sendQueue.empty() ? 0 : FD_WRITE));
    if (dataHandler) {
        DataHandler handler = dataHandler;
        handler(nullptr, 0);
    }
}

bool Medium::receiveOnce(bool& closedByPeer) {
    int count = recv(SOCKET(socket), reinterpret_cast<char*>(receiveBuffer), int(receiveBufferSize), 0);
    if (count < 0) {
        int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            deselectAll();
            fail("receive failed: " + getSocketErrorMessage(unsigned(error)));
        }
        return false;
    }
    if (count == 0) {
        closedByPeer = true;
        return false;
    }
    received += uint64_t(count);
    TrafficCounters& counters = getTrafficCounters();
    counters.add(TrafficCounters::bytesReceived, uint64_t(count));
    counters.add(TrafficCounters::tcpBytesReceived, uint64_t(count));
    if (dataHandler) {
        DataHandler handler = dataHandler;
        handler(receiveBuffer, size_t(count));
    }
    return true;
}

void Medium::onReadable() {
    bool closedByPeer = false;
    receiveOnce(closedByPeer);
    if (closedByPeer && socket != noSocket) {
        deselectAll();
        fail("connection closed");
    }
}

void Medium::onClosed() {
    // The close event may come before the read events of the last bytes:
    // what the peer sent before it closed is still delivered. The caller
    // holds a reference; when it is the only one left, nobody listens.
    bool closedByPeer = false;
    while (socket != noSocket && referenceCount() > 1 && !closedByPeer && !held) {
        if (!receiveOnce(closedByPeer))
            break;
    }
    // Held while it read: the rest, and the report, wait for the release.
    if (held && socket != noSocket) {
        closePending = true;
        return;
    }
    if (socket != noSocket) {
        deselectAll();
        fail("connection closed");
    }
}

void Medium::holdReading(bool hold) {
    if (hold == held)
        return;
    held = hold;
    if (held || socket == noSocket || (!readPending && !closePending))
        return;
    // Handled as the platform's own event, in a turn of its own: the
    // caller may be deep in the handling of the bytes read before.
    unsigned event = closePending ? FD_CLOSE : FD_READ;
    readPending = closePending = false;
    if (PostMessageW(messageWindowHandle(), UINT(message), WPARAM(socket), WSAMAKESELECTREPLY(event, 0)))
        return;
    // A full queue: a timer comes later, but it comes.
    resumeTimer.start(0, [this, event] {
        RefPtr<Medium> self(this);
        if (socket != noSocket)
            onEvent(event);
    });
}

bool Medium::flushQueue() {
    if (socket == noSocket)
        return false;
    while (!sendQueue.empty()) {
        size_t length = sendQueue.size();
        int count = ::send(SOCKET(socket), reinterpret_cast<const char*>(sendQueue.front()),
                           length > size_t(INT_MAX) ? INT_MAX : int(length), 0);
        if (count < 0) {
            int error = WSAGetLastError();
            if (error == WSAEWOULDBLOCK)
                break;
            deselectAll();
            fail("send failed: " + getSocketErrorMessage(unsigned(error)));
            return false;
        }
        if (count == 0) {
            deselectAll();
            fail("connection closed");
            return false;
        }
        TrafficCounters& counters = getTrafficCounters();
        counters.add(TrafficCounters::bytesSent, uint64_t(count));
        counters.add(TrafficCounters::tcpBytesSent, uint64_t(count));
        sendQueue.take(size_t(count));
    }
    // Bytes left wait for the write event, which only comes while selected;
    // with nothing left the event is not wanted any more.
    if (!sendQueue.empty()) {
        if (!(eventMask & FD_WRITE))
            select(eventMask | FD_WRITE);
    } else if (eventMask & FD_WRITE) {
        select(eventMask & ~uint32_t(FD_WRITE));
    }
    return true;
}

void Medium::select(uint32_t mask) {
    eventMask = mask;
    if (socket != noSocket)
        WSAAsyncSelect(SOCKET(socket), messageWindowHandle(), UINT(message), long(mask));
}

void Medium::deselectAll() {
    eventMask = 0;
    if (socket != noSocket)
        WSAAsyncSelect(SOCKET(socket), messageWindowHandle(), 0, 0);
}

void Medium::fail(const string& text) {
    connectTimer.stop();
    if (socket != noSocket) {
        WSAAsyncSelect(SOCKET(socket), messageWindowHandle(), 0, 0);
        closesocket(SOCKET(socket));
        socket = noSocket;
        eventMask = 0;
    }
    if (!closeText.empty())
        return;
    closeText = text;
    closeTimer.start(0, [this] { reportClose(); });
}

void Medium::reportClose() {
    if (!closeHandler)
        return;
    // Copies: the handler may release this medium.
    CloseHandler handler = closeHandler;
    string text = closeText;
    handler(text);
}
