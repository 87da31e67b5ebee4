// The host's own file calls, by the C library, in both builds (under Wine
// for files whose Unix path is known: no wineserver call per read or
// write).

#include "core/platform/platform.h"
#include "core/platform/rawfile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace platform {
namespace host {

raw::Handle open(const char* unixPath, unsigned flags) {
    int mode = (flags & fileReadAccess) && (flags & fileWriteAccess) ? O_RDWR
               : (flags & fileWriteAccess)                            ? O_WRONLY
                                                                      : O_RDONLY;
    if (flags & fileCreate)
        mode |= O_CREAT;
    if (flags & fileTruncate)
        mode |= O_TRUNC;
    if (flags & fileAppend)
        mode |= O_APPEND;
    int fd;
    do
        fd = ::open(unixPath, mode | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        setLastErrorFromErrno(errno);
        return raw::invalidHandle;
    }
    return raw::Handle(fd);
}

long read(raw::Handle handle, void* buffer, size_t count) {
    ssize_t got;
    do
        got = ::read(int(handle), buffer, count);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        setLastErrorFromErrno(errno);
    return long(got);
}

long write(raw::Handle handle, const void* bytes, size_t count) {
    ssize_t wrote;
    do
        wrote = ::write(int(handle), bytes, count);
    while (wrote < 0 && errno == EINTR);
    if (wrote < 0)
        setLastErrorFromErrno(errno);
    return long(wrote);
}

int64_t seek(raw::Handle handle, int64_t offset, int whence) {
    off_t position = ::lseek(int(handle), off_t(offset), whence);
    if (position < 0)
        setLastErrorFromErrno(errno);
    return int64_t(position);
}

int flush(raw::Handle handle) {
    if (::fsync(int(handle)) == 0)
        return 0;
    setLastErrorFromErrno(errno);
    return -1;
}

int close(raw::Handle handle) {
    if (::close(int(handle)) == 0)
        return 0;
    setLastErrorFromErrno(errno);
    return -1;
}

}  // namespace host

bool hostRename(const char* fromUnixPath, const char* toUnixPath) {
    if (::rename(fromUnixPath, toUnixPath) == 0)
        return true;
    setLastErrorFromErrno(errno);
    return false;
}

}  // namespace platform
