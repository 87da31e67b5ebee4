// The chunked gzip inflater of compressed downloads: any cut of the data
// inflates the same, and every fault of header, data or trailer fails.

#include "common/gzipchunkinflater.h"

#include <doctest/doctest.h>
#include <zlib.h>

#include <string>

namespace {

std::string rawDeflate(const std::string& data) {
    z_stream stream = {};
    REQUIRE(deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK);
    std::string out(deflateBound(&stream, uLong(data.size())) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = uInt(out.size());
    REQUIRE(deflate(&stream, Z_FINISH) == Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

void putLittle32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// A gzip member with the header fields the flags name.
std::string gzip(const std::string& data, unsigned flags = 0) {
    std::string out = std::string("\x1F\x8B\x08", 3) + char(flags) + std::string(6, '\0');
    if (flags & 0x04)
        out += std::string("\x03\x00xyz", 5);
    if (flags & 0x08)
        out += std::string("name.mib\0", 9);
    if (flags & 0x10)
        out += std::string("a comment\0", 10);
    if (flags & 0x02) {
        uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(out.data()), uInt(out.size())));
        out += char(crc & 0xFF);
        out += char((crc >> 8) & 0xFF);
    }
    out += rawDeflate(data);
    putLittle32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()))));
    putLittle32(out, uint32_t(data.size()));
    return out;
}

std::string sample(size_t size) {
    std::string data;
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Compressible but not trivially: a small alphabet.
        data += char('a' + (state >> 16) % 7);
    }
    return data;
}

struct Run {
    std::string output;
    bool ok = true;
    GzipChunkInflater inflater;

    void feed(const std::string& bytes, size_t first, size_t chunk) {
        size_t at = 0;
        size_t step = first;
        while (ok && at < bytes.size()) {
            size_t take = std::min(step, bytes.size() - at);
            ok = inflater.feed(bytes.data() + at, take, [this](const char* data, size_t size) {
                output.append(data, size);
                return true;
            });
            at += take;
            step = chunk;
        }
    }
};

}  // namespace

TEST_CASE("Gzip data inflates the same whatever its cut into chunks") {
    const std::string data = sample(200000);
    struct Case {
        unsigned flags;
        size_t first;
        size_t chunk;
    };
    const Case cases[] = {
        {0, 1 << 30, 0}, {0, 61440, 61440}, {0, 10 + 3, 1}, {0x1E, 64, 7}, {0x02, 12, 4096}, {0x08, 61440, 100},
    };
    for (const Case& c : cases) {
        CAPTURE(c.flags);
        CAPTURE(c.chunk);
        Run run;
        run.feed(gzip(data, c.flags), c.first, c.chunk);
        CHECK(run.ok);
        CHECK(run.inflater.finished());
        CHECK(run.inflater.fault() == GzipChunkInflater::noFault);
        CHECK(run.output == data);
        CHECK(run.inflater.inflated() == data.size());
    }
    Run empty;
    empty.feed(gzip(""), 1 << 30, 0);
    CHECK(empty.inflater.finished());
    CHECK(empty.output.empty());
}

TEST_CASE("Data that stops before the trailer is not finished") {
    const std::string bytes = gzip(sample(5000));
    for (size_t cut : {bytes.size() - 1, bytes.size() - 8, bytes.size() / 2}) {
        CAPTURE(cut);
        Run run;
        run.feed(bytes.substr(0, cut), 1 << 30, 0);
        CHECK(run.ok);
        CHECK_FALSE(run.inflater.finished());
    }
}

TEST_CASE("Faults of the header, the data and the trailer fail the inflation") {
    const std::string data = sample(5000);
    const std::string good = gzip(data, 0x0A);
    const size_t headerSize = 10 + 9 + 2;
    struct Case {
        const char* what;
        std::string bytes;
        size_t first;
        GzipChunkInflater::Fault fault;
    };
    std::string badMagic = good;
    badMagic[1] = 'x';
    std::string badMethod = good;
    badMethod[2] = 7;
    std::string reserved = good;
    reserved[3] = char(0x20 | 0x0A);
    std::string badHeaderCrc = good;
    badHeaderCrc[headerSize - 1] ^= 1;
    std::string badData = good;
    badData[headerSize] = char(0xFF);  // a reserved block type
    std::string badCrc = good;
    badCrc[good.size() - 8] ^= 1;
    std::string badLength = good;
    badLength[good.size() - 1] ^= 1;
    const Case cases[] = {
        {"not gzip", "plain text, no gzip at all", 1 << 30, GzipChunkInflater::badHeader},
        {"magic", badMagic, 1 << 30, GzipChunkInflater::badHeader},
        {"method", badMethod, 1 << 30, GzipChunkInflater::badHeader},
        {"reserved flag", reserved, 1 << 30, GzipChunkInflater::badHeader},
        {"header checksum", badHeaderCrc, 1 << 30, GzipChunkInflater::badHeader},
        {"header cut by the first chunk", good, headerSize - 1, GzipChunkInflater::badHeader},
        {"name cut by the first chunk", good, 15, GzipChunkInflater::badHeader},
        {"deflate data", badData, 1 << 30, GzipChunkInflater::corruptData},
        {"trailer checksum", badCrc, 1 << 30, GzipChunkInflater::badChecksum},
        {"trailer length", badLength, 1 << 30, GzipChunkInflater::badLength},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Run run;
        run.feed(c.bytes, c.first, 61440);
        CHECK_FALSE(run.ok);
        CHECK_FALSE(run.inflater.finished());
        CHECK(run.inflater.fault() == c.fault);
        // Once failed it stays failed.
        CHECK_FALSE(run.inflater.feed("x", 1, [](const char*, size_t) { return true; }));
    }
}

TEST_CASE("A refusing sink stops the inflation as a write fault") {
    GzipChunkInflater inflater;
    std::string bytes = gzip(sample(50000));
    int calls = 0;
    CHECK_FALSE(inflater.feed(bytes.data(), bytes.size(), [&](const char*, size_t size) {
        ++calls;
        CHECK(size <= GzipChunkInflater::outputSize);
        return calls < 2;
    }));
    CHECK(calls == 2);
    CHECK(inflater.fault() == GzipChunkInflater::writeFailed);
}
