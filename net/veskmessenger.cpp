#include "net/veskmessenger.h"

#include "base/backtrace.h"
#include "base/log.h"
#include "net/connection.h"

namespace {

// Every send writes here: the connection copies the bytes before it
// returns, so one buffer serves the whole process.
unsigned char outgoing[messageformat::lengthSize + messageformat::maximumWireSize];

}  // namespace

VeskMessenger::VeskMessenger(Connection* connection) : link(connection), received(0) {
    link->setDataHandler(Connection::DataHandler(this, &VeskMessenger::onData));
}

VeskMessenger::~VeskMessenger() {
    link->setDataHandler(nullptr);
}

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
    RefPtr<VeskMessenger> self(this);
    splitter.feed(data, length);
    for (;;) {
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
            break;
    }
}
