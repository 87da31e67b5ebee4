// Backtraces: the text drops the capturing helpers' own frames, and a real
// capture starts in the caller.

#include "base/backtrace.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <stdint.h>
#include <stdlib.h>

#include <string>

namespace {

size_t addressCount(const std::string& trace) {
    if (trace == "backtrace:[]")
        return 0;
    size_t count = 1;
    for (size_t at = trace.find(", "); at != std::string::npos; at = trace.find(", ", at + 1))
        ++count;
    return count;
}

// Keeps a chain of real frames on the stack.
__attribute__((noinline)) string traceAtDepth(int depth, size_t frames) {
    if (depth > 0) {
        string result = traceAtDepth(depth - 1, frames);
        __asm__ volatile("");
        return result;
    }
    return getBacktraceText(frames);
}

__attribute__((noinline)) string traceHere() {
    string result = getBacktraceText(1);
    __asm__ volatile("");
    return result;
}

}  // namespace

TEST_CASE("the first two captured frames are dropped") {
    const void* frames[10];
    for (size_t i = 0; i < 10; ++i)
        frames[i] = reinterpret_cast<const void*>(uintptr_t(0x1000 + 0x10 * i));
    CHECK(text(formatBacktrace(frames, 10)) ==
          "backtrace:[0x1020, 0x1030, 0x1040, 0x1050, 0x1060, 0x1070, 0x1080, 0x1090]");
    CHECK(text(formatBacktrace(frames, 3)) == "backtrace:[0x1020]");
    CHECK(text(formatBacktrace(frames, 2)) == "backtrace:[]");
    CHECK(text(formatBacktrace(frames, 1)) == "backtrace:[]");
    CHECK(text(formatBacktrace(frames, 0)) == "backtrace:[]");
}

TEST_CASE("a backtrace has at most the frames asked for and starts in the caller") {
    vector<void*> captured = captureBacktrace(4);
    CHECK(captured.size() <= 4);
    if (captured.empty()) {
        MESSAGE("the platform cannot capture the stack here");
        CHECK(text(getBacktraceText(4)) == "backtrace:[]");
        return;
    }
    CHECK(captured.size() == 4);

    std::string trace = text(traceAtDepth(12, 5));
    CHECK(trace.rfind("backtrace:[0x", 0) == 0);
    CHECK(trace.back() == ']');
    CHECK(addressCount(trace) == 5);

    // The one frame asked for lies inside the function that asked.
    std::string here = text(traceHere());
    REQUIRE(addressCount(here) == 1);
    uintptr_t address = uintptr_t(strtoull(here.c_str() + 11, nullptr, 16));
    uintptr_t function = uintptr_t(&traceHere);
    CHECK(address > function);
    CHECK(address - function < 4096);
}
