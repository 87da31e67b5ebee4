// The chunked gzip inflater of downloads over arbitrary bytes cut into
// arbitrary chunks: it never reads past a chunk, once it has failed stays
// failed, and when it says a file is whole, zlib's own gzip reader agrees
// on every byte.

#include "common/gzipchunkinflater.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include <string>

namespace {

// zlib's reading of the first gzip member; false when zlib refuses it.
bool zlibInflate(const uint8_t* data, size_t size, std::string& out) {
    z_stream stream;
    memset(&stream, 0, sizeof stream);
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        abort();
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    unsigned char buffer[8192];
    int result;
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(reinterpret_cast<char*>(buffer), sizeof buffer - stream.avail_out);
    } while (result == Z_OK);
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the chunk size, so that headers and trailers
    // fall across chunk ends.
    size_t step = 1 + data[0] % 64;
    ++data;
    --size;
    GzipChunkInflater inflater;
    std::string received;
    bool failed = false;
    GzipChunkInflater::Sink sink = [&](const char* bytes, size_t count) {
        received.append(bytes, count);
        return true;
    };
    for (size_t at = 0; at < size; at += step) {
        size_t count = size - at < step ? size - at : step;
        // A copy of exactly the chunk, so that ASan sees any read past it.
        uint8_t* chunk = static_cast<uint8_t*>(malloc(count));
        memcpy(chunk, data + at, count);
        bool accepted = inflater.feed(chunk, count, sink);
        free(chunk);
        if (failed && accepted)
            abort();
        if (!accepted)
            failed = true;
    }
    if (inflater.inflated() != received.size())
        abort();
    if (inflater.finished()) {
        if (failed || inflater.fault() != GzipChunkInflater::noFault)
            abort();
        std::string expected;
        if (!zlibInflate(data, size, expected) || expected != received)
            abort();
    }
    return 0;
}
