#include "net/messagesplitter.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

std::string framed(const Message& message) {
    string wire;
    REQUIRE(message.flatten(wire));
    std::string out;
    out += char(wire.size() >> 8);
    out += char(wire.size() & 0xFF);
    out.append(wire.c_str(), wire.size());
    return out;
}

Message numbered(uint32_t n) {
    Message message;
    message.setU32("n", n);
    message.setString("text", string(n % 40, 'x'));
    return message;
}

struct SplitOutcome {
    std::vector<uint32_t> parsed;
    std::vector<size_t> unparsable;
};

void drain(MessageSplitter& splitter, SplitOutcome& outcome) {
    for (;;) {
        Message message;
        size_t length = 0;
        MessageSplitter::Result result = splitter.next(message, length);
        if (result == MessageSplitter::incomplete)
            return;
        if (result == MessageSplitter::parsed)
            outcome.parsed.push_back(message.getU32("n", 0xFFFFFFFF));
        else
            outcome.unparsable.push_back(length);
    }
}

}  // namespace

TEST_CASE("Messages come out whole and in order, however the stream is cut") {
    std::string stream;
    for (uint32_t n = 1; n <= 3; ++n)
        stream += framed(numbered(n));
    SUBCASE("three in one piece") {
        MessageSplitter splitter;
        splitter.feed(stream.data(), stream.size());
        SplitOutcome outcome;
        drain(splitter, outcome);
        CHECK(outcome.parsed == std::vector<uint32_t>{1, 2, 3});
    }
    SUBCASE("byte by byte: each one when its last byte arrives") {
        MessageSplitter splitter;
        SplitOutcome outcome;
        size_t firstEnd = framed(numbered(1)).size();
        for (size_t i = 0; i < stream.size(); ++i) {
            splitter.feed(&stream[i], 1);
            drain(splitter, outcome);
            if (i + 1 < firstEnd)
                REQUIRE(outcome.parsed.empty());
            if (i + 1 == firstEnd)
                REQUIRE(outcome.parsed == std::vector<uint32_t>{1});
        }
        CHECK(outcome.parsed == std::vector<uint32_t>{1, 2, 3});
        CHECK(splitter.pendingBytes() == 0);
    }
}

TEST_CASE("A message that does not parse is skipped and the stream stays in step") {
    std::string stream;
    stream += std::string("\x00\x00", 2);                  // empty: a failure
    stream += framed(numbered(7));
    stream += std::string("\x00\x03\x05" "ab", 5);         // name runs past the value
    stream += framed(numbered(8));
    MessageSplitter splitter;
    splitter.feed(stream.data(), stream.size());
    SplitOutcome outcome;
    drain(splitter, outcome);
    CHECK(outcome.parsed == std::vector<uint32_t>{7, 8});
    CHECK(outcome.unparsable == std::vector<size_t>{0, 3});
}

TEST_CASE("The largest message, 65,535 bytes of wire form, passes") {
    Message big;
    big.setU32("n", 5);
    // 1 + 1 + 2 + 4 bytes for "n", 1 + 3 + 2 + the value for "pad".
    big.setString("pad", string(65535 - 8 - 6, 'p'));
    REQUIRE(big.wireSize() == 65535);
    std::string stream = framed(big);
    MessageSplitter splitter;
    splitter.feed(stream.data(), stream.size() - 1);
    SplitOutcome outcome;
    drain(splitter, outcome);
    CHECK(outcome.parsed.empty());
    splitter.feed(&stream.back(), 1);
    drain(splitter, outcome);
    CHECK(outcome.parsed == std::vector<uint32_t>{5});
}
