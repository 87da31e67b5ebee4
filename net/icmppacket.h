#pragma once
// ICMP echo requests as the pinger sends them, and the reading of what a raw
// ICMP socket receives: echo replies and the errors (destination
// unreachable, time exceeded) that quote one of our echo requests. Every
// length inside a datagram is checked against the bytes actually received.

#include <stddef.h>
#include <stdint.h>

const uint8_t ICMP_ECHO_REPLY = 0;
const uint8_t ICMP_UNREACHABLE = 3;
const uint8_t ICMP_ECHO_REQUEST = 8;
const uint8_t ICMP_TIME_EXCEEDED = 11;

const size_t ipHeaderSize = 20;
const size_t icmpHeaderSize = 8;
// The sizes of a ping: the whole IP datagram, IP header included.
const size_t smallestPingSize = ipHeaderSize + icmpHeaderSize;
const size_t largestPingSize = 4096;

// RFC 1071 over the bytes as they stand; the result is to be stored
// big-endian.
uint16_t internetChecksum(const uint8_t* data, size_t length);

// Writes an echo request of `length` bytes (at least icmpHeaderSize) into
// `buffer`: identifier and sequence little-endian, data bytes derived from
// the sequence, checksum over the lot.
void writeEchoRequest(uint8_t* buffer, size_t length, uint16_t identifier, uint32_t sequence);

// What a received datagram says about one of our echo requests.
struct IcmpAnswer {
    uint8_t type;
    uint8_t code;
    // Of the echo header: the reply itself, or the request quoted by an error.
    uint16_t identifier;
    uint16_t sequence;
    // Of the received IP header (network order).
    uint32_t source;
    uint8_t ttl;
    // For errors, where the quoted request was going (network order); for
    // echo replies the source.
    uint32_t target;
};

// False for anything that is not an IPv4 echo reply or an error quoting an
// ICMP echo request, and for every datagram whose lengths do not fit.
bool readIcmpAnswer(const uint8_t* datagram, size_t length, IcmpAnswer& answer);

// The call result of a received type and code: 0 echo reply, 1 net
// unreachable, 2 host unreachable, 3 filtered, 4 ttl exceeded, -1 the rest.
uint32_t icmpResultCode(uint8_t type, uint8_t code);
