#pragma once
// One non-blocking IPv4 TCP socket, driven by the socket messages of the
// process message window (WSAAsyncSelect on a message number lent by it),
// with a send queue, a connect time limit and exactly one close report.
// General purpose: the server link puts frames on it, the TCP service
// checks, the mail client and the update download use it directly.
//
// Reports never come from inside the call that caused them: the close
// report is delivered by a zero-delay timer, so a close handler may release
// the whole stack. The data handler receives every block read, and (null, 0)
// once when the connect completes.

#include "base/event.h"
#include "base/function.h"
#include "base/timerslot.h"
#include "net/bytequeue.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

class IMsgEvent;

class Medium : public RefCounted {
public:
    typedef function<void(const unsigned char*, size_t)> DataHandler;
    typedef function<void(const string&)> CloseHandler;

    static const uint32_t defaultConnectTimeout = 10000;
    // Bytes of one receive, in the buffer all media share.
    static const size_t receiveBufferSize = 8192;

    Medium();
    // Gives the message number back, closes a socket still open and drops
    // the timers: a pending close report is not delivered.
    ~Medium() override;

    // Starts a non-blocking connect to the IPv4 address (network byte
    // order) and port (host order); the outcome comes through the handlers.
    // The medium must be held (a RefPtr) by then: it holds itself while it
    // handles a socket event.
    void connect(uint32_t address, uint16_t port);
    // Queues the bytes; with `flush` and a completed connect, starts
    // sending. Bytes queued before the connect completes go out, in order,
    // once it does. A failed medium sends nothing more.
    void send(const void* data, size_t length, bool flush);

    // While held, nothing is received: a read event waits for the release
    // (the platform posts no other until the next receive), and so does
    // the peer's close, which is reported only after every byte before it
    // was read and the medium is no longer held. The layer above holds
    // what it cannot take yet, and lets go once it has taken it.
    void holdReading(bool held);

    // Plain bindings: the handlers hold no reference to their targets.
    void setDataHandler(const DataHandler& handler) { dataHandler = handler; }
    void setCloseHandler(const CloseHandler& handler) { closeHandler = handler; }
    // The connect limit, for the next connect (10,000 ms unless set).
    void setConnectTimeout(uint32_t milliseconds) { connectTimeout = milliseconds; }

    bool connected() const { return isConnected; }
    bool failed() const { return !closeText.empty(); }
    // The text of the first failure; empty while the medium is healthy.
    const string& failureText() const { return closeText; }
    size_t queuedBytes() const { return sendQueue.size(); }
    // Bytes received since the connect: a peer that sends any is alive,
    // whether or not they make a whole message yet.
    uint64_t receivedBytes() const { return received; }
    bool hasSocket() const { return socket != noSocket; }
    // The SOCKET and the socket message number (-1 when none), as the
    // socket events carry them.
    uintptr_t socketHandle() const { return socket; }
    int32_t messageNumber() const { return message; }

private:
    static const uintptr_t noSocket = ~uintptr_t(0);

    void onSocketEvent(IMsgEvent* event);
    // One event of the socket (FD_READ, FD_WRITE, FD_CONNECT, FD_CLOSE).
    void onEvent(unsigned what);
    void onConnectTimeout();
    void onConnected();
    void onReadable();
    // After the peer closed: reads what is still buffered, then fails.
    void onClosed();
    // One receive; false when nothing more can be read now.
    bool receiveOnce(bool& closedByPeer);
    // Sends from the queue until it is empty or the socket is full; false
    // when the medium failed.
    bool flushQueue();
    void select(uint32_t mask);
    void deselectAll();
    void fail(const string& text);
    void reportClose();

    int32_t message;
    uintptr_t socket;
    TimerSlot connectTimer;
    TimerSlot closeTimer;
    // Hands on the event held back when posting it failed.
    TimerSlot resumeTimer;
    string closeText;
    bool isConnected;
    uint32_t eventMask;
    ByteQueue sendQueue;
    DataHandler dataHandler;
    CloseHandler closeHandler;
    RefPtr<EventListener> listener;
    uint32_t connectTimeout;
    uint64_t received;
    bool held;
    // Events that came while held, for the release.
    bool readPending;
    bool closePending;
};
