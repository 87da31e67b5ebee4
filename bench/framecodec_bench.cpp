// Speed of the frame codec: a 64 KiB block written as frames, and the same
// frames cut from the stream again (fed in 8,192-byte reads, as the socket
// hands them over, and as one piece), beside a memcpy of the same bytes.
// Also the message splitter over a stream of typical messages. Run from an
// optimised build (tools/bench framecodec_bench).

#include "base/message.h"
#include "benchtiming.h"
#include "net/framecodec.h"
#include "net/messagesplitter.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <vector>

namespace {

void report(const char* what, size_t bytes, double seconds, double units = 0, const char* unit = "") {
    printf("  %-52s %9.1f MB/s", what, double(bytes) / seconds / 1e6);
    if (units > 0)
        printf(" %12.0f %s/s", units / seconds, unit);
    printf("\n");
}

}  // namespace

int main() {
    const size_t blockSize = 65536;
    std::vector<unsigned char> block(blockSize);
    for (size_t i = 0; i < blockSize; ++i)
        block[i] = static_cast<unsigned char>(i * 131 + 7);
    std::vector<unsigned char> frames(frameformat::encodedSize(blockSize));
    std::vector<unsigned char> copy(blockSize);
    const double frameCount = double((blockSize + 254) / 255);

    printf("frame codec, 64 KiB block (%zu bytes of frames):\n", frames.size());
    report("memcpy of the block", blockSize, secondsPerCall([&] {
        memcpy(copy.data(), block.data(), blockSize);
        benchSink = copy[blockSize / 2];
    }));
    report("encode into a buffer", blockSize, secondsPerCall([&] {
        benchSink = frameformat::encodeFrames(frames.data(), block.data(), blockSize, 1);
    }), frameCount, "frames");
    report("encode into a byte queue", blockSize, secondsPerCall([&] {
        ByteQueue queue;
        frameformat::encodeFrames(queue, block.data(), blockSize, 1);
        benchSink = queue.size();
    }), frameCount, "frames");
    frameformat::encodeFrames(frames.data(), block.data(), blockSize, 1);
    report("decode, fed in 8,192-byte reads", blockSize, secondsPerCall([&] {
        FrameDecoder decoder;
        size_t total = 0;
        Frame frame;
        for (size_t at = 0; at < frames.size(); at += 8192) {
            size_t piece = frames.size() - at < 8192 ? frames.size() - at : 8192;
            decoder.feed(frames.data() + at, piece);
            while (decoder.next(frame))
                total += frame.length;
        }
        benchSink = total;
    }), frameCount, "frames");
    report("decode, one piece", blockSize, secondsPerCall([&] {
        FrameDecoder decoder;
        size_t total = 0;
        Frame frame;
        decoder.feed(frames.data(), frames.size());
        while (decoder.next(frame))
            total += frame.length;
        benchSink = total;
    }), frameCount, "frames");

    // A stream of small messages, like replies and pushes.
    Message typical;
    typical.setU32("sys-cmd", 7);
    typical.setU32("sys-transID", 12345);
    typical.setU32("sys-type", 8);
    typical.setString("sys-name", "core-router-a");
    typical.setU32("status", 2);
    typical.setString("address", "10.0.0.1");
    string wire;
    typical.flatten(wire);
    std::vector<unsigned char> stream;
    const size_t messages = 1000;
    for (size_t i = 0; i < messages; ++i) {
        stream.push_back(static_cast<unsigned char>(wire.size() >> 8));
        stream.push_back(static_cast<unsigned char>(wire.size()));
        stream.insert(stream.end(), wire.begin(), wire.end());
    }
    printf("message splitter, %zu messages of %zu bytes:\n", messages, wire.size());
    std::vector<unsigned char> streamCopy(stream.size());
    report("memcpy of the stream", stream.size(), secondsPerCall([&] {
        memcpy(streamCopy.data(), stream.data(), stream.size());
        benchSink = streamCopy[stream.size() / 2];
    }));
    report("split and parse, fed in 8,192-byte reads", stream.size(), secondsPerCall([&] {
        MessageSplitter splitter;
        size_t parsed = 0;
        for (size_t at = 0; at < stream.size(); at += 8192) {
            size_t piece = stream.size() - at < 8192 ? stream.size() - at : 8192;
            splitter.feed(stream.data() + at, piece);
            for (;;) {
                Message message;
                size_t length;
                if (splitter.next(message, length) == MessageSplitter::incomplete)
                    break;
                ++parsed;
            }
        }
        benchSink = parsed;
    }), double(messages), "msg");
    return 0;
}
