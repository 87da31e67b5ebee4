// The BER codec: exact encodings of every type at its edges, sequences
// widened on close with the recorded positions moving along, round trips,
// and the refusal of truncated, oversized and malformed input without
// reading past it.

#include "net/ber.h"

#include "base/log.h"
#include "base/log_capture.h"

#include <doctest/doctest.h>

#include <stdint.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes bytesOf(const OutStream& out) {
    return Bytes(out.bytes().begin(), out.bytes().end());
}

InStream reader(const Bytes& bytes) {
    return InStream(bytes.data(), bytes.size());
}

vector<uint32_t> oid(std::initializer_list<uint32_t> components) {
    return vector<uint32_t>(components);
}

}  // namespace

TEST_CASE("ber integers are written in the fewest bytes that keep the sign") {
    struct Case {
        int32_t value;
        Bytes encoded;
    };
    const Case cases[] = {
        {0, {0x02, 0x01, 0x00}},
        {1, {0x02, 0x01, 0x01}},
        {127, {0x02, 0x01, 0x7F}},
        {128, {0x02, 0x02, 0x00, 0x80}},
        {255, {0x02, 0x02, 0x00, 0xFF}},
        {256, {0x02, 0x02, 0x01, 0x00}},
        {32767, {0x02, 0x02, 0x7F, 0xFF}},
        {32768, {0x02, 0x03, 0x00, 0x80, 0x00}},
        {8388608, {0x02, 0x04, 0x00, 0x80, 0x00, 0x00}},
        {INT32_MAX, {0x02, 0x04, 0x7F, 0xFF, 0xFF, 0xFF}},
        {-1, {0x02, 0x01, 0xFF}},
        {-128, {0x02, 0x01, 0x80}},
        {-129, {0x02, 0x02, 0xFF, 0x7F}},
        {-32768, {0x02, 0x02, 0x80, 0x00}},
        {-32769, {0x02, 0x03, 0xFF, 0x7F, 0xFF}},
        {INT32_MIN, {0x02, 0x04, 0x80, 0x00, 0x00, 0x00}},
    };
    for (const Case& test : cases) {
        CAPTURE(test.value);
        OutStream out;
        out.putInt(test.value);
        CHECK(bytesOf(out) == test.encoded);
        InStream in = reader(test.encoded);
        int32_t back = 0;
        REQUIRE(in.getInt(back));
        CHECK(back == test.value);
        CHECK(in.atEnd());
    }
}

TEST_CASE("ber unsigned values get a leading zero when the top bit is set") {
    struct Case {
        uint64_t value;
        uint8_t tag;
        Bytes encoded;
    };
    const Case cases[] = {
        {0, 0x41, {0x41, 0x01, 0x00}},
        {0x7F, 0x42, {0x42, 0x01, 0x7F}},
        {0x80, 0x43, {0x43, 0x02, 0x00, 0x80}},
        {0x7FFFFFFF, 0x47, {0x47, 0x04, 0x7F, 0xFF, 0xFF, 0xFF}},
        {0x80000000, 0x41, {0x41, 0x05, 0x00, 0x80, 0x00, 0x00, 0x00}},
        {0xFFFFFFFF, 0x41, {0x41, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& test : cases) {
        CAPTURE(test.value);
        OutStream out;
        out.putUnsigned(uint32_t(test.value), test.tag);
        CHECK(bytesOf(out) == test.encoded);
        InStream in = reader(test.encoded);
        uint32_t back = 1;
        REQUIRE(in.getInt(back));
        CHECK(back == test.value);
    }
}

TEST_CASE("ber Counter64 up to 2^64 - 1, nine bytes with a leading zero") {
    struct Case {
        uint64_t value;
        Bytes encoded;
    };
    const Case cases[] = {
        {0, {0x46, 0x01, 0x00}},
        {0xFFFFFFFFull, {0x46, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x7FFFFFFFFFFFFFFFull, {0x46, 0x08, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x8000000000000000ull, {0x46, 0x09, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {0xFFFFFFFFFFFFFFFFull, {0x46, 0x09, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& test : cases) {
        CAPTURE(test.value);
        OutStream out;
        out.putU64(test.value);
        CHECK(bytesOf(out) == test.encoded);
        InStream in = reader(test.encoded);
        uint64_t back = 1;
        REQUIRE(in.getU64(back));
        CHECK(back == test.value);
    }
    // Agents that send a set top bit without the leading zero still read unsigned.
    InStream bare = reader({0x46, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE});
    uint64_t value = 0;
    REQUIRE(bare.getU64(value));
    CHECK(value == 0xFFFFFFFFFFFFFFFEull);
    InStream empty = reader({0x46, 0x00});
    REQUIRE(empty.getU64(value));
    CHECK(value == 0);
}

TEST_CASE("ber lengths: short and long form, minimal") {
    struct Case {
        size_t length;
        Bytes encoded;
    };
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x80}},
        {255, {0x81, 0xFF}},
        {256, {0x82, 0x01, 0x00}},
        {65535, {0x82, 0xFF, 0xFF}},
        {65536, {0x83, 0x01, 0x00, 0x00}},
        {0xFFFFFFFFu, {0x84, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& test : cases) {
        CAPTURE(test.length);
        InStream in = reader(test.encoded);
        size_t back = 0;
        REQUIRE(in.getLength(back));
        CHECK(back == test.length);
        // Read in any form, written in at most two bytes: no message sent
        // is that long (a datagram carries less).
        LogCapture log(debugLog());
        OutStream out;
        out.putLength(test.length);
        if (test.length < 65536) {
            CHECK(bytesOf(out) == test.encoded);
            CHECK_FALSE(out.failed());
        } else {
            CHECK(out.failed());
            CHECK(out.size() == 0);
            CHECK(log.text().find("SNMP OutStream: length too long") != std::string::npos);
        }
    }
}

TEST_CASE("ber strings and null") {
    OutStream out;
    out.putString(string("public"));
    out.putNull();
    out.putString(string(), BER_OPAQUE);
    string big(300, 'x');
    out.putString(big);
    Bytes bytes = bytesOf(out);
    CHECK(Bytes(bytes.begin(), bytes.begin() + 12) ==
          Bytes{0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c', 0x05, 0x00, 0x44, 0x00});
    CHECK(Bytes(bytes.begin() + 12, bytes.begin() + 16) == Bytes{0x04, 0x82, 0x01, 0x2C});

    InStream in = reader(bytes);
    string text;
    REQUIRE(in.getString(text));
    CHECK(text == "public");
    CHECK(in.peekTag() == BER_NULL);
    REQUIRE(in.getNull());
    REQUIRE(in.getString(text));
    CHECK(text.empty());
    REQUIRE(in.getString(text));
    CHECK(text == big);
    CHECK(in.atEnd());
    CHECK(in.peekTag() == -1);
}

TEST_CASE("ber OIDs: first two components in one, large arcs in base 128") {
    struct Case {
        vector<uint32_t> value;
        Bytes encoded;
    };
    const Case cases[] = {
        {oid({1, 3}), {0x06, 0x01, 0x2B}},
        {oid({1, 3, 6, 1, 2, 1, 300}), {0x06, 0x07, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x82, 0x2C}},
        {oid({1, 3, 127, 128, 16383, 16384}), {0x06, 0x09, 0x2B, 0x7F, 0x81, 0x00, 0xFF, 0x7F, 0x81, 0x80, 0x00}},
        {oid({1, 3, 4294967295u}), {0x06, 0x06, 0x2B, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
        {oid({0, 0}), {0x06, 0x01, 0x00}},
        {oid({2, 39}), {0x06, 0x01, 0x77}},
        {oid({2, 100, 3}), {0x06, 0x03, 0x81, 0x34, 0x03}},
    };
    for (const Case& test : cases) {
        CAPTURE(test.value.size());
        CAPTURE(test.value.back());
        OutStream out;
        out.putOid(test.value);
        CHECK_FALSE(out.failed());
        CHECK(bytesOf(out) == test.encoded);
        InStream in = reader(test.encoded);
        vector<uint32_t> back;
        REQUIRE(in.getOid(back));
        CHECK(back == test.value);
        CHECK(in.atEnd());
    }
    // The longest OID SNMP allows goes through.
    vector<uint32_t> longest(berMaximumOidComponents, 4294967295u);
    longest[0] = 1;
    longest[1] = 3;
    OutStream out;
    out.putOid(longest);
    REQUIRE_FALSE(out.failed());
    InStream in(out.bytes().data(), out.size());
    vector<uint32_t> back;
    REQUIRE(in.getOid(back));
    CHECK(back == longest);
}

TEST_CASE("ber OIDs that cannot be encoded write nothing and fail the stream") {
    LogCapture log(debugLog());
    vector<uint32_t> tooLong(berMaximumOidComponents + 1, 1);
    const vector<uint32_t> cases[] = {oid({}), oid({1}), oid({3, 1}), oid({1, 40}), oid({0, 40}), tooLong};
    for (const vector<uint32_t>& value : cases) {
        CAPTURE(value.size());
        OutStream out;
        out.putOid(value);
        CHECK(out.size() == 0);
        CHECK(out.failed());
    }
    CHECK(log.text().find("SNMP OutStream: cannot encode OID shorter that 2") != std::string::npos);
    CHECK(log.text().find("SNMP OutStream: encoding invalid OID") != std::string::npos);
}

TEST_CASE("ber reader: OIDs read as X.690 has them, malformed ones fail at once") {
    InStream short13 = reader({0x06, 0x01, 0x2B});
    vector<uint32_t> value;
    REQUIRE(short13.getOid(value));
    CHECK(value == oid({1, 3}));
    InStream empty = reader({0x06, 0x00});
    REQUIRE(empty.getOid(value));
    CHECK(value == oid({0, 0}));
    // A first byte of 120 or more belongs to the arc 2.
    InStream two = reader({0x06, 0x01, 0x78});
    REQUIRE(two.getOid(value));
    CHECK(value == oid({2, 40}));

    LogCapture log(debugLog());
    Bytes tooMany = {0x06, 0x81, 0x80, 0x2B};
    tooMany.insert(tooMany.end(), 127, 0x01);  // 1.3 and 127 more: 129 components
    REQUIRE(tooMany.size() == 3 + 128);
    const Bytes malformed[] = {
        {0x06, 0x02, 0x2B, 0x86},                    // last component cut off
        {0x06, 0x01, 0x86},                          // first component cut off
        {0x06, 0x07, 0x2B, 0x90, 0x80, 0x80, 0x80, 0x00, 0x01},  // 2^32 and one more component
        {0x06, 0x06, 0x2B, 0x90, 0x80, 0x80, 0x80, 0x00},  // 2^32: beyond 32 bits
        {0x06, 0x07, 0x2B, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // padding bytes
        {0x06, 0x03, 0x2B, 0x80, 0x01},              // padding byte
        {0x06, 0x05, 0x2B, 0x06},                    // contents past the end
        {0x06},                                      // no length
        tooMany,
    };
    for (const Bytes& bytes : malformed) {
        CAPTURE(bytes.size());
        InStream in = reader(bytes);
        value = oid({9, 9});
        CHECK_FALSE(in.getOid(value));
        CHECK(value == oid({9, 9}));
        CHECK(in.position() == 0);
    }
    CHECK(log.text().find("SNMP InStream: malformed oid") != std::string::npos);
    CHECK(log.text().find("SNMP InStream: get oid overflow of message0 4") != std::string::npos);
}

TEST_CASE("ber reader: integers of five bytes only with a leading zero") {
    uint32_t value = 7;
    InStream unsignedMax = reader({0x02, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});
    REQUIRE(unsignedMax.getInt(value));
    CHECK(value == 0xFFFFFFFF);
    InStream zero = reader({0x02, 0x00});
    REQUIRE(zero.getInt(value));
    CHECK(value == 0);
    // Non-minimal but valid BER.
    InStream padded = reader({0x02, 0x03, 0xFF, 0xFF, 0xFE});
    int32_t signedValue = 0;
    REQUIRE(padded.getInt(signedValue));
    CHECK(signedValue == -2);

    LogCapture log(debugLog());
    const Bytes refused[] = {
        {0x02, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00},
        {0x02, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x02, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01},
        {0x02, 0x02, 0x01},
        {0x02},
        {},
    };
    for (const Bytes& bytes : refused) {
        CAPTURE(bytes.size());
        InStream in = reader(bytes);
        value = 7;
        CHECK_FALSE(in.getInt(value));
        CHECK(value == 7);
        CHECK(in.position() == 0);
    }
    CHECK(log.text().find("SNMP InStream: I don't support such large integers 2") != std::string::npos);
    CHECK(log.text().find("SNMP InStream: get int overflow of message") != std::string::npos);

    InStream tooLong = reader({0x46, 0x09, 0x01, 0, 0, 0, 0, 0, 0, 0, 0});
    uint64_t big = 3;
    CHECK_FALSE(tooLong.getU64(big));
    InStream ten = reader({0x46, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    CHECK_FALSE(ten.getU64(big));
    CHECK(big == 3);
}

TEST_CASE("ber reader: lengths are unsigned and bounded by the data") {
    LogCapture log(debugLog());
    struct Case {
        const char* name;
        Bytes bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"indefinite", {0x04, 0x80, 0x00, 0x00}, "we don't support indefinite lengths"},
        {"five length bytes", {0x04, 0x85, 0, 0, 0, 0, 1, 'x'}, "we can't support data lengths that long"},
        {"length bytes missing", {0x04, 0x82, 0x01}, "malformed in getLen"},
        {"2^32 - 1", {0x04, 0x84, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}, "get string overflow of message"},
        {"2^31", {0x04, 0x84, 0x80, 0x00, 0x00, 0x00, 'x'}, "get string overflow of message"},
        {"one too many", {0x04, 0x03, 'a', 'b'}, "get string overflow of message"},
    };
    for (const Case& test : cases) {
        CAPTURE(test.name);
        InStream in = reader(test.bytes);
        string value = "keep";
        CHECK_FALSE(in.getString(value));
        CHECK(value == "keep");
        CHECK(in.position() == 0);
        CHECK(log.text().find(std::string("SNMP InStream: ") + test.logged) != std::string::npos);
        InStream sequence = reader(test.bytes);
        CHECK_FALSE(sequence.enterSequence());
        CHECK(sequence.depth() == 0);
    }
}

TEST_CASE("ber reader: every truncation of a message fails cleanly") {
    OutStream out;
    out.openSequence();
    out.putInt(1);
    out.putString(string("community"));
    out.openSequence(BER_RESPONSE);
    out.putUnsigned(0x89ABCDEF, BER_INTEGER);
    out.putErrorStatus(0);
    out.putErrorIndex(0);
    out.openSequence();
    out.openSequence();
    out.putOid(oid({1, 3, 6, 1, 2, 1, 1, 3, 0}));
    out.putU64(0x8000000000000001ull);
    out.closeSequence();
    out.closeSequence();
    out.closeSequence();
    out.closeSequence();
    REQUIRE_FALSE(out.failed());
    Bytes whole = bytesOf(out);

    LogCapture log(debugLog());
    auto readAll = [](const Bytes& bytes) {
        InStream in = reader(bytes);
        uint32_t version, requestId, status, index;
        string community;
        vector<uint32_t> name;
        uint64_t counter;
        return in.enterSequence() && in.getInt(version) && in.getString(community) && in.enterSequence() &&
               in.getInt(requestId) && in.getInt(status) && in.getInt(index) && in.enterSequence() &&
               in.enterSequence() && in.getOid(name) && in.getU64(counter) && in.exitSequence() &&
               in.exitSequence() && in.exitSequence() && in.exitSequence() && requestId == 0x89ABCDEF &&
               counter == 0x8000000000000001ull;
    };
    CHECK(readAll(whole));
    for (size_t length = 0; length < whole.size(); ++length) {
        CAPTURE(length);
        // An exact-size copy, so that the sanitizer sees any read past it.
        CHECK_FALSE(readAll(Bytes(whole.begin(), whole.begin() + length)));
    }
}

TEST_CASE("ber reader: values stay inside their sequence") {
    LogCapture log(debugLog());
    // SEQUENCE of 3 bytes whose INTEGER claims 4; the bytes after it exist.
    InStream in = reader({0x30, 0x03, 0x02, 0x04, 0x00, 0x00, 0x00, 0x00});
    REQUIRE(in.enterSequence());
    uint32_t value;
    CHECK_FALSE(in.getInt(value));
    CHECK(in.position() == 2);

    // Unread contents are skipped by exitSequence; peekTag stops at the end.
    InStream skip = reader({0x30, 0x04, 0x02, 0x01, 0x05, 0x05, 0x02, 0x01, 0x09});
    REQUIRE(skip.enterSequence());
    REQUIRE(skip.getInt(value));
    CHECK(value == 5);
    CHECK(skip.peekTag() == 0x05);
    CHECK(skip.remaining() == 1);
    REQUIRE(skip.exitSequence());
    REQUIRE(skip.getInt(value));
    CHECK(value == 9);
    CHECK_FALSE(skip.exitSequence());
    CHECK(log.text().find("SNMP InStream: exitSeq when seqEndp is empty!") != std::string::npos);

    // A variable list read until a binding fails ends at the list's end.
    InStream list = reader({0x30, 0x02, 0x05, 0x00, 0x30, 0x00});
    REQUIRE(list.enterSequence());
    CHECK(list.getNull());
    CHECK(list.peekTag() == -1);
    CHECK_FALSE(list.enterSequence());
    REQUIRE(list.exitSequence());
    CHECK(list.peekTag() == 0x30);
}

TEST_CASE("ber sequences widen on close and the recorded positions move with them") {
    struct Case {
        size_t contents;
        Bytes header;
    };
    const Case cases[] = {
        {7, {0x30, 0x07}},
        {127, {0x30, 0x7F}},
        {128, {0x30, 0x81, 0x80}},
        {200, {0x30, 0x81, 0xC8}},
        {300, {0x30, 0x82, 0x01, 0x2C}},
        {65535, {0x30, 0x82, 0xFF, 0xFF}},
    };
    for (const Case& test : cases) {
        CAPTURE(test.contents);
        OutStream out;
        out.openSequence();
        out.putString(string("ab"));
        out.authParametersPosition = out.size();  // inside: moves
        out.bytes().resize(out.size() + test.contents - 7, 0xEE);
        out.putErrorStatus(0);
        out.closeSequence();
        CHECK_FALSE(out.failed());
        Bytes bytes = bytesOf(out);
        REQUIRE(bytes.size() == test.header.size() + test.contents);
        CHECK(Bytes(bytes.begin(), bytes.begin() + test.header.size()) == test.header);
        CHECK(bytes[out.authParametersPosition] == (test.contents > 7 ? 0xEE : BER_INTEGER));
        CHECK(bytes[out.authParametersPosition - 1] == 'b');
        // The error status written after the widening lands on its own byte.
        out.putErrorStatus(3);
        CHECK(out.bytes().back() == 3);
        CHECK(out.bytes()[out.size() - 3] == BER_INTEGER);

        InStream in(out.bytes().data(), out.size());
        size_t length = 0;
        REQUIRE(in.enterSequence(&length));
        CHECK(length == test.contents);
    }

    // Nested: the inner sequence widens, then the outer; positions before
    // the inner placeholder stay.
    OutStream out;
    out.openSequence();
    out.putInt(3);
    out.scopedPduPosition = out.size();
    out.openSequence(BER_GET_REQUEST);
    out.putErrorStatus(0);
    out.putString(string(250, 'x'));
    out.putErrorIndex(0);
    out.closeSequence();
    out.putErrorStatus(2);
    out.putErrorIndex(7);
    out.closeSequence();
    CHECK(out.openSequences() == 0);
    Bytes bytes = bytesOf(out);
    // Inner: 3 + 253 + 3 = 259 bytes behind A0 82 01 03; outer: 3 + 263.
    CHECK(Bytes(bytes.begin(), bytes.begin() + 4) == Bytes{0x30, 0x82, 0x01, 0x0A});
    CHECK(Bytes(bytes.begin() + 7, bytes.begin() + 11) == Bytes{BER_GET_REQUEST, 0x82, 0x01, 0x03});
    CHECK(bytes[out.scopedPduPosition] == BER_GET_REQUEST);
    InStream in(out.bytes().data(), out.size());
    uint32_t value;
    REQUIRE(in.enterSequence());
    REQUIRE(in.getInt(value));
    REQUIRE(in.enterSequence());
    REQUIRE(in.getInt(value));
    CHECK(value == 2);
    CHECK(in.skip());
    REQUIRE(in.getInt(value));
    CHECK(value == 7);
    CHECK(in.atEnd());
}

TEST_CASE("ber closeSequence without an open sequence fails the stream") {
    LogCapture log(debugLog());
    OutStream out;
    out.putNull();
    out.closeSequence();
    CHECK(out.failed());
    CHECK(bytesOf(out) == Bytes{0x05, 0x00});
    CHECK(log.text().find("SNMP OutStream: no sequence") != std::string::npos);
}

TEST_CASE("ber a sequence of 65,536 bytes or more fails the stream") {
    for (size_t contents : {size_t(65536), size_t(70000)}) {
        CAPTURE(contents);
        LogCapture log(debugLog());
        OutStream out;
        out.openSequence();
        out.bytes().resize(out.size() + contents, 0xEE);
        out.closeSequence();
        CHECK(out.failed());
        CHECK(log.text().find("SNMP OutStream: sequence too long") != std::string::npos);
    }
}
