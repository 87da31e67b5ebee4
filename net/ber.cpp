#include "net/ber.h"

#include "base/log.h"

namespace {

const char outPrefix[] = "SNMP OutStream: ";
const char inPrefix[] = "SNMP InStream: ";

// Number of bytes of a length in long form (without the 0x8n byte).
size_t longLengthBytes(size_t length) {
    size_t count = 0;
    while (length) {
        ++count;
        length >>= 8;
    }
    return count;
}

// Appends a base-128 sub-identifier, most significant group first.
void putSubidentifier(vector<uint8_t>& out, uint64_t value) {
    uint8_t groups[10];
    size_t count = 0;
    do {
        groups[count++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value);
    while (count > 1)
        out.push_back(uint8_t(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

}  // namespace

// ---- OutStream

OutStream::OutStream()
    : authParametersPosition(0),
      scopedPduPosition(0),
      quiet(false),
      errorStatusPosition(0),
      errorIndexPosition(0),
      failure(false) {}

void OutStream::fail(const char* reason) {
    if (!quiet)
        debugLog() << outPrefix << reason << endl;
    failure = true;
}

void OutStream::putTag(uint8_t tag) {
    buffer.push_back(tag);
}

void OutStream::putLength(size_t length) {
    if (length < 128) {
        buffer.push_back(uint8_t(length));
        return;
    }
    if (length > maximumLength) {
        fail("length too long");
        return;
    }
    size_t count = longLengthBytes(length);
    buffer.push_back(uint8_t(0x80 | count));
    while (count--)
        buffer.push_back(uint8_t(length >> (8 * count)));
}

void OutStream::putInt(int32_t value, uint8_t tag) {
    uint32_t bits = uint32_t(value);
    size_t count = 4;
    // Drop a leading 0x00 or 0xFF while the next byte still carries the sign.
    while (count > 1) {
        uint32_t top = (bits >> (8 * (count - 1))) & 0xFF;
        uint32_t nextSign = (bits >> (8 * (count - 1) - 1)) & 1;
        if ((top == 0x00 && !nextSign) || (top == 0xFF && nextSign))
            --count;
        else
            break;
    }
    putTag(tag);
    putLength(count);
    while (count--)
        buffer.push_back(uint8_t(bits >> (8 * count)));
}

void OutStream::putUnsigned(uint32_t value, uint8_t tag) {
    putU64(value, tag);
}

void OutStream::putU64(uint64_t value, uint8_t tag) {
    size_t count = 1;
    while (count < 8 && (value >> (8 * count)))
        ++count;
    bool pad = (value >> (8 * count - 1)) & 1;
    putTag(tag);
    putLength(count + (pad ? 1 : 0));
    if (pad)
        buffer.push_back(0);
    while (count--)
        buffer.push_back(uint8_t(value >> (8 * count)));
}

void OutStream::putString(const uint8_t* bytes, size_t length, uint8_t tag) {
    putTag(tag);
    putLength(length);
    if (length)
        buffer.insert(buffer.end(), bytes, bytes + length);
}

void OutStream::putString(const string& bytes, uint8_t tag) {
    putString(reinterpret_cast<const uint8_t*>(bytes.begin()), bytes.size(), tag);
}

void OutStream::putString(const vector<uint8_t>& bytes, uint8_t tag) {
    putString(bytes.begin(), bytes.size(), tag);
}

void OutStream::putNull(uint8_t tag) {
    putTag(tag);
    putLength(0);
}

void OutStream::putOid(const vector<uint32_t>& oid, uint8_t tag) {
    if (oid.size() < 2) {
        fail("cannot encode OID shorter that 2");
        return;
    }
    if (oid.size() > berMaximumOidComponents || oid[0] > 2 || (oid[0] < 2 && oid[1] >= 40)) {
        fail("encoding invalid OID");
        return;
    }
    // At most 5 bytes per component; the first two share one.
    vector<uint8_t> contents;
    contents.reserve(5 * oid.size());
    putSubidentifier(contents, uint64_t(oid[0]) * 40 + oid[1]);
    for (size_t i = 2; i < oid.size(); ++i)
        putSubidentifier(contents, oid[i]);
    putString(contents, tag);
}

void OutStream::openSequence(uint8_t tag) {
    putTag(tag);
    buffer.push_back(0);
    sequenceStarts.push_back(buffer.size());
}

void OutStream::closeSequence() {
    if (sequenceStarts.empty()) {
        fail("no sequence");
        return;
    }
    size_t start = sequenceStarts.back();
    sequenceStarts.pop_back();
    size_t length = buffer.size() - start;
    if (length < 128) {
        buffer[start - 1] = uint8_t(length);
        return;
    }
    if (length > maximumLength) {
        fail("sequence too long");
        return;
    }
    size_t count = longLengthBytes(length);
    buffer[start - 1] = uint8_t(0x80 | count);
    uint8_t lengthBytes[2];
    for (size_t i = 0; i < count; ++i)
        lengthBytes[i] = uint8_t(length >> (8 * (count - 1 - i)));
    buffer.insert(buffer.begin() + start, lengthBytes, lengthBytes + count);
    // Everything recorded inside the sequence moved with its contents.
    size_t* positions[] = {&authParametersPosition, &scopedPduPosition, &errorStatusPosition, &errorIndexPosition};
    for (size_t* position : positions)
        if (*position >= start)
            *position += count;
}

void OutStream::putSmallInteger(size_t& position, uint32_t value) {
    if (!position) {
        putTag(BER_INTEGER);
        putLength(1);
        position = buffer.size();
        buffer.push_back(0);
    }
    buffer[position] = uint8_t(value);
}

void OutStream::putErrorStatus(uint32_t value) {
    putSmallInteger(errorStatusPosition, value);
}

void OutStream::putErrorIndex(uint32_t value) {
    putSmallInteger(errorIndexPosition, value);
}

// ---- InStream

InStream::InStream() : securityState(SNMP_STATE_PLAIN), quiet(false), cursor(0), replaced(false) {}

InStream::InStream(const uint8_t* data, size_t length)
    : securityState(SNMP_STATE_PLAIN), quiet(false), buffer(data, data + length), cursor(0), replaced(false) {}

bool InStream::fail(size_t start, const char* reason) {
    if (!quiet)
        debugLog() << inPrefix << reason << endl;
    cursor = start;
    return false;
}

int InStream::peekTag() const {
    return cursor < limit() ? buffer[cursor] : -1;
}

bool InStream::getLength(size_t& length) {
    size_t start = cursor;
    size_t end = limit();
    if (cursor >= end)
        return fail(start, "malformed in getLen");
    uint8_t first = buffer[cursor++];
    if (first < 0x80) {
        length = first;
        return true;
    }
    if (first == 0x80)
        return fail(start, "we don't support indefinite lengths");
    size_t count = first & 0x7F;
    if (count > 4)
        return fail(start, "we can't support data lengths that long");
    if (count > end - cursor)
        return fail(start, "malformed in getLen");
    size_t value = 0;
    while (count--)
        value = value << 8 | buffer[cursor++];
    length = value;
    return true;
}

bool InStream::header(size_t& length, const char* overflow) {
    size_t start = cursor;
    if (cursor >= limit())
        return fail(start, overflow);
    ++cursor;
    if (!getLength(length)) {
        cursor = start;
        return false;
    }
    if (length > limit() - cursor)
        return fail(start, overflow);
    return true;
}

bool InStream::enterSequence(size_t* length) {
    size_t contents;
    if (!header(contents, "sequence overflow of message"))
        return false;
    sequenceEnds.push_back(cursor + contents);
    if (length)
        *length = contents;
    return true;
}

bool InStream::exitSequence() {
    if (sequenceEnds.empty()) {
        if (!quiet)
            debugLog() << inPrefix << "exitSeq when seqEndp is empty!" << endl;
        return false;
    }
    cursor = sequenceEnds.back();
    sequenceEnds.pop_back();
    return true;
}

bool InStream::getInt(uint32_t& value) {
    size_t start = cursor;
    size_t length;
    if (!header(length, "get int overflow of message"))
        return false;
    if (length >= 6)
        return fail(start, "I don't support such large integers");
    if (length == 5 && buffer[cursor] != 0)
        return fail(start, "I don't support such large integers 2");
    uint32_t result = 0;
    if (length && (buffer[cursor] & 0x80))
        result = 0xFFFFFFFF;
    for (size_t i = 0; i < length; ++i)
        result = result << 8 | buffer[cursor++];
    value = result;
    return true;
}

bool InStream::getInt(int32_t& value) {
    uint32_t bits;
    if (!getInt(bits))
        return false;
    value = int32_t(bits);
    return true;
}

bool InStream::getString(string& value) {
    size_t length;
    if (!header(length, "get string overflow of message"))
        return false;
    value.assign(reinterpret_cast<const char*>(buffer.begin() + cursor), length);
    cursor += length;
    return true;
}

bool InStream::getString(vector<uint8_t>& value) {
    size_t length;
    if (!header(length, "get string overflow of message"))
        return false;
    value.assign(buffer.begin() + cursor, buffer.begin() + cursor + length);
    cursor += length;
    return true;
}

bool InStream::getNull() {
    size_t length;
    if (!header(length, "get null overflow of message"))
        return false;
    cursor += length;
    return true;
}

bool InStream::skip() {
    size_t length;
    if (!header(length, "skip overflow of message"))
        return false;
    cursor += length;
    return true;
}

bool InStream::getOid(vector<uint32_t>& oid) {
    size_t start = cursor;
    size_t length = 0;
    {
        size_t check = cursor;
        if (cursor < limit()) {
            ++cursor;
            if (!getLength(length)) {
                cursor = start;
                return false;
            }
        }
        if (check >= limit() || length > limit() - cursor) {
            if (!quiet)
                debugLog() << inPrefix << "get oid overflow of message" << unsigned(start) << " "
                           << unsigned(buffer.size()) << endl;
            cursor = start;
            return false;
        }
    }
    vector<uint32_t> result;
    if (!length) {
        result.push_back(0);
        result.push_back(0);
        oid.swap(result);
        return true;
    }
    // Each component takes a byte at least (the first byte holds two): one
    // block.
    result.reserve(length < berMaximumOidComponents ? length + 1 : berMaximumOidComponents + 1);
    const uint8_t* next = buffer.begin() + cursor;
    const uint8_t* end = next + length;
    bool first = true;
    while (next < end) {
        if (result.size() >= berMaximumOidComponents)
            return fail(start, "malformed oid");
        // The first sub-identifier holds two components: up to 2^32 - 1 + 80.
        uint64_t highest = first ? uint64_t(0xFFFFFFFF) + 80 : uint64_t(0xFFFFFFFF);
        if (*next == 0x80)
            return fail(start, "malformed oid");
        uint64_t value = 0;
        bool complete = false;
        while (next < end) {
            uint8_t byte = *next++;
            value = value << 7 | (byte & 0x7F);
            if (value > highest)
                return fail(start, "malformed oid");
            if (!(byte & 0x80)) {
                complete = true;
                break;
            }
        }
        if (!complete)
            return fail(start, "malformed oid");
        if (first) {
            uint32_t top = value < 40 ? 0 : value < 80 ? 1 : 2;
            result.push_back(top);
            result.push_back(uint32_t(value - 40 * top));
            first = false;
        } else {
            result.push_back(uint32_t(value));
        }
    }
    if (result.size() > berMaximumOidComponents)
        return fail(start, "malformed oid");
    cursor += length;
    oid.swap(result);
    return true;
}

bool InStream::getU64(uint64_t& value) {
    size_t start = cursor;
    size_t length;
    if (!header(length, "get 64 overflow of message"))
        return false;
    if (length > 9 || (length == 9 && buffer[cursor] != 0))
        return fail(start, "invalig counter64 size");
    uint64_t result = 0;
    for (size_t i = 0; i < length; ++i)
        result = result << 8 | buffer[cursor++];
    value = result;
    return true;
}

void InStream::replaceRest(const vector<uint8_t>& plain) {
    if (!replaced) {
        original.swap(buffer);
        replaced = true;
    }
    buffer = plain;
    cursor = 0;
    sequenceEnds.clear();
}
