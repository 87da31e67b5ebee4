#pragma once
// The messages of the server link inside the stream of frame payloads, both
// directions:
//
//   [length N of the wire form, 2 bytes big-endian][the message's wire form]
//
// One message may span many frames and one frame may hold the end of one
// message and the start of the next. The splitter collects the bytes and
// hands out whole messages; pure code, fed by the messenger, the fuzzer and
// the tests.

#include "base/message.h"
#include "net/bytequeue.h"

#include <stddef.h>

namespace messageformat {

const size_t lengthSize = 2;
// The largest wire form a length can announce.
const size_t maximumWireSize = 0xFFFF;

}  // namespace messageformat

class MessageSplitter {
public:
    enum Result {
        // The bytes held end inside a message.
        incomplete,
        // A whole message, parsed.
        parsed,
        // A whole message that does not parse (an empty one included): it
        // is taken off all the same, so the stream stays in step.
        unparsable,
    };

    void feed(const void* data, size_t length) { buffer.append(data, length); }
    // Takes the next whole message off the front. `message` receives the
    // fields (it should be empty), `wireLength` the announced length N.
    Result next(Message& message, size_t& wireLength);
    size_t pendingBytes() const { return buffer.size(); }

private:
    ByteQueue buffer;
};
