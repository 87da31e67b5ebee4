// The platform seam over POSIX, for the native sanitizer and fuzzer build.

#include "core/platform/platform.h"
#include "core/platform/rawfile.h"
#include "core/platform/utf.h"

#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <semaphore.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {

size_t heapBlockSize(const void* block) {
    return block ? malloc_usable_size(const_cast<void*>(block)) : 0;
}

int utf8ToUtf16(const char* text, int bytes, char16_t* output, int outputUnits) {
    int units = utf::utf8ToUtf16(text, bytes, output, outputUnits);
    if (units == 0 && bytes != 0)
        errno = output ? ENOSPC : EINVAL;
    return units;
}

int utf16ToUtf8(const char16_t* text, int units, char* output, int outputBytes) {
    int bytes = utf::utf16ToUtf8(text, units, output, outputBytes);
    if (bytes == 0 && units != 0)
        errno = output ? ENOSPC : EINVAL;
    return bytes;
}

unsigned lastError() {
    return unsigned(errno);
}

void setLastError(unsigned code) {
    errno = int(code);
}

void setLastErrorFromErrno(int errnoValue) {
    errno = errnoValue;
}

size_t errorText(unsigned code, char* buffer, size_t bufferSize) {
    if (!bufferSize)
        return 0;
    const char* text = strerror(int(code));
    snprintf(buffer, bufferSize, "%s", text ? text : "");
    return strlen(buffer);
}

ConsoleHandle consoleHandle(StandardStream which) {
    return which == standardError ? 2 : 1;
}

long consoleWrite(ConsoleHandle handle, const void* bytes, size_t count) {
    ssize_t wrote;
    do
        wrote = ::write(int(handle), bytes, count);
    while (wrote < 0 && errno == EINTR);
    return long(wrote);
}

// The maximum count is kept beside the semaphore, since releasing past it
// fails on Win32 and code relies on that (an unlock without a lock).
struct Semaphore {
    sem_t semaphore;
    long maximum;
};

SemaphoreHandle semaphoreCreate(long initial, long maximum) {
    if (initial < 0 || maximum <= 0 || initial > maximum) {
        errno = EINVAL;
        return 0;
    }
    Semaphore* semaphore = static_cast<Semaphore*>(malloc(sizeof(Semaphore)));
    if (!semaphore || sem_init(&semaphore->semaphore, 0, unsigned(initial)) != 0) {
        free(semaphore);
        return 0;
    }
    semaphore->maximum = maximum;
    return SemaphoreHandle(semaphore);
}

WaitResult semaphoreWait(SemaphoreHandle handle, unsigned milliseconds) {
    sem_t* semaphore = handle ? &reinterpret_cast<Semaphore*>(handle)->semaphore : nullptr;
    if (!semaphore) {
        errno = EINVAL;
        return waitFailed;
    }
    int result;
    if (milliseconds == waitForever) {
        do
            result = sem_wait(semaphore);
        while (result != 0 && errno == EINTR);
    } else if (milliseconds == 0) {
        result = sem_trywait(semaphore);
        if (result != 0 && errno == EAGAIN)
            return waitTimeout;
    } else {
        timespec due;
        clock_gettime(CLOCK_REALTIME, &due);
        due.tv_sec += milliseconds / 1000;
        due.tv_nsec += long(milliseconds % 1000) * 1000000L;
        if (due.tv_nsec >= 1000000000L) {
            due.tv_sec += 1;
            due.tv_nsec -= 1000000000L;
        }
        do
            result = sem_timedwait(semaphore, &due);
        while (result != 0 && errno == EINTR);
        if (result != 0 && errno == ETIMEDOUT)
            return waitTimeout;
    }
    return result == 0 ? waitTaken : waitFailed;
}

bool semaphoreRelease(SemaphoreHandle handle) {
    Semaphore* semaphore = reinterpret_cast<Semaphore*>(handle);
    if (!semaphore) {
        errno = EINVAL;
        return false;
    }
    // Not atomic with the post, as on Win32 the count check is: good enough
    // for the one-unit locks built on it.
    int value = 0;
    if (sem_getvalue(&semaphore->semaphore, &value) == 0 && value >= semaphore->maximum) {
        errno = EOVERFLOW;
        return false;
    }
    return sem_post(&semaphore->semaphore) == 0;
}

void semaphoreClose(SemaphoreHandle handle) {
    Semaphore* semaphore = reinterpret_cast<Semaphore*>(handle);
    if (semaphore) {
        sem_destroy(&semaphore->semaphore);
        free(semaphore);
    }
}

namespace raw {

// Natively every path is the host's.
Handle open(const char* utf8Path, unsigned flags) {
    return host::open(utf8Path, flags);
}

long read(Handle handle, void* buffer, size_t count) {
    return host::read(handle, buffer, count);
}

long write(Handle handle, const void* bytes, size_t count) {
    return host::write(handle, bytes, count);
}

int64_t seek(Handle handle, int64_t offset, int whence) {
    return host::seek(handle, offset, whence);
}

int flush(Handle handle) {
    return host::flush(handle);
}

int close(Handle handle) {
    return host::close(handle);
}

}  // namespace raw
}  // namespace platform
