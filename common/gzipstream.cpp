#include "common/gzipstream.h"

#include "common/gzipformat.h"

#include <zlib.h>

#include <stdlib.h>
#include <string.h>

namespace {

// Takes bytes from the source and keeps the CRC-32 of everything taken,
// for the header checksum.
class HeaderReader {
public:
    explicit HeaderReader(streambuf& source) : source(source), crc(crc32(0, nullptr, 0)) {}

    bool take(unsigned char* bytes, size_t count) {
        if (source.xsgetn(reinterpret_cast<char*>(bytes), count) != count)
            return false;
        crc = crc32(crc, bytes, uInt(count));
        return true;
    }
    bool skip(size_t count) {
        unsigned char scratch[256];
        while (count) {
            size_t step = count < sizeof scratch ? count : sizeof scratch;
            if (!take(scratch, step))
                return false;
            count -= step;
        }
        return true;
    }
    // Up to and including a zero byte.
    bool skipText() {
        unsigned char byte;
        do {
            if (!take(&byte, 1))
                return false;
        } while (byte != 0);
        return true;
    }
    uint32_t checksum() const { return uint32_t(crc); }

private:
    streambuf& source;
    uLong crc;
};

}  // namespace

bool readGzipHeader(streambuf& source) {
    HeaderReader reader(source);
    unsigned char fixed[10];
    if (!reader.take(fixed, sizeof fixed))
        return false;
    if (fixed[0] != 0x1F || fixed[1] != 0x8B || fixed[2] != Z_DEFLATED || (fixed[3] & gzipFlagsReserved))
        return false;
    unsigned flags = fixed[3];
    if (flags & gzipFlagExtra) {
        unsigned char length[2];
        if (!reader.take(length, 2) || !reader.skip(size_t(length[0]) | size_t(length[1]) << 8))
            return false;
    }
    if ((flags & gzipFlagName) && !reader.skipText())
        return false;
    if ((flags & gzipFlagComment) && !reader.skipText())
        return false;
    if (flags & gzipFlagHeaderCrc) {
        uint32_t expected = reader.checksum() & 0xFFFF;
        unsigned char stored[2];
        if (source.xsgetn(reinterpret_cast<char*>(stored), 2) != 2)
            return false;
        if ((uint32_t(stored[0]) | uint32_t(stored[1]) << 8) != expected)
            return false;
    }
    return true;
}

inflate_inbuf::inflate_inbuf(streambuf* source)
    : source(source), zlib(nullptr), state(stateFailed), input(nullptr), output(nullptr), memberCrc(0),
      memberLength(0), producedTotal(0) {
    input = static_cast<unsigned char*>(malloc(inputSize));
    output = static_cast<char*>(malloc(1 + outputSize));
    zlib = static_cast<z_stream_s*>(calloc(1, sizeof(z_stream)));
    setGetArea(output ? output + 1 : nullptr, output ? output + 1 : nullptr, output ? output + 1 : nullptr);
    if (!source || !input || !output || !zlib)
        return;
    // Raw deflate: the header is read by the caller, the trailer here.
    if (inflateInit2(zlib, -MAX_WBITS) != Z_OK) {
        free(zlib);
        zlib = nullptr;
        return;
    }
    memberCrc = uint32_t(crc32(0, nullptr, 0));
    state = stateInflating;
}

inflate_inbuf::~inflate_inbuf() {
    if (zlib) {
        inflateEnd(zlib);
        free(zlib);
    }
    free(input);
    free(output);
}

void inflate_inbuf::fail() {
    state = stateFailed;
}

bool inflate_inbuf::refillInput() {
    size_t got = source->xsgetn(reinterpret_cast<char*>(input), inputSize);
    zlib->next_in = input;
    zlib->avail_in = uInt(got);
    return got > 0;
}

// Keeps at least count bytes in the input area when the source has them,
// moving what is left to its start.
bool inflate_inbuf::haveInput(size_t count) {
    if (zlib->avail_in >= count)
        return true;
    size_t kept = zlib->avail_in;
    memmove(input, zlib->next_in, kept);
    size_t got = source->xsgetn(reinterpret_cast<char*>(input) + kept, inputSize - kept);
    zlib->next_in = input;
    zlib->avail_in = uInt(kept + got);
    return zlib->avail_in >= count;
}

// Takes bytes that follow the deflate data: first what inflate left in the
// input area, then from the source.
bool inflate_inbuf::readSource(unsigned char* bytes, size_t count) {
    size_t taken = zlib->avail_in < count ? zlib->avail_in : count;
    memcpy(bytes, zlib->next_in, taken);
    zlib->next_in += taken;
    zlib->avail_in -= uInt(taken);
    if (taken == count)
        return true;
    return source->xsgetn(reinterpret_cast<char*>(bytes + taken), count - taken) == count - taken;
}

bool inflate_inbuf::endMember() {
    unsigned char trailer[8];
    if (!readSource(trailer, sizeof trailer) || gzipLittleEndian32(trailer) != memberCrc ||
        gzipLittleEndian32(trailer + 4) != memberLength) {
        fail();
        return false;
    }
    // Another member may follow: what starts with the magic bytes is one
    // and must be whole, as gzip -t takes it; anything else after the data
    // is ignored (gzip warns of trailing garbage).
    if (!haveInput(1) || zlib->next_in[0] != 0x1F) {
        state = stateFinished;
        return false;
    }
    if (!haveInput(2)) {
        fail();  // cut inside the magic
        return false;
    }
    if (zlib->next_in[1] != 0x8B) {
        state = stateFinished;
        return false;
    }
    // The header reader takes its bytes from a stream buffer: hand it the
    // rest of the input area first.
    class Rest : public streambuf {
    public:
        Rest(z_stream_s* zlib, streambuf* source) : zlib(zlib), source(source) {}
        size_t xsgetn(char* bytes, size_t count) override {
            size_t taken = zlib->avail_in < count ? zlib->avail_in : count;
            memcpy(bytes, zlib->next_in, taken);
            zlib->next_in += taken;
            zlib->avail_in -= uInt(taken);
            if (taken < count)
                taken += source->xsgetn(bytes + taken, count - taken);
            return taken;
        }

    private:
        z_stream_s* zlib;
        streambuf* source;
    } rest(zlib, source);
    if (!readGzipHeader(rest) || inflateReset(zlib) != Z_OK) {
        fail();
        return false;
    }
    memberCrc = uint32_t(crc32(0, nullptr, 0));
    memberLength = 0;
    return true;
}

int inflate_inbuf::underflow() {
    if (gptr < egptr)
        return (unsigned char)*gptr;
    if (state != stateInflating)
        return endOfData;
    // Keep the last byte handed out for a put-back.
    bool keep = egptr > eback;
    if (keep)
        output[0] = egptr[-1];
    char* area = output + 1;
    for (;;) {
        if (zlib->avail_in == 0 && !refillInput()) {
            // The data ends before the deflate end marker.
            fail();
            return endOfData;
        }
        zlib->next_out = reinterpret_cast<Bytef*>(area);
        zlib->avail_out = uInt(outputSize);
        int result = inflate(zlib, Z_NO_FLUSH);
        size_t made = outputSize - zlib->avail_out;
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            fail();
            return endOfData;
        }
        memberCrc = uint32_t(crc32(memberCrc, reinterpret_cast<const Bytef*>(area), uInt(made)));
        memberLength += uint32_t(made);
        producedTotal += made;
        if (result == Z_STREAM_END && !endMember() && state == stateFailed)
            return endOfData;  // the bytes of a member with a bad trailer are not handed out
        if (made) {
            setGetArea(keep ? output : area, area, area + made);
            return (unsigned char)*gptr;
        }
        if (state != stateInflating)
            return endOfData;
    }
}

inflate_istream::inflate_istream(streambuf* source) : istream(), inflater(source) {
    rdbuf(&inflater);
}

inflate_istream::~inflate_istream() = default;
