#include "net/icmppacket.h"

#include <string.h>

namespace {

uint16_t readLittle16(const uint8_t* bytes) {
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

uint32_t readAddress(const uint8_t* bytes) {
    uint32_t address;
    memcpy(&address, bytes, 4);
    return address;
}

// The IP header at `offset`: its length when it is IPv4 and fits in what
// is left, else 0.
size_t ipHeaderLength(const uint8_t* datagram, size_t offset, size_t length) {
    if (length < offset || length - offset < ipHeaderSize)
        return 0;
    uint8_t first = datagram[offset];
    if ((first >> 4) != 4)
        return 0;
    size_t header = size_t(first & 0x0F) * 4;
    if (header < ipHeaderSize || header > length - offset)
        return 0;
    return header;
}

}  // namespace

uint16_t internetChecksum(const uint8_t* data, size_t length) {
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2)
        sum += uint32_t(data[i] << 8 | data[i + 1]);
    if (i < length)
        sum += uint32_t(data[i] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

void writeEchoRequest(uint8_t* buffer, size_t length, uint16_t identifier, uint32_t sequence) {
    buffer[0] = ICMP_ECHO_REQUEST;
    buffer[1] = 0;
    buffer[2] = 0;
    buffer[3] = 0;
    buffer[4] = uint8_t(identifier);
    buffer[5] = uint8_t(identifier >> 8);
    buffer[6] = uint8_t(sequence);
    buffer[7] = uint8_t(sequence >> 8);
    uint32_t x = sequence + 0x55555555u;
    for (size_t i = icmpHeaderSize; i < length; ++i) {
        x += (x << 14) | (x >> 26);
        buffer[i] = uint8_t(x);
    }
    uint16_t checksum = internetChecksum(buffer, length);
    buffer[2] = uint8_t(checksum >> 8);
    buffer[3] = uint8_t(checksum);
}

bool readIcmpAnswer(const uint8_t* datagram, size_t length, IcmpAnswer& answer) {
    size_t header = ipHeaderLength(datagram, 0, length);
    if (header == 0 || datagram[9] != 1 || length - header < icmpHeaderSize)
        return false;
    const uint8_t* icmp = datagram + header;
    answer.type = icmp[0];
    answer.code = icmp[1];
    answer.ttl = datagram[8];
    answer.source = readAddress(datagram + 12);
    const uint8_t* echo;
    if (answer.type == ICMP_ECHO_REPLY) {
        echo = icmp;
        answer.target = answer.source;
    } else if (answer.type == ICMP_UNREACHABLE || answer.type == ICMP_TIME_EXCEEDED) {
        // The error quotes the IP header of our request and at least the
        // first 8 bytes after it: the echo header.
        size_t quoted = header + icmpHeaderSize;
        size_t quotedHeader = ipHeaderLength(datagram, quoted, length);
        if (quotedHeader == 0 || datagram[quoted + 9] != 1 || length - quoted - quotedHeader < icmpHeaderSize)
            return false;
        echo = datagram + quoted + quotedHeader;
        if (echo[0] != ICMP_ECHO_REQUEST)
            return false;
        answer.target = readAddress(datagram + quoted + 16);
    } else {
        return false;
    }
    answer.identifier = readLittle16(echo + 4);
    answer.sequence = readLittle16(echo + 6);
    return true;
}

uint32_t icmpResultCode(uint8_t type, uint8_t code) {
    if (type == ICMP_ECHO_REPLY)
        return 0;
    if (type == ICMP_TIME_EXCEEDED)
        return 4;
    if (type == ICMP_UNREACHABLE) {
        switch (code) {
        case 0: case 6: case 9: case 11:
            return 1;
        case 1: case 7: case 10: case 12:
            return 2;
        case 13:
            return 3;
        default:
            break;
        }
    }
    return 0xFFFFFFFFu;
}
