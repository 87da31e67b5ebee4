// Stack capture with the unwinder of the C++ runtime (glibc's backtrace()
// is wrapped by the sanitizers, which add frames of their own).

#include "core/platform/stackcapture.h"

#include <stdint.h>
#include <unwind.h>

namespace platform {

namespace {

struct Walk {
    void** frames;
    size_t count;
    size_t written;
    bool skippedOwn;
};

_Unwind_Reason_Code visitFrame(_Unwind_Context* context, void* data) {
    Walk& walk = *static_cast<Walk*>(data);
    // The first frame is captureStack itself.
    if (!walk.skippedOwn) {
        walk.skippedOwn = true;
        return _URC_NO_REASON;
    }
    uintptr_t address = _Unwind_GetIP(context);
    if (address == 0 || walk.written == walk.count)
        return _URC_END_OF_STACK;
    walk.frames[walk.written++] = reinterpret_cast<void*>(address);
    return _URC_NO_REASON;
}

}  // namespace

__attribute__((noinline)) size_t captureStack(void** frames, size_t count) {
    if (count == 0)
        return 0;
    Walk walk{frames, count, 0, false};
    _Unwind_Backtrace(&visitFrame, &walk);
    // Keeps the walk from becoming a tail call that would drop this frame.
    __asm__ volatile("");
    return walk.written;
}

}  // namespace platform
