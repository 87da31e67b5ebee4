// Stack capture over RtlCaptureStackBackTrace, looked up at run time in
// kernel32.dll since older systems lack it.

#include <winsock2.h>
#include <windows.h>

#include "core/platform/stackcapture.h"

namespace platform {

namespace {

typedef USHORT(WINAPI* CaptureFunction)(ULONG skip, ULONG count, PVOID* frames, PULONG hash);

CaptureFunction captureFunction() {
    static bool looked = false;
    static CaptureFunction function = nullptr;
    if (!looked) {
        looked = true;
        HMODULE kernel = GetModuleHandleA("kernel32.dll");
        if (kernel)
            function = reinterpret_cast<CaptureFunction>(
                reinterpret_cast<void*>(GetProcAddress(kernel, "RtlCaptureStackBackTrace")));
    }
    return function;
}

}  // namespace

__attribute__((noinline)) size_t captureStack(void** frames, size_t count) {
    CaptureFunction capture = captureFunction();
    if (!capture || count == 0)
        return 0;
    size_t written = 0;
    // The count is a USHORT per call (and under 63 on older systems): take
    // the stack in slices, skipping this function's own frame.
    while (written < count) {
        ULONG slice = ULONG(count - written < 62 ? count - written : 62);
        USHORT got = capture(ULONG(1 + written), slice, frames + written, nullptr);
        written += got;
        if (got < slice)
            break;
    }
    return written;
}

}  // namespace platform
