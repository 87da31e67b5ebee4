#include "net/bytequeue.h"

#include <doctest/doctest.h>

#include <string>

namespace {

std::string held(const ByteQueue& queue) {
    return std::string(reinterpret_cast<const char*>(queue.front()), queue.size());
}

}  // namespace

TEST_CASE("A byte queue hands out its bytes in order across taking, growing and compacting") {
    ByteQueue queue;
    CHECK(queue.empty());
    std::string expected;
    unsigned next = 0;
    // Appends and takes of uneven sizes, so that growth happens with taken
    // bytes at the front and without.
    for (int round = 0; round < 200; ++round) {
        std::string piece;
        for (int i = 0; i < round % 37 + 1; ++i)
            piece += char('a' + next++ % 26);
        queue.append(piece.data(), piece.size());
        expected += piece;
        size_t taking = size_t(round % 5 == 0 ? 0 : round % 29);
        if (taking > expected.size())
            taking = expected.size();
        queue.take(taking);
        expected.erase(0, taking);
        REQUIRE(held(queue) == expected);
        if (round % 50 == 0) {
            queue.compact();
            REQUIRE(held(queue) == expected);
        }
    }
    queue.take(expected.size() + 100);
    CHECK(queue.empty());
    queue.append("xyz", 3);
    CHECK(held(queue) == "xyz");
}

TEST_CASE("Appending bytes that lie in the queue's own block copies them safely") {
    ByteQueue queue;
    queue.append("abcdef", 6);
    queue.take(2);
    // Forces growth while the source is inside the block.
    for (int i = 0; i < 6; ++i)
        queue.append(queue.front(), queue.size());
    CHECK(queue.size() == 4u * 64u);
    CHECK(held(queue).substr(0, 8) == "cdefcdef");
}
