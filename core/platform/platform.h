#pragma once
// The thin seam between the pure layers and the operating system. Everything
// above it includes no Win32 header: the Winelib build implements it over
// Win32 (platform_win32.cpp), the native sanitizer and fuzzer build over POSIX
// (platform_posix.cpp).

#include <stddef.h>
#include <stdint.h>

namespace platform {

// Usable size of a block from malloc/realloc (0 for null). Strings and arrays
// take their capacity from it instead of storing one.
size_t heapBlockSize(const void* block);

// The reason of the last fatal stop, kept for post-mortem inspection.
extern const char* volatile fatalMessage;

// Records the reason and ends the process at once (no crash report). Tests
// may install a hook that sees the reason first; a hook that returns lets
// the caller go on, which only checked builds rely on to test misuse.
typedef void (*FatalHook)(const char* reason);
FatalHook setFatalHook(FatalHook hook);
[[noreturn]] void fatal(const char* reason);
// Calls the hook if one is set and returns true when it returned (tests);
// otherwise does not return.
bool fatalUnlessHooked(const char* reason);

// UTF-8 <-> UTF-16 (the code page conversions of the Win32 wide calls).
// Both return the number of units written (or needed, with a null output),
// 0 on failure with the platform error set.
int utf8ToUtf16(const char* text, int bytes, char16_t* output, int outputUnits);
int utf16ToUtf8(const char16_t* text, int units, char* output, int outputBytes);

// Last platform error and its text, shown as "%u:%s" by the callers.
unsigned lastError();
void setLastError(unsigned code);
// Writes the system's message for the code (without trailing line end) into
// the buffer, NUL-terminated; returns its length.
size_t errorText(unsigned code, char* buffer, size_t bufferSize);

// Console handles under the log streams.
typedef intptr_t ConsoleHandle;
enum StandardStream { standardOutput = 1, standardError = 2 };
ConsoleHandle consoleHandle(StandardStream which);
// One write call; returns the bytes written, or -1 on failure.
long consoleWrite(ConsoleHandle handle, const void* bytes, size_t count);

// File descriptors under the file streams, with the runtime's semantics:
// text mode turns "\n" into "\r\n" on write and "\r\n" into "\n" on read.
typedef intptr_t FileDescriptor;
const FileDescriptor invalidFile = -1;
enum FileOpenFlags {
    fileReadAccess = 0x1,
    fileWriteAccess = 0x2,
    fileCreate = 0x4,
    fileTruncate = 0x8,
    fileAppend = 0x10,
    fileBinary = 0x20,
    // The path is the host's own (a Unix path): the file is opened and
    // read and written by the C library, not through Wine's file layer
    // with its wineserver calls. Natively every path is the host's.
    fileHostPath = 0x40,
};
FileDescriptor fileOpen(const char* utf8Path, unsigned flags);
long fileRead(FileDescriptor fd, void* buffer, size_t count);        // bytes read, 0 at end, -1 on error
long fileWrite(FileDescriptor fd, const void* bytes, size_t count);  // bytes written, -1 on error
int64_t fileSeek(FileDescriptor fd, int64_t offset, int whence);  // new position or -1; whence 0 set, 1 current, 2 end
int fileClose(FileDescriptor fd);                                    // 0 or -1
// Writes what the system holds of the file to its disk (FlushFileBuffers,
// fsync): 0 or -1.
int fileFlush(FileDescriptor fd);
// Renames a file over another on the host (Unix paths in one folder: the
// target is replaced whole or not at all). False (last error set) on failure.
bool hostRename(const char* fromUnixPath, const char* toUnixPath);

// Makes an errno value of the C library's file calls the last error (under
// Wine the Win32 code of the same failure), for the callers that report
// the last error.
void setLastErrorFromErrno(int errnoValue);

// Counting semaphores under `Mutex` (a null handle is 0).
typedef intptr_t SemaphoreHandle;
SemaphoreHandle semaphoreCreate(long initial, long maximum);  // 0 on failure
enum WaitResult { waitTaken = 0, waitTimeout = 1, waitFailed = 2 };
const unsigned waitForever = 0xFFFFFFFFu;
WaitResult semaphoreWait(SemaphoreHandle handle, unsigned milliseconds);
bool semaphoreRelease(SemaphoreHandle handle);
void semaphoreClose(SemaphoreHandle handle);

}  // namespace platform
