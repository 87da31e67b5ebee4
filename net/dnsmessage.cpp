#include "net/dnsmessage.h"

#include "base/dnslabels.h"
#include "base/log.h"

#include <string.h>

#include <utility>

namespace {

const uint8_t pointerMark = 0xC0;
const size_t longestLabel = 63;
// A name carries fewer label bytes than this (dots not counted).
const size_t nameLabelLimit = 256;
// Compression pointers one name may follow. A compressed name needs at
// most one per label, and a name has fewer than 256 labels; the bound keeps
// a chain of pointers to pointers from costing more than that.
const unsigned mostJumps = 255;
const size_t largestOffset = 0x3FFF;

bool sameLabels(const vector<string>& first, const string* second, size_t count) {
    if (first.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (first[i].compare(second[i]) != 0)
            return false;
    return true;
}

}  // namespace

DnsRecordKind dnsRecordKind(uint16_t type) {
    switch (type) {
    case DNS_TYPE_A:
        return DnsRecordKind::address;
    case DNS_TYPE_NS:
    case DNS_TYPE_MD:
    case DNS_TYPE_MF:
    case DNS_TYPE_CNAME:
    case DNS_TYPE_MB:
    case DNS_TYPE_MG:
    case DNS_TYPE_MR:
    case DNS_TYPE_PTR:
        return DnsRecordKind::name;
    case DNS_TYPE_SOA:
        return DnsRecordKind::soa;
    case DNS_TYPE_MINFO:
        return DnsRecordKind::mailbox;
    case DNS_TYPE_MX:
        return DnsRecordKind::mailExchange;
    default:
        return DnsRecordKind::raw;
    }
}

const char* dnsResponseCodeName(unsigned code) {
    switch (code) {
    case 1:
        return "format error";
    case 2:
        return "server failure";
    case 3:
        return "name error";
    case 4:
        return "not implemented";
    case 5:
        return "refused";
    default:
        return nullptr;
    }
}

DnsRecord::DnsRecord()
    : type(0),
      rclass(0),
      ttl(0),
      address(0),
      serial(0),
      refresh(0),
      retry(0),
      expire(0),
      minimum(0),
      preference(0) {}

DnsMessage::DnsMessage() : begin(nullptr), cursor(nullptr), end(nullptr), output(nullptr) {
    memset(header, 0, sizeof header);
}

void DnsMessage::setId(uint16_t id) {
    header[0] = uint8_t(id >> 8);
    header[1] = uint8_t(id);
}

void DnsMessage::setRecursionDesired(bool desired) {
    if (desired)
        header[2] |= 0x01;
    else
        header[2] &= uint8_t(~0x01);
}

void DnsMessage::addQuestion(const vector<string>& labels, uint16_t type, uint16_t qclass) {
    questions.push_back(DnsQuestion{labels, type, qclass});
}

void DnsMessage::clear() {
    questions.clear();
    answers.clear();
    authority.clear();
    additional.clear();
    memset(header + 4, 0, headerSize - 4);
}

// Reading --------------------------------------------------------------------

bool DnsMessage::readBytes(void* out, size_t count) {
    if (size_t(end - cursor) < count)
        return false;
    memcpy(out, cursor, count);
    cursor += count;
    return true;
}

bool DnsMessage::readU16(uint16_t& value) {
    uint8_t bytes[2];
    if (!readBytes(bytes, 2))
        return false;
    value = uint16_t(bytes[0] << 8 | bytes[1]);
    return true;
}

bool DnsMessage::readU32(uint32_t& value) {
    uint8_t bytes[4];
    if (!readBytes(bytes, 4))
        return false;
    value = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    return true;
}

bool DnsMessage::readName(vector<string>& labels) {
    const uint8_t* position = cursor;
    // Where the bytes being read were reached: the name's own position, then
    // each pointer's target. Every pointer must point before it, so the
    // walk cannot come back to bytes it has read.
    const uint8_t* segmentStart = cursor;
    bool jumped = false;
    unsigned jumps = 0;
    size_t labelBytes = 0;
    vector<string> found;
    for (;;) {
        if (position >= end)
            return false;
        uint8_t length = *position;
        if (length == 0) {
            if (!jumped)
                cursor = position + 1;
            labels = static_cast<vector<string>&&>(found);
            return true;
        }
        if (length <= longestLabel) {
            if (size_t(end - position - 1) < length)
                return false;
            labelBytes += length;
            if (labelBytes >= nameLabelLimit)
                return false;
            string label(reinterpret_cast<const char*>(position + 1), length);
            lowerCaseLabel(label);
            found.push_back(static_cast<string&&>(label));
            position += 1 + length;
        } else if (length >= pointerMark) {
            if (end - position < 2)
                return false;
            size_t offset = size_t(length & 0x3F) << 8 | position[1];
            const uint8_t* target = begin + offset;
            if (target >= segmentStart || ++jumps > mostJumps)
                return false;
            if (!jumped) {
                cursor = position + 2;
                jumped = true;
            }
            segmentStart = target;
            position = target;
        } else {
            // 64 to 191: the reserved label types.
            return false;
        }
    }
}

bool DnsMessage::readQuestion(DnsQuestion& question) {
    return readName(question.name) && readU16(question.type) && readU16(question.qclass);
}

bool DnsMessage::readRecord(DnsRecord& record) {
    uint16_t dataLength = 0;
    if (!readName(record.name) || !readU16(record.type) || !readU16(record.rclass) || !readU32(record.ttl) ||
        !readU16(dataLength))
        return false;
    if (size_t(end - cursor) < dataLength)
        return false;
    const uint8_t* dataEnd = cursor + dataLength;
    bool read = false;
    switch (record.kind()) {
    case DnsRecordKind::address:
        read = readBytes(&record.address, 4);
        break;
    case DnsRecordKind::name:
        read = readName(record.target);
        break;
    case DnsRecordKind::soa:
        read = readName(record.mname) && readName(record.rname) && readU32(record.serial) &&
               readU32(record.refresh) && readU32(record.retry) && readU32(record.expire) && readU32(record.minimum);
        break;
    case DnsRecordKind::mailbox:
        read = readName(record.rmailbx) && readName(record.emailbx);
        break;
    case DnsRecordKind::mailExchange:
        read = readU16(record.preference) && readName(record.exchange);
        break;
    case DnsRecordKind::raw:
        record.rdata.assign(reinterpret_cast<const char*>(cursor), dataLength);
        cursor = dataEnd;
        read = true;
        break;
    }
    // The data must be exactly as long as announced: otherwise the next
    // record would be read from the middle of this one.
    return read && cursor == dataEnd;
}

bool DnsMessage::read(const uint8_t* data, size_t length) {
    questions.clear();
    answers.clear();
    authority.clear();
    additional.clear();
    begin = data;
    cursor = data;
    end = data + length;
    if (!readBytes(header, headerSize))
        return false;
    uint16_t questionCount = headerCount(0);
    for (uint16_t i = 0; i < questionCount; ++i) {
        DnsQuestion question;
        if (!readQuestion(question))
            return false;
        questions.push_back(static_cast<DnsQuestion&&>(question));
    }
    vector<DnsRecord>* sections[3] = {&answers, &authority, &additional};
    for (size_t section = 0; section < 3; ++section) {
        uint16_t count = headerCount(section + 1);
        for (uint16_t i = 0; i < count; ++i) {
            DnsRecord record;
            if (!readRecord(record))
                return false;
            sections[section]->push_back(static_cast<DnsRecord&&>(record));
        }
    }
    return cursor == end;
}

// Writing --------------------------------------------------------------------

bool DnsMessage::writeBytes(const void* data, size_t count) {
    if (size_t(end - cursor) < count)
        return false;
    // Empty raw data has no bytes at all to copy from.
    if (count == 0)
        return true;
    memcpy(output + (cursor - begin), data, count);
    cursor += count;
    return true;
}

bool DnsMessage::writeU16(uint16_t value) {
    uint8_t bytes[2] = {uint8_t(value >> 8), uint8_t(value)};
    return writeBytes(bytes, 2);
}

bool DnsMessage::writeU32(uint32_t value) {
    uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    return writeBytes(bytes, 4);
}

bool DnsMessage::writeName(const vector<string>& labels) {
    size_t count = labels.size();
    const string* remaining = labels.begin();
    while (count > 0) {
        for (const CompressionEntry& entry : compression)
            if (sameLabels(entry.labels, remaining, count))
                return writeBytes(entry.pointer, 2);
        const string& label = *remaining;
        if (label.empty() || label.size() > longestLabel || size_t(end - cursor) < 1 + label.size())
            return false;
        size_t offset = size_t(cursor - begin);
        if (offset <= largestOffset) {
            CompressionEntry entry;
            entry.labels = vector<string>(remaining, remaining + count);
            entry.pointer[0] = uint8_t(pointerMark | offset >> 8);
            entry.pointer[1] = uint8_t(offset);
            compression.push_back(static_cast<CompressionEntry&&>(entry));
        }
        uint8_t length = uint8_t(label.size());
        writeBytes(&length, 1);
        writeBytes(label.begin(), label.size());
        ++remaining;
        --count;
    }
    uint8_t zero = 0;
    return writeBytes(&zero, 1);
}

bool DnsMessage::writeQuestion(const DnsQuestion& question) {
    return writeName(question.name) && writeU16(question.type) && writeU16(question.qclass);
}

bool DnsMessage::writeRecord(const DnsRecord& record) {
    if (!writeName(record.name) || !writeU16(record.type) || !writeU16(record.rclass) || !writeU32(record.ttl))
        return false;
    const uint8_t* lengthAt = cursor;
    if (!writeU16(0))
        return false;
    bool written = false;
    switch (record.kind()) {
    case DnsRecordKind::address:
        written = writeBytes(&record.address, 4);
        break;
    case DnsRecordKind::name:
        written = writeName(record.target);
        break;
    case DnsRecordKind::soa:
        written = writeName(record.mname) && writeName(record.rname) && writeU32(record.serial) &&
                  writeU32(record.refresh) && writeU32(record.retry) && writeU32(record.expire) &&
                  writeU32(record.minimum);
        break;
    case DnsRecordKind::mailbox:
        written = writeName(record.rmailbx) && writeName(record.emailbx);
        break;
    case DnsRecordKind::mailExchange:
        written = writeU16(record.preference) && writeName(record.exchange);
        break;
    case DnsRecordKind::raw:
        written = record.rdata.size() <= 0xFFFF && writeBytes(record.rdata.begin(), record.rdata.size());
        break;
    }
    if (!written)
        return false;
    size_t dataLength = size_t(cursor - lengthAt - 2);
    uint8_t* lengthBytes = output + (lengthAt - begin);
    lengthBytes[0] = uint8_t(dataLength >> 8);
    lengthBytes[1] = uint8_t(dataLength);
    return true;
}

size_t DnsMessage::writeSection(const vector<DnsRecord>& records) {
    size_t written = 0;
    for (const DnsRecord& record : records) {
        const uint8_t* saved = cursor;
        size_t savedCompression = compression.size();
        if (written == 0xFFFF || !writeRecord(record)) {
            cursor = saved;
            compression.erase(compression.begin() + savedCompression, compression.end());
            break;
        }
        ++written;
    }
    return written;
}

int DnsMessage::write(uint8_t* buffer, size_t capacity) {
    compression.clear();
    if (capacity < headerSize)
        return -1;
    // Lengths are ints and compression offsets 14 bits: nothing is gained
    // from more than the largest datagram.
    if (capacity > 0xFFFF)
        capacity = 0xFFFF;
    output = buffer;
    begin = buffer;
    end = buffer + capacity;
    cursor = buffer + headerSize;

    size_t counts[4] = {0, 0, 0, 0};
    const char* lost = nullptr;
    for (const DnsQuestion& question : questions) {
        const uint8_t* saved = cursor;
        size_t savedCompression = compression.size();
        if (counts[0] == 0xFFFF || !writeQuestion(question)) {
            cursor = saved;
            compression.erase(compression.begin() + savedCompression, compression.end());
            break;
        }
        ++counts[0];
    }
    if (counts[0] < questions.size())
        lost = "questions truncated (!!!)";
    const vector<DnsRecord>* sections[3] = {&answers, &authority, &additional};
    static const char* const lostTexts[3] = {"answers truncated", "authority truncated", "additional truncated"};
    for (size_t section = 0; section < 3 && !lost; ++section) {
        counts[section + 1] = writeSection(*sections[section]);
        if (counts[section + 1] < sections[section]->size())
            lost = lostTexts[section];
    }

    for (size_t i = 0; i < 4; ++i) {
        header[4 + 2 * i] = uint8_t(counts[i] >> 8);
        header[5 + 2 * i] = uint8_t(counts[i]);
    }
    if (lost) {
        debugLog() << "DnsMessage: " << lost << endl;
        header[2] |= 0x02;
    }
    memcpy(buffer, header, headerSize);
    int length = int(cursor - begin);
    begin = cursor = end = nullptr;
    output = nullptr;
    return length;
}
