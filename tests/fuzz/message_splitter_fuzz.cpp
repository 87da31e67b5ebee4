// The message splitter over arbitrary bytes: cut into pieces anywhere it
// gives the same messages and failures as in one piece, keeps less than one
// message, and every message it parses writes and reads back the same.

#include "net/messagesplitter.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <vector>

namespace {

struct Outcome {
    std::vector<Message> parsed;
    std::vector<size_t> unparsable;
};

void drain(MessageSplitter& splitter, Outcome& out) {
    for (;;) {
        Message message;
        size_t length = 0;
        MessageSplitter::Result result = splitter.next(message, length);
        if (result == MessageSplitter::incomplete)
            return;
        if (length > messageformat::maximumWireSize)
            abort();
        if (result == MessageSplitter::parsed) {
            if (message.empty())
                abort();
            out.parsed.push_back(message);
        } else {
            out.unparsable.push_back(length);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    uint32_t seed = data[0] * 2246822519u + 7;
    const uint8_t* stream = data + 1;
    size_t length = size - 1;

    Outcome whole;
    MessageSplitter one;
    std::vector<uint8_t> exact(stream, stream + length);
    one.feed(exact.data(), exact.size());
    drain(one, whole);
    if (one.pendingBytes() >= messageformat::lengthSize + messageformat::maximumWireSize)
        abort();

    Outcome pieces;
    MessageSplitter cut;
    size_t at = 0;
    while (at < length) {
        seed = seed * 1664525u + 1013904223u;
        size_t piece = 1 + (seed >> 8) % 64;
        if (piece > length - at)
            piece = length - at;
        std::vector<uint8_t> chunk(stream + at, stream + at + piece);
        cut.feed(chunk.data(), chunk.size());
        drain(cut, pieces);
        at += piece;
    }
    if (pieces.unparsable != whole.unparsable || pieces.parsed.size() != whole.parsed.size())
        abort();
    for (size_t i = 0; i < whole.parsed.size(); ++i) {
        if (pieces.parsed[i] != whole.parsed[i])
            abort();
        string wire;
        if (!whole.parsed[i].flatten(wire))
            abort();
        Message back;
        if (!back.unflatten(wire.begin(), wire.size()) || back != whole.parsed[i])
            abort();
    }
    return 0;
}
