#include "net/framecodec.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

struct Received {
    std::string payload;
    unsigned protocol;
    bool operator==(const Received& other) const { return payload == other.payload && protocol == other.protocol; }
};

std::vector<Received> drain(FrameDecoder& decoder) {
    std::vector<Received> frames;
    Frame frame;
    while (decoder.next(frame))
        frames.push_back({std::string(reinterpret_cast<const char*>(frame.payload), frame.length), frame.protocol});
    return frames;
}

std::vector<unsigned char> bytes(std::initializer_list<unsigned> values) {
    std::vector<unsigned char> result;
    for (unsigned value : values)
        result.push_back(static_cast<unsigned char>(value));
    return result;
}

std::vector<unsigned char> encode(const std::string& block, unsigned char protocol) {
    std::vector<unsigned char> out(frameformat::encodedSize(block.size()) + 1, 0xEE);
    size_t written = frameformat::encodeFrames(out.data(), reinterpret_cast<const unsigned char*>(block.data()),
                                               block.size(), protocol);
    REQUIRE(written == frameformat::encodedSize(block.size()));
    // Nothing written past the computed size.
    REQUIRE(out[written] == 0xEE);
    out.resize(written);
    return out;
}

}  // namespace

TEST_CASE("Frames are cut from the stream, 0xFF taking the protocol of the frame before") {
    FrameDecoder decoder;
    std::vector<unsigned char> stream = bytes({0x03, 0x01, 'a', 'b', 'c', 0x02, 0xFF, 'd', 'e'});
    decoder.feed(stream.data(), stream.size());
    CHECK(drain(decoder) == std::vector<Received>{{"abc", 1}, {"de", 1}});
    CHECK(decoder.pendingBytes() == 0);
}

TEST_CASE("A first frame marked 0xFF has protocol 255, and an empty frame has an empty payload") {
    FrameDecoder decoder;
    std::vector<unsigned char> stream = bytes({0x01, 0xFF, 'x', 0x00, 0x01, 0x00, 0xFF, 0x01, 0x03, 'y'});
    decoder.feed(stream.data(), stream.size());
    CHECK(drain(decoder) == std::vector<Received>{{"x", 255}, {"", 1}, {"", 1}, {"y", 3}});
}

TEST_CASE("Nothing is handed out before a frame is whole, wherever the stream is cut") {
    std::vector<unsigned char> stream = bytes({0x03, 0x01, 'a', 'b', 'c', 0x00, 0x03, 0x02, 0xFF, 'd', 'e'});
    const std::vector<Received> whole = {{"abc", 1}, {"", 3}, {"de", 3}};
    // Every single cut, then byte by byte.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameDecoder decoder;
        decoder.feed(stream.data(), cut);
        std::vector<Received> frames = drain(decoder);
        decoder.feed(stream.data() + cut, stream.size() - cut);
        std::vector<Received> rest = drain(decoder);
        frames.insert(frames.end(), rest.begin(), rest.end());
        CHECK(frames == whole);
    }
    FrameDecoder decoder;
    std::vector<Received> frames;
    for (size_t i = 0; i < stream.size(); ++i) {
        decoder.feed(&stream[i], 1);
        std::vector<Received> got = drain(decoder);
        // The header alone (after the length byte, or both bytes) gives nothing.
        if (i == 0 || i == 1 || i == 3)
            CHECK(got.empty());
        frames.insert(frames.end(), got.begin(), got.end());
    }
    CHECK(frames == whole);
}

TEST_CASE("A frame taken is never handed out again when more bytes come while it is handled") {
    FrameDecoder decoder;
    std::vector<unsigned char> first = bytes({0x01, 0x01, 'a', 0x01, 0x01, 'b'});
    decoder.feed(first.data(), first.size());
    Frame frame;
    REQUIRE(decoder.next(frame));
    CHECK(frame.payload[0] == 'a');
    // A nested loop reads the socket again in the middle of the handler.
    std::vector<unsigned char> more(3000, 0);
    for (size_t i = 0; i < more.size(); i += 3) {
        more[i] = 1;
        more[i + 1] = 1;
        more[i + 2] = 'c';
    }
    decoder.feed(more.data(), more.size());
    REQUIRE(decoder.next(frame));
    CHECK(frame.payload[0] == 'b');
    size_t rest = 0;
    while (decoder.next(frame)) {
        CHECK(frame.payload[0] == 'c');
        ++rest;
    }
    CHECK(rest == 1000);
}

TEST_CASE("Blocks go out as frames of at most 255 bytes with the real protocol byte") {
    struct Case {
        size_t length;
        std::vector<size_t> frames;
    };
    const Case cases[] = {
        {0, {}}, {1, {1}}, {255, {255}}, {256, {255, 1}}, {600, {255, 255, 90}}, {765, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.length);
        std::string block;
        for (size_t i = 0; i < c.length; ++i)
            block += char(i * 7);
        std::vector<unsigned char> wire = encode(block, 3);
        std::vector<size_t> lengths;
        size_t at = 0;
        while (at < wire.size()) {
            lengths.push_back(wire[at]);
            CHECK(wire[at + 1] == 3);
            at += 2 + wire[at];
        }
        CHECK(lengths == c.frames);
        FrameDecoder decoder;
        decoder.feed(wire.data(), wire.size());
        std::string joined;
        for (const Received& frame : drain(decoder))
            joined += frame.payload;
        CHECK(joined == block);
    }
}

TEST_CASE("Frames appended to a queue are the same bytes as frames written to a buffer") {
    std::string block(700, 'q');
    ByteQueue queue;
    queue.append("!", 1);
    frameformat::encodeFrames(queue, reinterpret_cast<const unsigned char*>(block.data()), block.size(), 1);
    std::vector<unsigned char> expected = encode(block, 1);
    REQUIRE(queue.size() == expected.size() + 1);
    CHECK(std::vector<unsigned char>(queue.front() + 1, queue.front() + queue.size()) == expected);
}
