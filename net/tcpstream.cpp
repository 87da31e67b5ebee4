#include "net/tcpstream.h"

#include "core/platform/nativesockets.h"
#include "net/trafficcounters.h"

#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>

TcpStream::TcpStream() : isConnected(false), connectTimeout(defaultConnectTimeout) {}

TcpStream::~TcpStream() {
    endpoint.close();
}

void TcpStream::connect(uint32_t address, uint16_t port) {
    if (!endpoint.open([this](IoEvent& event) { onEvent(event); })) {
        fail("too many connections");
        return;
    }
    connectTimer.start(connectTimeout, [this] { fail("connection timeout"); });
    int fd = platform::native::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        fail("socket failed: " + nativeSocketErrorText(errno));
        return;
    }
    sockaddr_in target;
    fillSocketAddress(&target, address, port);
    if (platform::native::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0 &&
        errno != EINPROGRESS) {
        // Anything but "under way" never completes, and waiting for the
        // time limit would only hide it.
        int error = errno;
        endpoint.watch(fd, IoWatchKind::stream);
        fail("connect failed: " + nativeSocketErrorMessage(error));
        return;
    }
    // The loop reports the completion, also of a connect that completed at once.
    endpoint.watch(fd, IoWatchKind::stream);
}

void TcpStream::send(const void* data, size_t length) {
    if (failed() || !endpoint.watching() || length == 0)
        return;
    endpoint.loop()->write(endpoint.descriptor(), data, length);
    TrafficCounters& counters = getTrafficCounters();
    counters.add(TrafficCounters::bytesSent, length);
    counters.add(TrafficCounters::tcpBytesSent, length);
}

void TcpStream::onEvent(IoEvent& event) {
    if (failed())
        return;
    RefPtr<TcpStream> self(this);
    switch (event.kind) {
    case IoEvent::connected: {
        getTrafficCounters().add(TrafficCounters::tcpConnects, 1);
        connectTimer.stop();
        isConnected = true;
        if (dataHandler) {
            DataHandler handler = dataHandler;
            handler(nullptr, 0);
        }
        break;
    }
    case IoEvent::streamData: {
        TrafficCounters& counters = getTrafficCounters();
        counters.add(TrafficCounters::bytesReceived, event.length);
        counters.add(TrafficCounters::tcpBytesReceived, event.length);
        if (dataHandler) {
            DataHandler handler = dataHandler;
            handler(event.data, event.length);
        }
        break;
    }
    case IoEvent::streamClosed:
        fail("connection closed");
        break;
    case IoEvent::connectFailed:
        fail("connect failed: " + nativeSocketErrorMessage(event.error));
        break;
    case IoEvent::receiveFailed:
        fail("receive failed: " + nativeSocketErrorText(event.error));
        break;
    case IoEvent::sendFailed:
        fail("send failed: " + nativeSocketErrorText(event.error));
        break;
    default:
        break;
    }
}

void TcpStream::fail(const string& text) {
    connectTimer.stop();
    endpoint.close();
    if (!closeText.empty())
        return;
    closeText = text;
    closeTimer.start(0, [this] { reportClose(); });
}

void TcpStream::reportClose() {
    if (!closeHandler)
        return;
    // Copies: the handler may release this stream.
    CloseHandler handler = closeHandler;
    string text = closeText;
    handler(text);
}
