#pragma once
// Whole messages over a connection: every message travels as a 2-byte
// big-endian length and its wire form (messagesplitter.h), at most 65,535
// bytes of it. The messenger owns its connection and is its data handler.
//
// A burst (a server's thousands of pushes) must not hold the GUI thread's
// loop: the messenger hands messages on as one piece of the loop's turn
// (base/loopturn.h), whose budget it shares with the work the messages
// make. What is left waits, in order, for the next idle turn (after every
// input, paint and due timer), and the connection
// reads nothing more meanwhile, so the socket's own events cannot keep the
// loop busy either. A slow timer goes on handing them on in loops that run
// no idle work (an open menu, a window being moved). Natively, without that
// loop, every message is handed on at once.

#include "base/function.h"
#include "base/loopturn.h"
#include "base/message.h"
#include "base/timerslot.h"
#include "net/messagesplitter.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stddef.h>

class Connection;
class IdleWork;

class VeskMessenger : public RefCounted {
public:
    typedef function<void(const Message&)> MessageHandler;

    // How often messages left over are handed on while no idle turn comes.
    static const uint32_t fallbackMillis = 50;

    // Takes a reference to the connection and becomes its data handler.
    explicit VeskMessenger(Connection* connection);
    // Stops being the data handler and lets go of the connection.
    ~VeskMessenger() override;

    // Writes [length][wire form] to the connection at once. A message whose
    // wire form exceeds 65,535 bytes is logged and not sent (false).
    bool send(const Message& message);
    void setMessageHandler(const MessageHandler& handler) { messageHandler = handler; }

    // The connection's data handler: delivers every whole message, in
    // order; a message that does not parse is logged and skipped.
    void onData(const unsigned char* data, size_t length);

    Connection* connection() const { return link; }
    // Whole messages received so far, those that did not parse included:
    // each one shows that the peer is alive.
    size_t receivedCount() const { return received; }
    // Bytes received and not yet handed on (left over from a burst, or the
    // start of a message still on its way).
    size_t pendingBytes() const { return splitter.pendingBytes(); }
    // Messages wait for the loop's idle turn; the connection reads nothing.
    bool holding() const { return held; }

private:
    // Hands messages on until none is whole or the loop's turn is spent;
    // false when the layer above let go of the messenger.
    bool deliver();
    // The loop's idle turn (and the slow timer's): the messages left over.
    bool onIdle();
    void onFallback();
    void hold(bool on);

    RefPtr<Connection> link;
    MessageSplitter splitter;
    MessageHandler messageHandler;
    size_t received;
    RefPtr<IdleWork> idle;
    TimerSlot fallback;
    LoopTurnPiece turn;
    bool held;
};
