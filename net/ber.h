#pragma once
// The part of ASN.1 BER that SNMP messages use: sequences, INTEGER and the
// unsigned application types, OCTET STRING, NULL, OBJECT IDENTIFIER and
// Counter64, with definite lengths only. `OutStream` builds a message,
// `InStream` reads one. Pure code.
//
// Reading is bounded twice: every length is unsigned and must fit inside
// the innermost sequence entered (or the buffer), so nothing is read past
// the datagram and no value straddles the end of its sequence. A failed
// read logs one line, returns false and consumes nothing.

#include "base/valueset.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

// The types of a variable's value by their tags (universal, then SNMP's
// application tags), as a walk shows them and a probe compares them.
#define SNMP_VALUE_TYPE_VALUES(row)                                                                           \
    row(boolean, 0x01, "boolean") row(integer, 0x02, "integer") row(bitString, 0x03, "bit string")            \
    row(octetString, 0x04, "octet string") row(null, 0x05, "null") row(objectId, 0x06, "object id")          \
    row(sequence, 0x10, "sequence") row(set, 0x11, "set") row(ipAddress, 0x40, "ip address")                  \
    row(counter, 0x41, "counter") row(gauge, 0x42, "gauge") row(timeticks, 0x43, "timeticks")                \
    row(opaque, 0x44, "opaque") row(nsap, 0x45, "nsap") row(counter64, 0x46, "counter64")                     \
    row(unsignedInteger, 0x47, "unsigned integer")
VALUE_SET(SnmpValueType, snmpValueTypeChoices, SNMP_VALUE_TYPE_VALUES)

// Tags (one byte each).
enum BerTag : uint8_t {
    BER_INTEGER = uint8_t(SnmpValueType::integer),
    BER_OCTET_STRING = uint8_t(SnmpValueType::octetString),
    BER_NULL = uint8_t(SnmpValueType::null),
    BER_OID = uint8_t(SnmpValueType::objectId),
    BER_SEQUENCE = 0x30,
    BER_IP_ADDRESS = uint8_t(SnmpValueType::ipAddress),
    BER_COUNTER32 = uint8_t(SnmpValueType::counter),
    BER_GAUGE32 = uint8_t(SnmpValueType::gauge),
    BER_TIME_TICKS = uint8_t(SnmpValueType::timeticks),
    BER_OPAQUE = uint8_t(SnmpValueType::opaque),
    BER_COUNTER64 = uint8_t(SnmpValueType::counter64),
    BER_UNSIGNED32 = uint8_t(SnmpValueType::unsignedInteger),
    // The exception of a variable past the end of the agent's view.
    BER_END_OF_MIB_VIEW = 0x82,
    BER_GET_REQUEST = 0xA0,
    BER_GET_NEXT_REQUEST = 0xA1,
    BER_RESPONSE = 0xA2,
    BER_GET_BULK_REQUEST = 0xA5,
    BER_REPORT = 0xA8,
};

// SNMP limits an OID to this many components.
const size_t berMaximumOidComponents = 128;

class OutStream {
public:
    OutStream();

    void putTag(uint8_t tag);
    // Lengths written: at most two bytes long. A message is sent as one
    // datagram, which carries less; InStream reads longer forms.
    static const size_t maximumLength = 65535;

    // Definite length in minimal form: short below 128, else 0x81 or 0x82
    // and the big-endian bytes. Longer fails the stream.
    void putLength(size_t length);
    // A signed value in the fewest bytes that keep its sign.
    void putInt(int32_t value, uint8_t tag = BER_INTEGER);
    // An unsigned value; a leading 0x00 keeps a set top bit from reading as
    // a sign (5 bytes from 0x80000000).
    void putUnsigned(uint32_t value, uint8_t tag);
    void putU64(uint64_t value, uint8_t tag = BER_COUNTER64);
    void putString(const uint8_t* bytes, size_t length, uint8_t tag = BER_OCTET_STRING);
    void putString(const string& bytes, uint8_t tag = BER_OCTET_STRING);
    void putString(const vector<uint8_t>& bytes, uint8_t tag = BER_OCTET_STRING);
    void putNull(uint8_t tag = BER_NULL);
    // At least two and at most berMaximumOidComponents components; the
    // first at most 2, the second below 40 unless the first is 2. Otherwise
    // logs, writes nothing and marks the stream failed.
    void putOid(const vector<uint32_t>& oid, uint8_t tag = BER_OID);

    // Tag and a one-byte length placeholder, widened on close.
    void openSequence(uint8_t tag = BER_SEQUENCE);
    // Fills in the length of the innermost open sequence. Recorded
    // positions after the placeholder move with any bytes inserted. A
    // sequence longer than maximumLength fails the stream.
    void closeSequence();

    // The error status and index of a PDU: the first call writes an
    // INTEGER of length 1, every call stores the low byte of the value.
    void putErrorStatus(uint32_t value);
    void putErrorIndex(uint32_t value);

    const vector<uint8_t>& bytes() const { return buffer; }
    vector<uint8_t>& bytes() { return buffer; }
    size_t size() const { return buffer.size(); }
    size_t openSequences() const { return sequenceStarts.size(); }
    // True once an operation could not write what it was asked to; such a
    // message must not be sent.
    bool failed() const { return failure; }
    void fail(const char* reason);

    // Offsets of the version 3 authentication parameters (the 12 bytes)
    // and of the scoped PDU; 0 until recorded.
    size_t authParametersPosition;
    size_t scopedPduPosition;
    // Failures are not written to the debug log (which only the GUI thread
    // may write): set on the native I/O loop's thread.
    bool quiet;

private:
    void putSmallInteger(size_t& position, uint32_t value);

    vector<uint8_t> buffer;
    // For each open sequence, the offset just after its placeholder.
    vector<size_t> sequenceStarts;
    size_t errorStatusPosition;
    size_t errorIndexPosition;
    bool failure;
};

// Security state of a received version 3 message.
enum SnmpSecurityState {
    SNMP_STATE_PLAIN = 0,
    SNMP_STATE_AUTHENTICATED = 1,
    SNMP_STATE_ENCRYPTED = 2,  // authenticated and encrypted
};

class InStream {
public:
    InStream();
    InStream(const uint8_t* data, size_t length);

    // The byte at the cursor, -1 at the end of the current sequence.
    int peekTag() const;
    // Getters skip the tag byte without checking it (check it with
    // peekTag where it matters).
    // Reads a length after the cursor; does not check it against the
    // buffer (the getters do).
    bool getLength(size_t& length);
    // Enters the contents of a sequence (any constructed tag).
    bool enterSequence(size_t* length = nullptr);
    // Leaves the innermost sequence, skipping what was not read.
    bool exitSequence();
    // Big-endian, sign-extended from the first byte, kept as 32 bits; five
    // bytes only with a leading 0 (unsigned values from 0x80000000).
    bool getInt(uint32_t& value);
    bool getInt(int32_t& value);
    bool getString(string& value);
    bool getString(vector<uint8_t>& value);
    bool getNull();
    // Any well-formed OID; contents of length 0 read as 0.0. A component
    // cut off, longer than 32 bits, starting with the padding byte 0x80, or
    // one too many fails the whole OID.
    bool getOid(vector<uint32_t>& oid);
    // Unsigned, up to 8 bytes, or 9 with a leading 0 (values from 2^63).
    bool getU64(uint64_t& value);
    // Skips one element whatever its type.
    bool skip();

    size_t position() const { return cursor; }
    size_t remaining() const { return limit() - cursor; }
    bool atEnd() const { return cursor >= limit(); }
    size_t depth() const { return sequenceEnds.size(); }
    const vector<uint8_t>& bytes() const { return buffer; }

    // Goes on reading from the given bytes, which stand for the rest of
    // the message (a decrypted scoped PDU): the datagram as received is
    // kept, the sequences entered are forgotten.
    void replaceRest(const vector<uint8_t>& plain);
    // The datagram as it arrived, before any replacement.
    const vector<uint8_t>& received() const { return replaced ? original : buffer; }

    int securityState;
    // Failures are not written to the debug log (which only the GUI thread
    // may write): set on the native I/O loop's thread.
    bool quiet;

private:
    size_t limit() const { return sequenceEnds.empty() ? buffer.size() : sequenceEnds.back(); }
    // Reads tag and length at the cursor and checks that the contents fit;
    // on success the cursor is at the contents.
    bool header(size_t& length, const char* overflow);
    bool fail(size_t start, const char* reason);

    vector<uint8_t> buffer;
    vector<size_t> sequenceEnds;
    size_t cursor;
    vector<uint8_t> original;
    bool replaced;
};
