#include "client/framework/pngencoder.h"

#include <string.h>
#include <zlib.h>

namespace {

// Rows of more bytes than this are refused (PNG allows 2^31 - 1 pixels a
// side; the pictures the program makes are far smaller).
const size_t maxRowBytes = size_t(1) << 28;
// The compressed data goes out in IDAT chunks of at most this many bytes.
const size_t chunkBytes = 1 << 16;

void putU32(vector<unsigned char>& out, uint32_t value) {
    unsigned char bytes[4] = {(unsigned char)(value >> 24), (unsigned char)(value >> 16), (unsigned char)(value >> 8),
                              (unsigned char)value};
    out.insert(out.end(), bytes, bytes + 4);
}

// A chunk: length, type, data, and the CRC of type and data.
void putChunk(vector<unsigned char>& out, const char* type, const unsigned char* data, size_t length) {
    putU32(out, uint32_t(length));
    size_t typeAt = out.size();
    out.insert(out.end(), reinterpret_cast<const unsigned char*>(type),
               reinterpret_cast<const unsigned char*>(type) + 4);
    if (length)
        out.insert(out.end(), data, data + length);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeAt, uInt(4 + length));
    putU32(out, uint32_t(crc));
}

// One row as RGB bytes.
void rowToRgb(const unsigned char* from, int width, bool alpha, unsigned char* to) {
    if (alpha) {
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            unsigned white = 255u - from[3];
            to[0] = (unsigned char)(from[2] + white);
            to[1] = (unsigned char)(from[1] + white);
            to[2] = (unsigned char)(from[0] + white);
        }
    } else {
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}

// Deflates into IDAT chunks as the output fills.
class IdatWriter {
public:
    explicit IdatWriter(vector<unsigned char>& out) : out(out), ready(false), buffer(chunkBytes) {
        memset(&stream, 0, sizeof stream);
        ready = deflateInit(&stream, Z_DEFAULT_COMPRESSION) == Z_OK;
        // The default level follows 128 earlier places of each three bytes;
        // 16 find nearly the same matches in a drawing's rows (a chart of
        // four noisy lines: 0.8 % more bytes, a third less time; other
        // charts as small or smaller). A refusal leaves the default search.
        if (ready)
            deflateTune(&stream, 8, 32, 258, 16);
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
    }
    ~IdatWriter() {
        if (ready)
            deflateEnd(&stream);
    }
    bool write(const unsigned char* data, size_t length, bool last) {
        if (!ready)
            return false;
        stream.next_in = const_cast<unsigned char*>(data);
        stream.avail_in = uInt(length);
        int flush = last ? Z_FINISH : Z_NO_FLUSH;
        while (true) {
            int result = deflate(&stream, flush);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                return false;
            if (stream.avail_out == 0)
                emit();
            if (result == Z_STREAM_END) {
                emit();
                return true;
            }
            if (!last && stream.avail_in == 0)
                return true;
        }
    }

private:
    void emit() {
        size_t used = buffer.size() - stream.avail_out;
        if (used)
            putChunk(out, "IDAT", buffer.data(), used);
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
    }

    vector<unsigned char>& out;
    z_stream stream;
    bool ready;
    vector<unsigned char> buffer;
};

}  // namespace

bool encodePng(const unsigned char* pixels, int width, int height, size_t stride, bool alpha,
               vector<unsigned char>& out) {
    if (!pixels || width <= 0 || height <= 0 || size_t(width) * 3 > maxRowBytes || stride < size_t(width) * 4)
        return false;
    size_t rowBytes = size_t(width) * 3;
    size_t start = out.size();
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), signature, signature + 8);
    unsigned char header[13];
    for (int i = 0; i < 4; ++i) {
        header[i] = (unsigned char)(uint32_t(width) >> (24 - 8 * i));
        header[4 + i] = (unsigned char)(uint32_t(height) >> (24 - 8 * i));
    }
    header[8] = 8;   // bits a sample
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering (one filter a row)
    header[12] = 0;  // not interlaced
    putChunk(out, "IHDR", header, sizeof header);

    // Each row's filter byte (2, Up) and its differences from the row above
    // (the first row's from zeros).
    vector<unsigned char> above(rowBytes, 0);
    vector<unsigned char> current(rowBytes);
    vector<unsigned char> filtered(rowBytes + 1);
    bool written = true;
    {
        IdatWriter idat(out);
        for (int y = 0; y < height && written; ++y) {
            rowToRgb(pixels + size_t(y) * stride, width, alpha, current.data());
            filtered[0] = 2;
            const unsigned char* now = current.data();
            const unsigned char* before = above.data();
            unsigned char* to = filtered.data() + 1;
            for (size_t i = 0; i < rowBytes; ++i)
                to[i] = (unsigned char)(now[i] - before[i]);
            written = idat.write(filtered.data(), filtered.size(), y + 1 == height);
            current.swap(above);
        }
    }
    if (!written) {
        out.erase(out.begin() + start, out.end());
        return false;
    }
    putChunk(out, "IEND", nullptr, 0);
    return true;
}
