#pragma once
// Inflates a gzip file that arrives in chunks (a compressed download of
// the file store) and checks it whole: the member header must lie within
// the first chunk, the deflate data must be sound, and the trailer's CRC-32
// and length must match what was inflated. Until the trailer has been
// checked the file is not complete, so data that stops early is a fault,
// not a short but good file. Bytes after the trailer are ignored.

#include "base/function.h"

#include <stddef.h>
#include <stdint.h>

struct z_stream_s;

class GzipChunkInflater {
public:
    // Takes the inflated bytes; false stops the inflation as a write fault.
    typedef function<bool(const char*, size_t)> Sink;

    enum Fault {
        noFault,
        badHeader,      // no gzip magic, unknown method or flags, header cut by the chunk
        corruptData,    // zlib refused the deflate data
        badChecksum,    // the trailer's CRC-32 differs
        badLength,      // the trailer's length differs
        writeFailed,    // the sink refused
        outOfMemory,
    };

    enum : size_t { outputSize = 8192 };

    GzipChunkInflater();
    ~GzipChunkInflater();
    GzipChunkInflater(const GzipChunkInflater&) = delete;
    GzipChunkInflater& operator=(const GzipChunkInflater&) = delete;

    // Feeds the next chunk; false once a fault has happened (later calls
    // do nothing and answer false).
    bool feed(const void* data, size_t size, const Sink& sink);

    // The trailer has been read and matched.
    bool finished() const { return state == stateDone; }
    Fault fault() const { return failure; }
    uint64_t inflated() const { return produced; }

private:
    enum State { stateHeader, stateInflating, stateTrailer, stateDone, stateFailed };

    // Parses the header at the start of the chunk; answers its length, or
    // 0 when the chunk holds no whole, valid header.
    size_t parseHeader(const unsigned char* bytes, size_t size);
    bool inflateSome(const unsigned char* bytes, size_t size, size_t& used, const Sink& sink);
    bool takeTrailer(const unsigned char* bytes, size_t size);
    bool fail(Fault fault);

    z_stream_s* zlib;
    State state;
    Fault failure;
    unsigned long crc;
    uint64_t produced;
    unsigned char trailer[8];
    size_t trailerBytes;
};
