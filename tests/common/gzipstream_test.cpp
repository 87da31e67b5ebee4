// The gzip input stream: header parsing, inflating, and the checks that make
// a corrupt or truncated file read as a failure.

#include "common/gzipstream.h"

#include "archivefixtures.h"

#include <doctest/doctest.h>

#include <string>

namespace {

struct Result {
    bool header = false;
    std::string data;
    bool finished = false;
    bool failed = false;
};

Result inflateAll(const std::string& gz, size_t step = 1 << 20) {
    Result result;
    fixtures::MemoryBuffer source(gz, step);
    result.header = readGzipHeader(source);
    if (!result.header)
        return result;
    inflate_istream stream(&source);
    char chunk[333];  // odd size: reads straddle the output area
    size_t got;
    while ((got = stream.rdbuf()->xsgetn(chunk, sizeof chunk)) > 0)
        result.data.append(chunk, got);
    result.finished = stream.buffer().finished();
    result.failed = stream.buffer().failed();
    CHECK(stream.buffer().produced() >= result.data.size());
    return result;
}

}  // namespace

TEST_CASE("gzip data inflates whole, whatever the optional header fields") {
    std::string data = fixtures::text(300000, 1);
    fixtures::GzipOptions withName;
    withName.storedName = "update.tar";
    fixtures::GzipOptions everything;
    everything.storedName = "n";
    everything.comment = "a comment";
    everything.extra = std::string("AB\x04\0wxyz", 8);
    everything.headerCrc = true;
    for (const fixtures::GzipOptions& options : {fixtures::GzipOptions(), withName, everything}) {
        for (size_t step : {size_t(1), size_t(7), size_t(4096), size_t(1) << 20}) {
            CAPTURE(step);
            if (step == 1)
                data.resize(20000);  // byte by byte is slow under the sanitizers
            Result result = inflateAll(fixtures::gzip(data, options), step);
            CHECK(result.header);
            CHECK(result.finished);
            CHECK_FALSE(result.failed);
            CHECK(result.data == data);
            data = fixtures::text(300000, 1);
        }
    }
}

TEST_CASE("empty data and concatenated members") {
    Result empty = inflateAll(fixtures::gzip(""));
    CHECK(empty.finished);
    CHECK(empty.data.empty());

    Result two = inflateAll(fixtures::gzip("first part, ") + fixtures::gzip("second part"));
    CHECK(two.finished);
    CHECK(two.data == "first part, second part");

    // Bytes after the last member that are no member are ignored.
    Result trailing = inflateAll(fixtures::gzip("payload") + std::string(100, '\0'));
    CHECK(trailing.finished);
    CHECK(trailing.data == "payload");
}

TEST_CASE("a header that is not gzip is refused") {
    std::string good = fixtures::gzip("data");
    struct Case {
        const char* what;
        size_t offset;
        char value;
    } cases[] = {
        {"first magic byte", 0, 0x1E},
        {"second magic byte", 1, 0x00},
        {"method other than deflate", 2, 7},
        {"reserved flag", 3, char(0x20)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        std::string bad = good;
        bad[c.offset] = c.value;
        CHECK_FALSE(inflateAll(bad).header);
    }
    CHECK_FALSE(inflateAll("").header);
    CHECK_FALSE(inflateAll("plain text that is long enough").header);

    fixtures::GzipOptions withCrc;
    withCrc.storedName = "x";
    withCrc.headerCrc = true;
    std::string crcBad = fixtures::gzip("data", withCrc);
    crcBad[12] ^= 1;  // a byte of the stored name
    CHECK_FALSE(inflateAll(crcBad).header);
}

TEST_CASE("a header cut short is refused at every length") {
    fixtures::GzipOptions options;
    options.storedName = "name";
    options.comment = "comment";
    options.extra = "xy";
    options.headerCrc = true;
    std::string gz = fixtures::gzip("data", options);
    size_t headerLength = 10 + 2 + 2 + 5 + 8 + 2;
    for (size_t length = 0; length < headerLength; ++length) {
        CAPTURE(length);
        CHECK_FALSE(inflateAll(gz.substr(0, length)).header);
    }
    CHECK(inflateAll(gz.substr(0, headerLength)).header);
}

TEST_CASE("truncated data fails at every cut, the trailer included") {
    std::string data = fixtures::text(5000, 3);
    std::string gz = fixtures::gzip(data);
    for (size_t cut = 10; cut < gz.size(); ++cut) {
        CAPTURE(cut);
        Result result = inflateAll(gz.substr(0, cut), 64);
        CHECK(result.failed);
        CHECK_FALSE(result.finished);
    }
}

TEST_CASE("a wrong CRC-32 or length in the trailer fails") {
    std::string data = fixtures::text(70000, 5);
    std::string gz = fixtures::gzip(data);
    for (size_t back = 1; back <= 8; ++back) {
        CAPTURE(back);
        std::string bad = gz;
        bad[bad.size() - back] ^= 0x40;
        Result result = inflateAll(bad);
        CHECK(result.failed);
        CHECK_FALSE(result.finished);
    }
}

TEST_CASE("corrupt deflate data fails instead of ending quietly") {
    std::string data = fixtures::text(50000, 9);
    std::string gz = fixtures::gzip(data);
    int failures = 0;
    for (size_t at = 10; at < gz.size() - 8; at += 97) {
        std::string bad = gz;
        bad[at] ^= 0x5A;
        Result result = inflateAll(bad);
        // Either inflate rejects the data or the trailer does; the data is
        // never reported whole and good.
        CHECK_FALSE(result.finished);
        failures += result.failed;
    }
    CHECK(failures > 0);
}
