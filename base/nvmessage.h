#pragma once
// `nv::message`: the typed-field message of the managed routers' protocol,
// met inside server replies (router-side objects, tool replies). A field is
// named by a 32-bit key:
//   bits 31-27  value type (bit 31: an array)
//   bits 26-25  no meaning here, but part of the key
//   bit  24     the short flag of the byte form; never part of a stored key
//   bits 23-16  namespace (0xFF system, 0xFE standard, 0xFD local)
//   bits 15-0   id within the namespace
// One field per key; since the type is part of the key, one id may exist
// under several types. The accessors of a kind put that kind's type bits
// into the key they are given, so a bare id (`nv::STD_OBJS`) names the
// field of that kind.
//
// Byte form: the magic "M2", then per field the 4-byte little-endian key and
// the value; the message ends where the bytes end. An older form without the
// magic (a field count and 9-byte field headers) is read too.
//
// A message is a handle to a shared body (copy on write). Handing out a
// mutable reference into the body marks it not shareable: later copies copy
// it at once, so the reference never writes into someone else's message.

#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

// The system's error macros would replace some of the names below.
#pragma push_macro("ERROR_BUSY")
#pragma push_macro("ERROR_TIMEOUT")
#pragma push_macro("ERROR_UNKNOWN")
#undef ERROR_BUSY
#undef ERROR_TIMEOUT
#undef ERROR_UNKNOWN

namespace nv {

// Key bits.
const uint32_t typeMask = 0xF8000000u;
const uint32_t arrayBit = 0x80000000u;
const uint32_t shortFlag = 0x01000000u;

// The type bits of each value kind.
const uint32_t tagBool = 0x00000000u;
const uint32_t tagU32 = 0x08000000u;
const uint32_t tagU64 = 0x10000000u;
const uint32_t tagAddress = 0x18000000u;
const uint32_t tagString = 0x20000000u;
const uint32_t tagMessage = 0x28000000u;
const uint32_t tagRaw = 0x30000000u;
const uint32_t tagBoolArray = 0x80000000u;
const uint32_t tagU32Array = 0x88000000u;
const uint32_t tagU64Array = 0x90000000u;
const uint32_t tagAddressArray = 0x98000000u;
const uint32_t tagStringArray = 0xA0000000u;
const uint32_t tagMessageArray = 0xA8000000u;
const uint32_t tagRawArray = 0xB0000000u;

// Namespaces.
const uint32_t namespaceSystem = 0xFF;
const uint32_t namespaceStandard = 0xFE;
const uint32_t namespaceLocal = 0xFD;

// Ids of the system and standard namespaces (no type bits).
enum : uint32_t {
    SYS_TO = 0xFF0001,
    SYS_FROM = 0xFF0002,
    SYS_TYPE = 0xFF0003,
    SYS_STATUS = 0xFF0004,
    SYS_REPLYEXP = 0xFF0005,
    SYS_REQID = 0xFF0006,
    SYS_CMD = 0xFF0007,
    SYS_ERRNO = 0xFF0008,
    SYS_ERRSTR = 0xFF0009,
    SYS_USER = 0xFF000A,
    SYS_POLICY = 0xFF000B,
    SYS_CTRL = 0xFF000D,
    SYS_CTRL_ARG = 0xFF000F,
    SYS_USER_ID = 0xFF0010,
    SYS_NOTIFYCMD = 0xFF0011,
    SYS_ORIGINATOR = 0xFF0012,
    SYS_RADDR6 = 0xFF0013,
    SYS_DREASON = 0xFF0016,

    STD_ID = 0xFE0001,
    STD_OBJS = 0xFE0002,
    STD_GETALLID = 0xFE0003,
    STD_GETALLNO = 0xFE0004,
    STD_NEXTID = 0xFE0005,
    STD_UNDOID = 0xFE0006,
    STD_DYNAMIC = 0xFE0007,
    STD_INACTIVE = 0xFE0008,
    STD_DESCR = 0xFE0009,
    STD_DISABLED = 0xFE000A,
    STD_FINISHED = 0xFE000B,
    STD_FILTER = 0xFE000C,
    STD_PRESET = 0xFE000D,
    STD_PAGENO = 0xFE000E,
    STD_PAGE = 0xFE000F,
    STD_NAME = 0xFE0010,
    STD_INTERVAL = 0xFE0011,
    STD_VERSION = 0xFE0012,
    STD_DEAD = 0xFE0013,
    STD_COUNT = 0xFE0014,
    STD_GETALL_COOKIE = 0xFE0015,
    STD_QUERY = 0xFE0016,
    STD_QUERY_OP = 0xFE0017,
    STD_MAXOBJS = 0xFE0018,
    STD_OBJ_COUNT = 0xFE0019,
    STD_CLASS = 0xFE001A,
    STD_SNMP_QUERY = 0xFE001B,
};

// Values of SYS_TYPE, SYS_STATUS and SYS_DREASON.
enum : uint32_t {
    TYPE_REQUEST = 1,
    TYPE_REPLY = 2,
    STATUS_OK = 1,
    STATUS_ERROR = 2,
    DREASON_DISCONNECTED = 0,
    DREASON_CRASHED = 1,
};

// Values of SYS_CMD.
enum : uint32_t {
    CMD_NOOP = 0xFE0000,
    CMD_GETPOLICIES = 0xFE0001,
    CMD_GETOBJ = 0xFE0002,
    CMD_SETOBJ = 0xFE0003,
    CMD_GETALL = 0xFE0004,
    CMD_ADDOBJ = 0xFE0005,
    CMD_REMOVEOBJ = 0xFE0006,
    CMD_MOVEOBJ = 0xFE0007,
    CMD_SETFORM = 0xFE0008,
    CMD_NOTIFY = 0xFE000B,
    CMD_GET = 0xFE000D,
    CMD_SET = 0xFE000E,
    CMD_START = 0xFE000F,
    CMD_POLL = 0xFE0010,
    CMD_CANCEL = 0xFE0011,
    CMD_SUBSCRIBE = 0xFE0012,
    CMD_UNSUBSCRIBE = 0xFE0013,
    CMD_DISCONNECTED = 0xFE0014,
    CMD_GETCOUNT = 0xFE0015,
    CMD_RESET = 0xFE0016,
};

// Values of SYS_ERRNO.
enum : uint32_t {
    ERROR_OK = 0,
    ERROR_UNKNOWN = 0xFE0001,
    ERROR_BRKPATH = 0xFE0002,
    ERROR_NOTIMP = 0xFE0003,
    ERROR_UNKNOWNID = 0xFE0004,
    ERROR_MISSING = 0xFE0005,
    ERROR_FAILED = 0xFE0006,
    ERROR_EXISTS = 0xFE0007,
    ERROR_NOTALLOWED = 0xFE0009,
    ERROR_TOOBIG = 0xFE000A,
    ERROR_UNKNOWNNEXTID = 0xFE000B,
    ERROR_BUSY = 0xFE000C,
    ERROR_TIMEOUT = 0xFE000D,
    ERROR_TOOMUCH = 0xFE000E,
};

// An IPv6 address as its 16 bytes.
struct address {
    unsigned char bytes[16];
};
bool operator==(const address& first, const address& second);
inline bool operator!=(const address& first, const address& second) {
    return !(first == second);
}

typedef vector<unsigned char> bytes;

class message {
public:
    struct Body;

    message() : body(nullptr), whole(true) {}
    // Reads the byte form into a fresh message; `valid` tells whether the
    // bytes were read whole.
    message(const void* data, size_t size);
    explicit message(const bytes& data);
    message(const message& other);
    message(message&& other) noexcept : body(other.body), whole(other.whole) { other.body = nullptr; }
    ~message();
    message& operator=(const message& other);
    message& operator=(message&& other) noexcept;

    bool valid() const { return whole; }
    // Reads the byte form into the message, replacing fields of the same
    // key. True when the input was read whole; the fields read before a
    // fault stay. An empty input is an empty message.
    bool read(const void* data, size_t size);

    // Presence: a truth value, a 32-bit number, a field of the other scalar
    // kinds (the full key), an array (the full key).
    bool hasBool(uint32_t key) const;
    bool hasU32(uint32_t key) const;
    bool has(uint32_t key) const;
    bool hasArray(uint32_t key) const;

    // The stored value or the default.
    bool getBool(uint32_t key, bool fallback = false) const;
    uint32_t getU32(uint32_t key, uint32_t fallback = 0) const;
    uint64_t getU64(uint32_t key, uint64_t fallback = 0) const;
    string getString(uint32_t key, const string& fallback = string()) const;
    bytes getRaw(uint32_t key, const bytes& fallback = bytes()) const;
    // A nested message in its byte form; read it by constructing a message.
    bytes getMessage(uint32_t key, const bytes& fallback = bytes()) const;

    // The elements of an array field (the full key), 0 when absent.
    size_t arraySize(uint32_t key) const;
    // Arrays as stored; an empty array when absent.
    const vector<bool>& getBoolArray(uint32_t key) const;
    const vector<uint32_t>& getU32Array(uint32_t key) const;
    const vector<uint64_t>& getU64Array(uint32_t key) const;
    const vector<string>& getStringArray(uint32_t key) const;
    const vector<bytes>& getMessageArrayBytes(uint32_t key) const;
    // The nested messages, each read from its bytes (check `valid`).
    vector<message> getMessageArray(uint32_t key) const;

    void setBool(uint32_t key, bool value);
    void setU32(uint32_t key, uint32_t value);
    void setU64(uint32_t key, uint64_t value);
    void setAddress(uint32_t key, const address& value);
    void setString(uint32_t key, const string& value);
    void setRaw(uint32_t key, const bytes& value);
    void setMessage(uint32_t key, const bytes& value);
    // False, and nothing stored, when the message has no byte form.
    bool setMessage(uint32_t key, const message& value);

    void setBoolArray(uint32_t key, const vector<bool>& value);
    void setU32Array(uint32_t key, const vector<uint32_t>& value);
    void setU64Array(uint32_t key, const vector<uint64_t>& value);
    void setAddressArray(uint32_t key, const vector<address>& value);
    void setStringArray(uint32_t key, const vector<string>& value);
    void setRawArray(uint32_t key, const vector<bytes>& value);
    void setMessageArray(uint32_t key, const vector<bytes>& value);

    // Mutable references to a field's value, the field made (0, zeroes or
    // empty) when absent. They mark the body not shareable and stay valid
    // until the next field is added or removed.
    bool& boolRef(uint32_t key);
    uint32_t& u32Ref(uint32_t key);
    string& stringRef(uint32_t key);
    vector<uint32_t>& u32ArrayRef(uint32_t key);
    vector<bytes>& messageArrayRef(uint32_t key);

    bool removeBool(uint32_t key);
    bool removeU32(uint32_t key);
    bool remove(uint32_t key);
    void clear();

    // Every key: truth values, 32-bit numbers, other scalars, arrays.
    vector<uint32_t> keys() const;
    size_t fieldCount() const;

    // An upper bound of the byte form's size.
    size_t size() const;
    // Writes the byte form; returns its length, or -1 when it does not fit
    // in the capacity (logged) or a length exceeds the 16 bits of the form.
    int flatten(void* buffer, size_t capacity) const;
    bool flatten(bytes& output) const;

    // Whether the two share one body (tests).
    bool sharesBodyWith(const message& other) const { return body && body == other.body; }
    // Slots of the 32-bit number table, 0 before the first number (tests).
    size_t u32TableSlots() const;

private:
    friend bool operator==(const message& first, const message& second);
    Body* mutableBody();
    Body* unshareableBody();

    Body* body;
    bool whole;
};

// Equal when both hold the same keys with equal values (nested messages
// compared by their bytes).
bool operator==(const message& first, const message& second);
inline bool operator!=(const message& first, const message& second) {
    return !(first == second);
}

}  // namespace nv

#pragma pop_macro("ERROR_UNKNOWN")
#pragma pop_macro("ERROR_TIMEOUT")
#pragma pop_macro("ERROR_BUSY")
