// The backtrace of a crash from a raw stack: the frame chain, its bounds and
// its guard against chains that do not move up, and the scan used when the
// frame pointer leads nowhere. The stacks are arrays laid out by hand.

#include "base/stackwalk.h"

#include <doctest/doctest.h>

#include <stdint.h>

#include <vector>

namespace {

const uintptr_t inProgram = 0x400100;
const uintptr_t inProgram2 = 0x400200;
const uintptr_t inLibrary = 0x7000100;
const uintptr_t nowhere = 0x123;

vector<ModuleRange> modules() {
    vector<ModuleRange> list;
    ModuleRange program = {string("vesk.exe"), 0x400000, 0x4fffff};
    ModuleRange library = {string("user32"), 0x7000000, 0x70fffff};
    list.push_back(program);
    list.push_back(library);
    return list;
}

// A fake stack: word i lives at base + i words.
struct Stack {
    uintptr_t words[64] = {};
    uintptr_t address(size_t index) const { return reinterpret_cast<uintptr_t>(&words[index]); }
    // The frame at `index` links to the frame at `next` and returns to `to`.
    void frame(size_t index, size_t next, uintptr_t to) {
        words[index] = address(next);
        words[index + 1] = to;
    }
    uintptr_t lowest() const { return address(0) - 1; }
    uintptr_t top() const { return address(64); }
};

std::vector<uintptr_t> plain(const vector<uintptr_t>& addresses) {
    return std::vector<uintptr_t>(addresses.begin(), addresses.end());
}

}  // namespace

TEST_CASE("The frame walk follows the chain and keeps return addresses inside modules") {
    Stack s;
    s.frame(4, 10, inProgram);
    s.frame(10, 20, nowhere);  // not in a module: skipped, the walk goes on
    s.frame(20, 30, inLibrary);
    s.frame(30, 62, inProgram2);
    s.frame(62, 63, inProgram);  // its return address would lie past the top
    vector<uintptr_t> addresses;
    walkFrames(s.address(4), s.lowest(), s.top(), modules(), addresses);
    CHECK(plain(addresses) == std::vector<uintptr_t>{inProgram, inLibrary, inProgram2, inProgram});
}

TEST_CASE("The frame walk stops at a chain that does not move up, and outside its bounds") {
    Stack s;
    s.frame(10, 20, inProgram);
    s.frame(20, 10, inLibrary);  // back down: a loop
    vector<uintptr_t> looped;
    walkFrames(s.address(10), s.lowest(), s.top(), modules(), looped);
    CHECK(plain(looped) == std::vector<uintptr_t>{inProgram, inLibrary});

    s.frame(30, 30, inProgram2);  // to itself
    vector<uintptr_t> itself;
    walkFrames(s.address(30), s.lowest(), s.top(), modules(), itself);
    CHECK(plain(itself) == std::vector<uintptr_t>{inProgram2});

    vector<uintptr_t> none;
    walkFrames(0, s.lowest(), s.top(), modules(), none);
    walkFrames(s.top(), s.lowest(), s.top(), modules(), none);
    // At or below the walker's own frame.
    walkFrames(s.address(10), s.address(10), s.top(), modules(), none);
    // Misaligned.
    walkFrames(s.address(10) + 1, s.lowest(), s.top(), modules(), none);
    CHECK(none.empty());
}

TEST_CASE("A backtrace from a good frame pointer is reliable") {
    Stack s;
    s.words[2] = inLibrary;  // on the stack, but the chain does not pass it
    s.frame(8, 16, inProgram);
    s.frame(16, 40, inProgram2);
    vector<uintptr_t> addresses;
    CHECK_FALSE(collectBacktrace(s.address(8), s.address(0), s.lowest(), s.top(), modules(), addresses));
    CHECK(plain(addresses) == std::vector<uintptr_t>{inProgram, inProgram2});
}

TEST_CASE("Without a usable frame pointer the stack is scanned") {
    SUBCASE("single words until a chain of two") {
        Stack s;
        s.words[1] = inLibrary;
        s.words[3] = nowhere;
        s.words[5] = inProgram2;
        // A chain from word 10: two return addresses, taken whole.
        s.frame(10, 20, inProgram);
        s.frame(20, 50, inLibrary);
        s.words[55] = inProgram2;  // after the chain: never reached
        vector<uintptr_t> addresses;
        CHECK(collectBacktrace(0x10, s.address(0), s.lowest(), s.top(), modules(), addresses));
        // Word 4 starts a one-step walk (word 5 is its return address): too
        // short, so the words themselves count.
        CHECK(plain(addresses) == std::vector<uintptr_t>{inLibrary, inProgram2, inProgram, inLibrary});
    }
    SUBCASE("no chain at all") {
        Stack s;
        s.words[7] = inProgram;
        s.words[63] = inLibrary;
        vector<uintptr_t> addresses;
        CHECK(collectBacktrace(s.address(40) + 3, s.address(0) + 1, s.lowest(), s.top(), modules(), addresses));
        CHECK(plain(addresses) == std::vector<uintptr_t>{inProgram, inLibrary});
    }
}
