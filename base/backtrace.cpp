#include "base/backtrace.h"

#include "core/platform/stackcapture.h"

#include <stdio.h>

__attribute__((noinline)) vector<void*> captureBacktrace(size_t count) {
    vector<void*> frames(count);
    size_t captured = platform::captureStack(frames.data(), count);
    frames.resize(captured);
    return frames;
}

__attribute__((noinline)) string getBacktraceText(size_t count) {
    // Frame 0 lies in captureBacktrace, frame 1 here.
    vector<void*> frames = captureBacktrace(count + 2);
    string text = formatBacktrace(frames.data(), frames.size());
    // Keeps this call from becoming a tail call that would drop our frame.
    __asm__ volatile("");
    return text;
}

string formatBacktrace(const void* const* frames, size_t count) {
    string text("backtrace:[");
    for (size_t index = 2; index < count; ++index) {
        char address[24];
        int length = snprintf(address, sizeof address, "%s0x%llx", index > 2 ? ", " : "",
                              (unsigned long long)(uintptr_t)frames[index]);
        text.append(address, size_t(length));
    }
    text += "]";
    return text;
}
