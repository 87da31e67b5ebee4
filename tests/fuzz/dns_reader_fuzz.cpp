// DnsMessage::read over arbitrary datagrams: never reads past the input nor
// loops, and whatever it accepts writes and reads back the same.

#include "net/dnsmessage.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

bool sameRecord(const DnsRecord& a, const DnsRecord& b) {
    return a.name == b.name && a.type == b.type && a.rclass == b.rclass && a.ttl == b.ttl && a.address == b.address &&
           a.target == b.target && a.mname == b.mname && a.rname == b.rname && a.serial == b.serial &&
           a.refresh == b.refresh && a.retry == b.retry && a.expire == b.expire && a.minimum == b.minimum &&
           a.rmailbx == b.rmailbx && a.emailbx == b.emailbx && a.preference == b.preference &&
           a.exchange == b.exchange && a.rdata.compare(b.rdata) == 0;
}

bool sameRecords(const vector<DnsRecord>& a, const vector<DnsRecord>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameRecord(a[i], b[i]))
            return false;
    return true;
}

uint8_t output[65535];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that ASan sees any read past it.
    uint8_t* datagram = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(datagram, data, size);
    DnsMessage message;
    bool whole = message.read(datagram, size);
    free(datagram);
    if (!whole)
        return 0;
    if (message.questions.size() != message.headerCount(0) || message.answers.size() != message.headerCount(1))
        abort();
    for (const DnsQuestion& question : message.questions) {
        size_t bytes = 0;
        for (const string& label : question.name) {
            if (label.empty() || label.size() > 63)
                abort();
            bytes += label.size();
        }
        if (bytes > 255)
            abort();
    }

    // Names that came through pointers into odd places may not compress as
    // well again: only a message that was written whole must read back.
    message.header[2] &= uint8_t(~0x02);
    int length = message.write(output, sizeof output);
    if (length < int(DnsMessage::headerSize))
        abort();
    DnsMessage back;
    if (!back.read(output, size_t(length)))
        abort();
    if (back.isTruncated())
        return 0;
    if (back.questions.size() != message.questions.size())
        abort();
    for (size_t i = 0; i < back.questions.size(); ++i)
        if (!(back.questions[i].name == message.questions[i].name) ||
            back.questions[i].type != message.questions[i].type ||
            back.questions[i].qclass != message.questions[i].qclass)
            abort();
    if (!sameRecords(back.answers, message.answers) || !sameRecords(back.authority, message.authority) ||
        !sameRecords(back.additional, message.additional))
        abort();
    return 0;
}
