// ICMP echo requests byte for byte, and the reading of received datagrams:
// what is an answer to an echo request, and that no length inside a
// datagram is trusted beyond the bytes received.

#include "net/icmppacket.h"

#include <doctest/doctest.h>

#include <string.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const uint8_t source[4] = {192, 0, 2, 1};
const uint8_t target[4] = {198, 51, 100, 7};

// An IPv4 header of `optionWords` extra words carrying protocol `protocol`.
Bytes ipHeader(const uint8_t* from, const uint8_t* to, uint8_t protocol = 1, uint8_t ttl = 61, int optionWords = 0) {
    Bytes header(20 + 4 * optionWords, 0);
    header[0] = uint8_t(0x45 + optionWords);
    header[8] = ttl;
    header[9] = protocol;
    memcpy(&header[12], from, 4);
    memcpy(&header[16], to, 4);
    return header;
}

Bytes echoHeader(uint8_t type, uint16_t identifier, uint16_t sequence) {
    return Bytes{type, 0, 0, 0, uint8_t(identifier), uint8_t(identifier >> 8), uint8_t(sequence),
        uint8_t(sequence >> 8)};
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// An ICMP error from `source` quoting our echo request to `target`.
Bytes errorDatagram(uint8_t type, uint8_t code, uint8_t quotedProtocol = 1, uint8_t quotedType = 8) {
    Bytes header = ipHeader(source, source);
    return join({header, Bytes{type, code, 0, 0, 0, 0, 0, 0}, ipHeader(target, target, quotedProtocol),
        echoHeader(quotedType, 0x4321, 0x0203)});
}

bool read(const Bytes& datagram, IcmpAnswer& answer) {
    // Exactly the bytes received, so that ASan sees any read past them.
    std::vector<uint8_t> copy(datagram);
    copy.shrink_to_fit();
    return readIcmpAnswer(copy.data(), copy.size(), answer);
}

uint32_t address(const uint8_t* bytes) {
    uint32_t value;
    memcpy(&value, bytes, 4);
    return value;
}

}  // namespace

TEST_CASE("Internet checksum: the RFC 1071 example, odd lengths, and a message that sums to zero with it") {
    const uint8_t example[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    CHECK(internetChecksum(example, sizeof example) == 0x220D);
    const uint8_t odd[] = {0x01};
    CHECK(internetChecksum(odd, 1) == 0xFEFF);
    CHECK(internetChecksum(nullptr, 0) == 0xFFFF);
}

TEST_CASE("Echo requests: header, little-endian identifier and sequence, data bytes, checksum") {
    uint8_t packet[16];
    writeEchoRequest(packet, 12, 0x1234, 0);
    CHECK(Bytes(packet, packet + 12) == Bytes{0x08, 0x00, 0xB0, 0x8B, 0x34, 0x12, 0x00, 0x00, 0x6A, 0x94, 0xA8, 0xCD});
    writeEchoRequest(packet, 13, 0xBEEF, 0x0102);
    CHECK(Bytes(packet, packet + 13) ==
          Bytes{0x08, 0x00, 0xC1, 0xB9, 0xEF, 0xBE, 0x02, 0x01, 0x6C, 0x96, 0xB2, 0xEF, 0x25});

    // The smallest request has no data; the largest checks out whole.
    memset(packet, 0xAA, sizeof packet);
    writeEchoRequest(packet, 8, 7, 9);
    CHECK(internetChecksum(packet, 8) == 0);
    CHECK(packet[8] == 0xAA);
    static uint8_t large[largestPingSize - ipHeaderSize];
    writeEchoRequest(large, sizeof large, 0xFFFF, 0xFFFF);
    CHECK(internetChecksum(large, sizeof large) == 0);
}

TEST_CASE("Reading an echo reply: source, time-to-live, identifier and sequence; IP options are skipped") {
    for (int options = 0; options <= 10; options += 10) {
        Bytes datagram = join({ipHeader(target, source, 1, 63, options), echoHeader(0, 0xA1B2, 0x0C0D), Bytes(24, 0)});
        IcmpAnswer answer = {};
        REQUIRE(read(datagram, answer));
        CHECK(answer.type == 0);
        CHECK(answer.identifier == 0xA1B2);
        CHECK(answer.sequence == 0x0C0D);
        CHECK(answer.source == address(target));
        CHECK(answer.target == address(target));
        CHECK(answer.ttl == 63);
    }
}

TEST_CASE("Reading errors: the quoted echo request gives identifier, sequence and its target") {
    for (uint8_t type : {ICMP_UNREACHABLE, ICMP_TIME_EXCEEDED}) {
        IcmpAnswer answer = {};
        REQUIRE(read(errorDatagram(type, 13), answer));
        CHECK(answer.type == type);
        CHECK(answer.code == 13);
        CHECK(answer.identifier == 0x4321);
        CHECK(answer.sequence == 0x0203);
        CHECK(answer.source == address(source));
        CHECK(answer.target == address(target));
    }
}

TEST_CASE("Datagrams that are no answer to an echo request are refused") {
    Bytes reply = join({ipHeader(target, source), echoHeader(0, 1, 2)});
    Bytes badVersion = reply;
    badVersion[0] = 0x65;
    Bytes shortHeader = reply;
    shortHeader[0] = 0x44;
    Bytes headerPastEnd = reply;
    headerPastEnd[0] = 0x47;  // 28 bytes of header, 28 received: no ICMP header
    Bytes notIcmp = join({ipHeader(target, source, 17), echoHeader(0, 1, 2)});
    Bytes quotedHeaderPastEnd = errorDatagram(ICMP_UNREACHABLE, 1);
    quotedHeaderPastEnd[28] = 0x4F;
    Bytes quotedShortHeader = errorDatagram(ICMP_UNREACHABLE, 1);
    quotedShortHeader[28] = 0x42;

    const Bytes cases[] = {
        Bytes{},
        join({ipHeader(target, source), echoHeader(8, 1, 2)}),  // a request, not an answer
        join({ipHeader(target, source), echoHeader(5, 1, 2)}),  // a redirect
        badVersion,
        shortHeader,
        headerPastEnd,
        notIcmp,
        errorDatagram(ICMP_UNREACHABLE, 3, 17),  // quotes a UDP datagram
        errorDatagram(ICMP_TIME_EXCEEDED, 0, 1, 0),  // quotes an echo reply
        quotedHeaderPastEnd,
        quotedShortHeader,
    };
    for (const Bytes& datagram : cases) {
        IcmpAnswer answer = {};
        CHECK_FALSE(read(datagram, answer));
    }
}

TEST_CASE("Every datagram cut short of its echo header is refused") {
    const Bytes whole[] = {join({ipHeader(target, source, 1, 64, 3), echoHeader(0, 1, 2)}),
        errorDatagram(ICMP_TIME_EXCEEDED, 0)};
    for (const Bytes& datagram : whole) {
        IcmpAnswer answer = {};
        CHECK(read(datagram, answer));
        for (size_t length = 0; length < datagram.size(); ++length) {
            CAPTURE(length);
            CHECK_FALSE(read(Bytes(datagram.begin(), datagram.begin() + long(length)), answer));
        }
    }
}

TEST_CASE("Result codes of ICMP types and codes") {
    struct Case {
        uint8_t type;
        uint8_t code;
        uint32_t result;
    };
    const Case cases[] = {{0, 0, 0}, {11, 0, 4}, {11, 1, 4}, {3, 0, 1}, {3, 6, 1}, {3, 9, 1}, {3, 11, 1},
        {3, 1, 2}, {3, 7, 2}, {3, 10, 2}, {3, 12, 2}, {3, 13, 3}, {3, 2, 0xFFFFFFFFu}, {3, 3, 0xFFFFFFFFu},
        {3, 4, 0xFFFFFFFFu}, {3, 5, 0xFFFFFFFFu}, {3, 8, 0xFFFFFFFFu}, {3, 14, 0xFFFFFFFFu}, {3, 255, 0xFFFFFFFFu},
        {5, 0, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        CAPTURE(int(c.type));
        CAPTURE(int(c.code));
        CHECK(icmpResultCode(c.type, c.code) == c.result);
    }
}
