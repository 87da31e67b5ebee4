#pragma once
// `TcpStream`: one IPv4 TCP connection of the native I/O loop
// (net/ioloop.h), for the TCP service checks and the mail client. It keeps
// the contract of the Winsock `Medium` (net/medium.h) that the server link
// runs on: bytes queued before the connect completes go out in order once
// it does, a connect time limit, the data handler gets every block read
// and (null, 0) once when the connect completes, and exactly one close
// report, delivered by a zero-delay timer so that a close handler may
// release the whole stack. Reports never come from inside the call that
// caused them.

#include "base/function.h"
#include "base/timerslot.h"
#include "net/ioloop.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

class TcpStream : public RefCounted {
public:
    typedef function<void(const unsigned char*, size_t)> DataHandler;
    typedef function<void(const string&)> CloseHandler;

    static const uint32_t defaultConnectTimeout = 10000;

    TcpStream();
    // Closes the socket and drops the timers: a pending close report is not
    // delivered.
    ~TcpStream() override;

    // Starts a non-blocking connect to the address (network order) and port
    // (host order); the outcome comes through the handlers. The stream must
    // be held (a RefPtr) by then: it holds itself while it handles an event.
    void connect(uint32_t address, uint16_t port);
    // Queues the bytes; they go out once the connect completed. A failed
    // stream sends nothing more.
    void send(const void* data, size_t length);

    // Plain bindings: the handlers hold no reference to their targets.
    void setDataHandler(const DataHandler& handler) { dataHandler = handler; }
    void setCloseHandler(const CloseHandler& handler) { closeHandler = handler; }
    // The connect limit, for the next connect.
    void setConnectTimeout(uint32_t milliseconds) { connectTimeout = milliseconds; }

    bool connected() const { return isConnected; }
    bool failed() const { return !closeText.empty(); }
    // The text of the first failure ("connect failed: 10061:...",
    // "connection closed", ...); empty while the stream is healthy.
    const string& failureText() const { return closeText; }

private:
    void onEvent(IoEvent& event);
    void fail(const string& text);
    void reportClose();

    IoEndpoint endpoint;
    TimerSlot connectTimer;
    TimerSlot closeTimer;
    string closeText;
    bool isConnected;
    DataHandler dataHandler;
    CloseHandler closeHandler;
    uint32_t connectTimeout;
};
