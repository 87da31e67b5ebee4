#pragma once
// The type codes of object properties, the data classes a property belongs
// to and the save modes. A type code names how a member is held in the
// object, how it is encoded as a raw `Message` value and which convertor
// shows it by default; codes outside 1000 to 1015 hold other objects.

#include <stddef.h>
#include <stdint.h>

enum PropertyType : uint32_t {
    PROP_BOOL = 1000,         // bool, one byte 0 or 1
    PROP_U32 = 1001,          // uint32_t
    PROP_U64 = 1003,          // uint64_t
    PROP_STRING = 1004,       // string
    PROP_BYTES = 1005,        // vector<unsigned char>
    PROP_U32_LIST = 1006,     // vector<uint32_t>
    PROP_U64_LIST = 1007,     // vector<uint64_t>
    PROP_STRING_LIST = 1008,  // vector<string>
    PROP_OBJECT_ID = 1009,    // uint32_t id of another object, -1 for none
    PROP_COLOR = 1010,        // uint32_t colour, red in the lowest byte
    PROP_TIME = 1011,         // uint32_t seconds since 1970
    PROP_NONE = 1012,         // a member reached only through its convertor
    PROP_IP = 1013,           // uint32_t IPv4 address in network order
    PROP_IP_RANGE = 1014,     // two consecutive uint32_t addresses {first, second}
    PROP_IP_LIST = 1015,      // vector<uint32_t> of IPv4 addresses

    // A member holding another object (RefPtr); with PROP_LIST_FLAG a vector
    // of them. The element type's factory is kept beside the code.
    PROP_OBJECT = 1100,
};

// Set in the code of an object-kind property whose member is a list.
const uint32_t PROP_LIST_FLAG = 0x80000000u;

// Data classes of a property; a save or load takes the same bits and touches
// only properties whose mask shares a bit with them.
const uint32_t MASK_CONFIG = 0x1;  // settings users edit: requests, XML, packing
const uint32_t MASK_STATE = 0x2;   // state the server computes and reports
const uint32_t MASK_SERVER = 0x4;  // kept by the server alone

// Save modes in the high bits of a save mask.
const uint32_t SAVE_NON_DEFAULT = 0x10000000;  // only values that differ from the type's default
const uint32_t SAVE_CHANGED = 0x20000000;      // only values changed since the last such save
const uint32_t SAVE_MODE_BITS = 0x30000000;

// How a member is held, whatever the type code says about its meaning.
enum class MemberKind {
    none,          // nothing stored (PROP_NONE)
    boolean,       // bool
    u32,           // uint32_t
    u64,           // uint64_t
    text,          // string
    bytes,         // vector<unsigned char>
    u32List,       // vector<uint32_t>
    u64List,       // vector<uint64_t>
    textList,      // vector<string>
    addressRange,  // two uint32_t
    object,        // RefPtr to an object
    objectList,    // vector of RefPtr to objects
};

// True for the codes 1000 to 1015 other than 1002 (which is not a code).
bool isValueType(uint32_t type);
// Codes outside the value codes: the member holds other objects.
inline bool isObjectType(uint32_t type) {
    return !isValueType(type);
}
// The member kind of a code; `object` or `objectList` (by PROP_LIST_FLAG)
// for object-kind codes.
MemberKind memberKindOf(uint32_t type);
// Bytes the member of the code occupies in the object; 0 for codes without
// a member of their own (1002, 1012, object kinds).
size_t getPropertySize(uint32_t type);
