// Descriptors over raw file handles, with the runtime's text mode: "\n" is
// written as "\r\n", and "\r\n" is read back as "\n" (a lone "\r" is kept).
// A file opened by its host path (fileHostPath) goes through the host's
// own calls, every other through the platform's raw ones.

#include "core/platform/platform.h"
#include "core/platform/rawfile.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {

struct OpenFile {
    raw::Handle handle;
    bool text;
    bool append;
    bool host;
    int lookahead;  // byte read ahead after a "\r", or -1
};

long readHandle(OpenFile* file, void* buffer, size_t count) {
    return file->host ? host::read(file->handle, buffer, count) : raw::read(file->handle, buffer, count);
}

long writeHandle(OpenFile* file, const void* bytes, size_t count) {
    return file->host ? host::write(file->handle, bytes, count) : raw::write(file->handle, bytes, count);
}

int64_t seekHandle(OpenFile* file, int64_t offset, int whence) {
    return file->host ? host::seek(file->handle, offset, whence) : raw::seek(file->handle, offset, whence);
}

std::mutex& tableLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::vector<OpenFile*>& table() {
    static std::vector<OpenFile*>* files = new std::vector<OpenFile*>;
    return *files;
}

OpenFile* lookUp(FileDescriptor fd) {
    std::lock_guard<std::mutex> guard(tableLock());
    if (fd < 0 || size_t(fd) >= table().size())
        return nullptr;
    return table()[size_t(fd)];
}

long readRaw(OpenFile* file, unsigned char* buffer, size_t count) {
    if (count == 0)
        return 0;
    size_t taken = 0;
    if (file->lookahead >= 0) {
        buffer[taken++] = (unsigned char)file->lookahead;
        file->lookahead = -1;
        if (taken == count)
            return long(taken);
    }
    long got = readHandle(file, buffer + taken, count - taken);
    if (got < 0)
        return taken ? long(taken) : -1;
    return long(taken + size_t(got));
}

}  // namespace

FileDescriptor fileOpen(const char* utf8Path, unsigned flags) {
    bool host = (flags & fileHostPath) != 0;
    raw::Handle handle = host ? host::open(utf8Path, flags) : raw::open(utf8Path, flags);
    if (handle == raw::invalidHandle)
        return invalidFile;
    OpenFile* file = new OpenFile{handle, (flags & fileBinary) == 0, (flags & fileAppend) != 0, host, -1};
    std::lock_guard<std::mutex> guard(tableLock());
    std::vector<OpenFile*>& files = table();
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i]) {
            files[i] = file;
            return FileDescriptor(i);
        }
    }
    files.push_back(file);
    return FileDescriptor(files.size() - 1);
}

long fileRead(FileDescriptor fd, void* buffer, size_t count) {
    OpenFile* file = lookUp(fd);
    if (!file)
        return -1;
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    if (!file->text)
        return readRaw(file, bytes, count);
    for (;;) {
        long got = readRaw(file, bytes, count);
        if (got <= 0)
            return got;
        size_t out = 0;
        for (long i = 0; i < got; ++i) {
            unsigned char byte = bytes[i];
            if (byte == '\r') {
                if (i + 1 < got) {
                    if (bytes[i + 1] == '\n')
                        continue;  // the "\n" follows and is kept
                } else {
                    // A "\r" at the end of the chunk: look at the next byte.
                    unsigned char next;
                    long more = readHandle(file, &next, 1);
                    if (more == 1) {
                        if (next == '\n') {
                            bytes[out++] = '\n';
                            continue;
                        }
                        file->lookahead = next;
                    }
                }
            }
            bytes[out++] = byte;
        }
        if (out > 0)
            return long(out);
        // Only possible when count was 1 and the byte was a "\r" before "\n".
    }
}

long fileWrite(FileDescriptor fd, const void* bytes, size_t count) {
    OpenFile* file = lookUp(fd);
    if (!file)
        return -1;
    if (file->append)
        seekHandle(file, 0, 2);
    const char* source = static_cast<const char*>(bytes);
    if (!file->text) {
        size_t done = 0;
        while (done < count) {
            long wrote = writeHandle(file, source + done, count - done);
            if (wrote <= 0)
                return done ? long(done) : -1;
            done += size_t(wrote);
        }
        return long(done);
    }
    // Text mode: translate through a small buffer; report the source bytes taken.
    char buffer[1024];
    size_t done = 0;
    while (done < count) {
        size_t used = 0, taken = 0;
        while (done + taken < count && used + 2 <= sizeof buffer) {
            char c = source[done + taken++];
            if (c == '\n')
                buffer[used++] = '\r';
            buffer[used++] = c;
        }
        size_t written = 0;
        while (written < used) {
            long wrote = writeHandle(file, buffer + written, used - written);
            if (wrote <= 0)
                return done ? long(done) : -1;
            written += size_t(wrote);
        }
        done += taken;
    }
    return long(done);
}

int64_t fileSeek(FileDescriptor fd, int64_t offset, int whence) {
    OpenFile* file = lookUp(fd);
    if (!file)
        return -1;
    if (whence == 1 && file->lookahead >= 0)
        offset -= 1;
    file->lookahead = -1;
    return seekHandle(file, offset, whence);
}

int fileFlush(FileDescriptor fd) {
    OpenFile* file = lookUp(fd);
    if (!file)
        return -1;
    return file->host ? host::flush(file->handle) : raw::flush(file->handle);
}

int fileClose(FileDescriptor fd) {
    OpenFile* file;
    {
        std::lock_guard<std::mutex> guard(tableLock());
        if (fd < 0 || size_t(fd) >= table().size() || !table()[size_t(fd)])
            return -1;
        file = table()[size_t(fd)];
        table()[size_t(fd)] = nullptr;
    }
    int result = file->host ? host::close(file->handle) : raw::close(file->handle);
    delete file;
    return result;
}

}  // namespace platform
