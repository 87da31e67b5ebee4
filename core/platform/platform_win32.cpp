// The platform seam over Win32 (Winelib). The program runs on glibc, so the
// heap is glibc's; everything else goes through the Win32 calls.

#include <winsock2.h>
#include <windows.h>

#include "core/platform/platform.h"
#include "core/platform/rawfile.h"

#include <errno.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace platform {

size_t heapBlockSize(const void* block) {
    return block ? malloc_usable_size(const_cast<void*>(block)) : 0;
}

int utf8ToUtf16(const char* text, int bytes, char16_t* output, int outputUnits) {
    return MultiByteToWideChar(CP_UTF8, 0, text, bytes, reinterpret_cast<WCHAR*>(output), output ? outputUnits : 0);
}

int utf16ToUtf8(const char16_t* text, int units, char* output, int outputBytes) {
    return WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const WCHAR*>(text), units, output,
                               output ? outputBytes : 0, nullptr, nullptr);
}

unsigned lastError() {
    return unsigned(GetLastError());
}

void setLastError(unsigned code) {
    SetLastError(DWORD(code));
}

void setLastErrorFromErrno(int errnoValue) {
    DWORD code;
    switch (errnoValue) {
    case 0:
        code = ERROR_SUCCESS;
        break;
    case ENOENT:
        code = ERROR_FILE_NOT_FOUND;
        break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        code = ERROR_PATH_NOT_FOUND;
        break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        code = ERROR_ACCESS_DENIED;
        break;
    case EEXIST:
        code = ERROR_ALREADY_EXISTS;
        break;
    case ENOTEMPTY:
        code = ERROR_DIR_NOT_EMPTY;
        break;
    case ENOSPC:
        code = ERROR_DISK_FULL;
        break;
    case EMFILE:
    case ENFILE:
        code = ERROR_TOO_MANY_OPEN_FILES;
        break;
    case EBADF:
        code = ERROR_INVALID_HANDLE;
        break;
    case EINVAL:
        code = ERROR_INVALID_PARAMETER;
        break;
    case ENOMEM:
        code = ERROR_NOT_ENOUGH_MEMORY;
        break;
    default:
        code = ERROR_GEN_FAILURE;
        break;
    }
    SetLastError(code);
}

namespace {

// The Winsock codes a connection or a datagram can end with, for a system
// whose message table has no text for them (Wine's has few).
const struct {
    unsigned code;
    const char* text;
} socketErrorTexts[] = {
    {10004, "The call was interrupted."},
    {10013, "Access to the socket was refused."},
    {10024, "Too many sockets are open."},
    {10035, "The operation would block."},
    {10036, "An operation is already in progress."},
    {10037, "The operation is already under way."},
    {10038, "This is not a socket."},
    {10039, "A destination address is needed."},
    {10040, "The message is too long."},
    {10047, "The address family is not supported."},
    {10048, "The address is already in use."},
    {10049, "The address is not available on this host."},
    {10050, "The network is down."},
    {10051, "The network cannot be reached."},
    {10052, "The connection was reset by the network."},
    {10053, "The connection was aborted on this host."},
    {10054, "The connection was reset by the other side."},
    {10055, "No buffer space is available."},
    {10056, "The socket is already connected."},
    {10057, "The socket is not connected."},
    {10058, "The socket was shut down."},
    {10060, "The connection timed out."},
    {10061, "The connection was refused."},
    {10064, "The host is down."},
    {10065, "The host cannot be reached."},
    {10091, "The network subsystem is not ready."},
    {10101, "The connection is being shut down."},
    {11001, "The host is not known."},
    {11002, "The host is not known, for now: the name server did not answer."},
    {11003, "The name lookup failed for good."},
    {11004, "The name has no address."},
};

}  // namespace

size_t errorText(unsigned code, char* buffer, size_t bufferSize) {
    if (!bufferSize)
        return 0;
    buffer[0] = 0;
    WCHAR wide[512];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                  wide, sizeof wide / sizeof wide[0], nullptr);
    while (length > 0 && (wide[length - 1] == '\n' || wide[length - 1] == '\r' || wide[length - 1] == ' '))
        --length;
    if (length == 0) {
        for (const auto& known : socketErrorTexts) {
            if (known.code != code)
                continue;
            size_t bytes = strlen(known.text) < bufferSize - 1 ? strlen(known.text) : bufferSize - 1;
            memcpy(buffer, known.text, bytes);
            buffer[bytes] = 0;
            return bytes;
        }
        return 0;
    }
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, int(length), buffer, int(bufferSize - 1), nullptr, nullptr);
    if (bytes <= 0)
        bytes = 0;
    buffer[bytes] = 0;
    return size_t(bytes);
}

ConsoleHandle consoleHandle(StandardStream which) {
    return ConsoleHandle(GetStdHandle(which == standardError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE));
}

long consoleWrite(ConsoleHandle handle, const void* bytes, size_t count) {
    DWORD wrote = 0;
    if (!WriteFile(HANDLE(handle), bytes, DWORD(count), &wrote, nullptr))
        return -1;
    return long(wrote);
}

SemaphoreHandle semaphoreCreate(long initial, long maximum) {
    return SemaphoreHandle(CreateSemaphoreW(nullptr, initial, maximum, nullptr));
}

WaitResult semaphoreWait(SemaphoreHandle handle, unsigned milliseconds) {
    DWORD result = WaitForSingleObject(HANDLE(handle), milliseconds == waitForever ? INFINITE : milliseconds);
    if (result == WAIT_OBJECT_0)
        return waitTaken;
    if (result == WAIT_TIMEOUT)
        return waitTimeout;
    return waitFailed;
}

bool semaphoreRelease(SemaphoreHandle handle) {
    return ReleaseSemaphore(HANDLE(handle), 1, nullptr) != 0;
}

void semaphoreClose(SemaphoreHandle handle) {
    if (handle)
        CloseHandle(HANDLE(handle));
}

namespace raw {

Handle open(const char* utf8Path, unsigned flags) {
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8Path, -1, nullptr, 0);
    if (units <= 0)
        return invalidHandle;
    WCHAR* path = static_cast<WCHAR*>(malloc(size_t(units) * sizeof(WCHAR)));
    if (!path)
        return invalidHandle;
    MultiByteToWideChar(CP_UTF8, 0, utf8Path, -1, path, units);
    DWORD access = 0;
    if (flags & fileReadAccess)
        access |= GENERIC_READ;
    if (flags & fileWriteAccess)
        access |= GENERIC_WRITE;
    DWORD disposition;
    if (flags & fileCreate)
        disposition = (flags & fileTruncate) ? CREATE_ALWAYS : OPEN_ALWAYS;
    else
        disposition = (flags & fileTruncate) ? TRUNCATE_EXISTING : OPEN_EXISTING;
    HANDLE file = CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    free(path);
    return file == INVALID_HANDLE_VALUE ? invalidHandle : Handle(file);
}

long read(Handle handle, void* buffer, size_t count) {
    DWORD got = 0;
    if (count > 0x7FFFFFFF)
        count = 0x7FFFFFFF;
    if (!ReadFile(HANDLE(handle), buffer, DWORD(count), &got, nullptr))
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    return long(got);
}

long write(Handle handle, const void* bytes, size_t count) {
    DWORD wrote = 0;
    if (count > 0x7FFFFFFF)
        count = 0x7FFFFFFF;
    if (!WriteFile(HANDLE(handle), bytes, DWORD(count), &wrote, nullptr))
        return -1;
    return long(wrote);
}

int64_t seek(Handle handle, int64_t offset, int whence) {
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    DWORD method = whence == 1 ? FILE_CURRENT : whence == 2 ? FILE_END : FILE_BEGIN;
    if (!SetFilePointerEx(HANDLE(handle), distance, &position, method))
        return -1;
    return position.QuadPart;
}

int flush(Handle handle) {
    return FlushFileBuffers(HANDLE(handle)) ? 0 : -1;
}

int close(Handle handle) {
    return CloseHandle(HANDLE(handle)) ? 0 : -1;
}

}  // namespace raw
}  // namespace platform
