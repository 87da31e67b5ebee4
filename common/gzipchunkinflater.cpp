#include "common/gzipchunkinflater.h"

#include "common/gzipformat.h"

#include <zlib.h>

#include <new>

namespace {

// The end of a zero-terminated text from `at`, past its zero; 0 when the
// chunk ends first.
size_t skipText(const unsigned char* bytes, size_t size, size_t at) {
    while (at < size)
        if (bytes[at++] == 0)
            return at;
    return 0;
}

}  // namespace

GzipChunkInflater::GzipChunkInflater()
    : zlib(nullptr), state(stateHeader), failure(noFault), crc(crc32(0, nullptr, 0)), produced(0), trailerBytes(0) {}

GzipChunkInflater::~GzipChunkInflater() {
    if (zlib) {
        inflateEnd(zlib);
        delete zlib;
    }
}

bool GzipChunkInflater::fail(Fault fault) {
    state = stateFailed;
    failure = fault;
    return false;
}

size_t GzipChunkInflater::parseHeader(const unsigned char* bytes, size_t size) {
    if (size < 10 || bytes[0] != 0x1F || bytes[1] != 0x8B || bytes[2] != Z_DEFLATED || (bytes[3] & gzipFlagsReserved))
        return 0;
    unsigned flags = bytes[3];
    size_t at = 10;
    if (flags & gzipFlagExtra) {
        if (size - at < 2)
            return 0;
        size_t length = size_t(bytes[at]) | size_t(bytes[at + 1]) << 8;
        at += 2;
        if (size - at < length)
            return 0;
        at += length;
    }
    if ((flags & gzipFlagName) && !(at = skipText(bytes, size, at)))
        return 0;
    if ((flags & gzipFlagComment) && !(at = skipText(bytes, size, at)))
        return 0;
    if (flags & gzipFlagHeaderCrc) {
        if (size - at < 2)
            return 0;
        uint32_t expected = uint32_t(crc32(0, bytes, uInt(at))) & 0xFFFF;
        if ((uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8) != expected)
            return 0;
        at += 2;
    }
    return at;
}

bool GzipChunkInflater::feed(const void* data, size_t size, const Sink& sink) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    size_t at = 0;
    if (state == stateFailed)
        return false;
    if (state == stateHeader) {
        at = parseHeader(bytes, size);
        if (!at)
            return fail(badHeader);
        zlib = new (std::nothrow) z_stream_s();
        if (!zlib || inflateInit2(zlib, -15) != Z_OK) {
            delete zlib;
            zlib = nullptr;
            return fail(outOfMemory);
        }
        state = stateInflating;
    }
    if (state == stateInflating) {
        size_t used = 0;
        if (!inflateSome(bytes + at, size - at, used, sink))
            return false;
        at += used;
    }
    if (state == stateTrailer)
        return takeTrailer(bytes + at, size - at);
    return true;
}

bool GzipChunkInflater::inflateSome(const unsigned char* bytes, size_t size, size_t& used, const Sink& sink) {
    char output[outputSize];
    zlib->next_in = const_cast<unsigned char*>(bytes);
    zlib->avail_in = uInt(size);
    for (;;) {
        zlib->next_out = reinterpret_cast<unsigned char*>(output);
        zlib->avail_out = uInt(sizeof output);
        int result = inflate(zlib, Z_NO_FLUSH);
        size_t made = sizeof output - zlib->avail_out;
        if (made) {
            crc = crc32(crc, reinterpret_cast<unsigned char*>(output), uInt(made));
            produced += made;
            if (!sink(output, made))
                return fail(writeFailed);
        }
        if (result == Z_STREAM_END) {
            state = stateTrailer;
            break;
        }
        if (result == Z_BUF_ERROR && zlib->avail_in == 0)
            break;  // wants the next chunk
        if (result != Z_OK)
            return fail(result == Z_MEM_ERROR ? outOfMemory : corruptData);
        if (zlib->avail_in == 0 && zlib->avail_out != 0)
            break;
    }
    used = size - zlib->avail_in;
    return true;
}

bool GzipChunkInflater::takeTrailer(const unsigned char* bytes, size_t size) {
    while (trailerBytes < sizeof trailer && size) {
        trailer[trailerBytes++] = *bytes++;
        --size;
    }
    if (trailerBytes < sizeof trailer)
        return true;
    if (gzipLittleEndian32(trailer) != uint32_t(crc))
        return fail(badChecksum);
    if (gzipLittleEndian32(trailer + 4) != uint32_t(produced))
        return fail(badLength);
    state = stateDone;
    return true;
}
