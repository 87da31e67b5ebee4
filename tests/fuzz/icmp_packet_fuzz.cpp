// readIcmpAnswer over arbitrary datagrams: never reads past the input, and
// what it accepts is an echo reply or an error quoting an echo request whose
// fields come from inside the input. The input's first bytes also drive an
// echo request, which must check out and read back as a reply.

#include "net/icmppacket.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

uint8_t reply[ipHeaderSize + largestPingSize];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that ASan sees any read past it.
    uint8_t* datagram = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(datagram, data, size);
    IcmpAnswer answer;
    bool accepted = readIcmpAnswer(datagram, size, answer);
    if (accepted) {
        size_t header = size_t(datagram[0] & 0x0F) * 4;
        if (answer.type != ICMP_ECHO_REPLY && answer.type != ICMP_UNREACHABLE && answer.type != ICMP_TIME_EXCEEDED)
            abort();
        if (header < ipHeaderSize || header + icmpHeaderSize > size || memcmp(&answer.source, datagram + 12, 4) != 0 ||
            answer.ttl != datagram[8] || answer.type != datagram[header])
            abort();
        if (answer.type == ICMP_ECHO_REPLY && answer.target != answer.source)
            abort();
        uint32_t result = icmpResultCode(answer.type, answer.code);
        if (result > 4 && result != 0xFFFFFFFFu)
            abort();
    }
    free(datagram);

    if (size < 6)
        return 0;
    uint16_t identifier = uint16_t(data[0] | data[1] << 8);
    uint16_t sequence = uint16_t(data[2] | data[3] << 8);
    size_t length = icmpHeaderSize + (size_t(data[4] | data[5] << 8) % (largestPingSize - smallestPingSize + 1));
    memset(reply, 0, ipHeaderSize);
    reply[0] = 0x45;
    reply[9] = 1;
    uint8_t* icmp = reply + ipHeaderSize;
    writeEchoRequest(icmp, length, identifier, sequence);
    if (internetChecksum(icmp, length) != 0 || icmp[0] != ICMP_ECHO_REQUEST)
        abort();
    icmp[0] = ICMP_ECHO_REPLY;
    if (!readIcmpAnswer(reply, ipHeaderSize + length, answer) || answer.identifier != identifier ||
        answer.sequence != sequence || icmpResultCode(answer.type, answer.code) != 0)
        abort();
    return 0;
}
