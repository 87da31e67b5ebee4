#include "net/messagesplitter.h"

MessageSplitter::Result MessageSplitter::next(Message& message, size_t& wireLength) {
    size_t held = buffer.size();
    if (held < messageformat::lengthSize)
        return incomplete;
    const unsigned char* bytes = buffer.front();
    size_t length = size_t(bytes[0]) << 8 | bytes[1];
    if (held < messageformat::lengthSize + length)
        return incomplete;
    wireLength = length;
    bool parsedWhole = message.unflatten(bytes + messageformat::lengthSize, length);
    buffer.take(messageformat::lengthSize + length);
    return parsedWhole ? parsed : unparsable;
}
