#pragma once
// Stream buffers over platform file descriptors. Neither closes its
// descriptor: the file streams own it.

#include "core/streambuf.h"

#include "core/platform/platform.h"

// Reads in blocks of 240 bytes and keeps the byte before the block, so that
// the last byte taken can always be put back. Reads of 128 bytes or more go
// straight into the caller's memory.
class fd_inbuf : public streambuf {
public:
    explicit fd_inbuf(platform::FileDescriptor descriptor);
    ~fd_inbuf() override;

    platform::FileDescriptor descriptor() const { return fd; }
    // Starts over on another descriptor (invalidFile after a close),
    // forgetting any buffered bytes.
    void attach(platform::FileDescriptor descriptor);

    int64_t seekoff(int64_t offset, int direction) override;
    int64_t seekpos(int64_t position) override;
    size_t xsgetn(char* bytes, size_t count) override;
    int underflow() override;

private:
    static const size_t blockSize = 240;
    static const size_t directReadSize = 128;

    void emptyGetArea(bool keepPutBack);

    char area[1 + blockSize];  // the put-back byte, then the block
    platform::FileDescriptor fd;
};

// Collects 255 bytes before writing; the 256th byte that finds the area
// full is written with it. Writes of 128 bytes or more go straight to the
// descriptor after the collected bytes.
class fd_outbuf : public streambuf {
public:
    explicit fd_outbuf(platform::FileDescriptor descriptor);
    ~fd_outbuf() override;

    platform::FileDescriptor descriptor() const { return fd; }
    // Starts over on another descriptor (invalidFile after a close),
    // dropping unwritten bytes.
    void attach(platform::FileDescriptor descriptor);

    int64_t seekoff(int64_t offset, int direction) override;
    int64_t seekpos(int64_t position) override;
    int sync() override;
    size_t xsputn(const char* bytes, size_t count) override;
    int overflow(int byte) override;

private:
    static const size_t areaSize = 256;
    static const size_t directWriteSize = 128;

    bool writeArea();

    char area[areaSize];
    platform::FileDescriptor fd;
};
