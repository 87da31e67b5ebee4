#pragma once
// The connection of the server link: what the messenger sends blocks to and
// receives blocks from, over a Framer on a Medium. The plain connection
// passes frame payloads through (protocol byte 1); the secure one runs TLS
// and carries its records as frames (protocol byte 3). Frames of the other
// protocol are logged and dropped.
//
// Ownership runs downward (messenger -> connection -> Framer -> Medium); the
// handlers that point upward are plain bindings. The close handler is
// called at most once, never from inside a call into the connection.

#include "base/function.h"
#include "base/timerslot.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>

class Framer;
class Medium;

class Connection : public RefCounted {
public:
    typedef function<void(const unsigned char*, size_t)> DataHandler;
    typedef function<void(const string&)> CloseHandler;

    // "Connection(%p): " with this object's address.
    virtual void logPrefix(string& prefix) const;
    // Sends one block.
    virtual void send(const unsigned char* data, size_t length) = 0;
    // The payload of one received frame of this connection's protocol.
    virtual void onFrame(const unsigned char* payload, size_t length) = 0;

    // Set by the messenger (data) and the session (close).
    void setDataHandler(const DataHandler& handler) { dataHandler = handler; }
    void setCloseHandler(const CloseHandler& handler) { closeHandler = handler; }

    unsigned protocol() const { return protocolByte; }
    // Null once the connection has failed (the stack below is gone).
    Framer* framer() const { return framerLink; }
    Medium* medium() const;

protected:
    // Makes the Framer over the medium and becomes the medium's close
    // handler.
    Connection(Medium* medium, unsigned char protocol);
    ~Connection() override;

    // The Framer's frame handler.
    void onFrameReceived(const unsigned char* payload, size_t length, unsigned protocol);
    // The medium's close handler, and the end of every failure: calls the
    // close handler once, with a copy of the text.
    void onClose(const string& text);
    // A failure of this layer: drops the Framer (and with it the Medium and
    // its socket) at once, so nothing more is sent or received, and reports
    // the text from a zero-delay timer, since the caller may be deep in a
    // send of the layers above.
    void fail(const string& text);
    // Reports the text from a zero-delay timer (failures found before any
    // handler could be set).
    void failLater(const string& text);
    // Hands decrypted or plain bytes to the layer above.
    void deliver(const unsigned char* data, size_t length);

private:
    TimerSlot failureTimer;
    // A failure was reported (or is on its way): only the first counts.
    bool failed = false;
    DataHandler dataHandler;
    CloseHandler closeHandler;
    unsigned char protocolByte;
    RefPtr<Framer> framerLink;
};
