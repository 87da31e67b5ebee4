// The frame decoder over arbitrary bytes: cut into pieces anywhere it hands
// out the same frames as in one piece, never reads past what it was fed,
// keeps less than one frame, and frames it hands out encode and decode back
// to themselves.

#include "net/framecodec.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

struct Received {
    std::string payload;
    unsigned protocol;
    bool operator==(const Received& other) const { return payload == other.payload && protocol == other.protocol; }
};

void drain(FrameDecoder& decoder, std::vector<Received>& out) {
    Frame frame;
    while (decoder.next(frame))
        out.push_back({std::string(reinterpret_cast<const char*>(frame.payload), frame.length), frame.protocol});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the cuts, the rest is the stream.
    uint32_t seed = data[0] * 2654435761u + 1;
    const uint8_t* stream = data + 1;
    size_t length = size - 1;

    std::vector<Received> whole;
    FrameDecoder one;
    // A copy of exactly the stream's size: reading past it is caught.
    std::vector<uint8_t> exact(stream, stream + length);
    one.feed(exact.data(), exact.size());
    drain(one, whole);
    if (one.pendingBytes() >= frameformat::headerSize + frameformat::maximumPayload)
        abort();

    std::vector<Received> pieces;
    FrameDecoder cut;
    size_t at = 0;
    while (at < length) {
        seed = seed * 1103515245u + 12345u;
        size_t piece = 1 + (seed >> 16) % 300;
        if (piece > length - at)
            piece = length - at;
        std::vector<uint8_t> chunk(stream + at, stream + at + piece);
        cut.feed(chunk.data(), chunk.size());
        drain(cut, pieces);
        at += piece;
    }
    if (!(pieces == whole) || cut.pendingBytes() != one.pendingBytes())
        abort();

    // Re-encoded with their resolved protocol bytes, the frames read back
    // as themselves.
    std::vector<uint8_t> wire;
    for (const Received& frame : whole) {
        wire.push_back(static_cast<uint8_t>(frame.payload.size()));
        wire.push_back(static_cast<uint8_t>(frame.protocol));
        wire.insert(wire.end(), frame.payload.begin(), frame.payload.end());
    }
    FrameDecoder again;
    std::vector<Received> back;
    again.feed(wire.data(), wire.size());
    drain(again, back);
    if (!(back == whole))
        abort();

    // The stream as one block: frames of 255 bytes and a shorter last one
    // that join up to the block.
    std::vector<uint8_t> encoded(frameformat::encodedSize(length));
    if (frameformat::encodeFrames(encoded.data(), stream, length, 1) != encoded.size())
        abort();
    FrameDecoder blocks;
    std::vector<Received> chunks;
    blocks.feed(encoded.data(), encoded.size());
    drain(blocks, chunks);
    std::string joined;
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].protocol != 1 || chunks[i].payload.empty() ||
            (i + 1 < chunks.size() && chunks[i].payload.size() != frameformat::maximumPayload))
            abort();
        joined += chunks[i].payload;
    }
    if (joined.size() != length || (length && memcmp(joined.data(), stream, length) != 0))
        abort();
    return 0;
}
