#include "net/veskmessenger.h"

#include "base/backtrace.h"
#include "base/log.h"
#include "net/connection.h"

namespace {

// Every send writes here: the connection copies the bytes before it
// returns, so one buffer serves the whole process.
unsigned char outgoing[messageformat::lengthSize + messageformat::maximumWireSize];

}  // namespace

bool VeskMessenger::send(const Message& message) {
    ptrdiff_t written =
        message.flatten(outgoing + messageformat::lengthSize, messageformat::maximumWireSize);
    if (written < 0 || size_t(written) > messageformat::maximumWireSize) {
        debugLog() << "VeskMessenger: send msg too long " << unsigned(written) << " " << getBacktraceText(100)
                   << endl;
        return false;
    }
    outgoing[0] = static_cast<unsigned char>(written >> 8);
    outgoing[1] = static_cast<unsigned char>(written);
    link->send(outgoing, messageformat::lengthSize + size_t(written));
    return true;
}

void VeskMessenger::onData(const unsigned char* data, size_t length) {
    splitter.feed(data, length);
    // Held: the idle turns hand on what came, in order.
    if (held)
        return;
    RefPtr<VeskMessenger> self(this);
    deliver();
}

bool VeskMessenger::deliver() {
    bool spent = false;
    for (;;) {
        if (splitter.pendingBytes() > 0 && !turn.goOn()) {
            spent = true;
            break;
        }
        Message message;
        size_t wireLength = 0;
        MessageSplitter::Result result = splitter.next(message, wireLength);
        if (result == MessageSplitter::incomplete)
            break;
        ++received;
        if (result == MessageSplitter::unparsable) {
            debugLog() << "VeskMessenger: received msg parse failed " << unsigned(wireLength) << endl;
            continue;
        }
        if (messageHandler) {
            MessageHandler handler = messageHandler;
            handler(message);
        }
        // The layer above let go of us while it handled the message.
        if (referenceCount() == 1)
            return false;
    }
    // Once the turn is spent, what comes next waits for the idle turn,
    // and the socket's events with it.
    hold(spent);
    return true;
}
