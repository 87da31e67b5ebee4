#include "base/propertytype.h"

#include "core/text.h"
#include "core/vector.h"

bool isValueType(uint32_t type) {
    switch (type) {
    case PROP_BOOL:
    case PROP_U32:
    case PROP_U64:
    case PROP_STRING:
    case PROP_BYTES:
    case PROP_U32_LIST:
    case PROP_U64_LIST:
    case PROP_STRING_LIST:
    case PROP_OBJECT_ID:
    case PROP_COLOR:
    case PROP_TIME:
    case PROP_NONE:
    case PROP_IP:
    case PROP_IP_RANGE:
    case PROP_IP_LIST:
        return true;
    default:
        return false;
    }
}

MemberKind memberKindOf(uint32_t type) {
    switch (type) {
    case PROP_BOOL:
        return MemberKind::boolean;
    case PROP_U32:
    case PROP_OBJECT_ID:
    case PROP_COLOR:
    case PROP_TIME:
    case PROP_IP:
        return MemberKind::u32;
    case PROP_U64:
        return MemberKind::u64;
    case PROP_STRING:
        return MemberKind::text;
    case PROP_BYTES:
        return MemberKind::bytes;
    case PROP_U32_LIST:
    case PROP_IP_LIST:
        return MemberKind::u32List;
    case PROP_U64_LIST:
        return MemberKind::u64List;
    case PROP_STRING_LIST:
        return MemberKind::textList;
    case PROP_NONE:
        return MemberKind::none;
    case PROP_IP_RANGE:
        return MemberKind::addressRange;
    default:
        return type & PROP_LIST_FLAG ? MemberKind::objectList : MemberKind::object;
    }
}

size_t getPropertySize(uint32_t type) {
    if (!isValueType(type))
        return 0;
    switch (memberKindOf(type)) {
    case MemberKind::boolean:
        return 1;
    case MemberKind::u32:
        return 4;
    case MemberKind::u64:
    case MemberKind::addressRange:
        return 8;
    case MemberKind::text:
        return sizeof(string);
    case MemberKind::bytes:
        return sizeof(vector<unsigned char>);
    case MemberKind::u32List:
        return sizeof(vector<uint32_t>);
    case MemberKind::u64List:
        return sizeof(vector<uint64_t>);
    case MemberKind::textList:
        return sizeof(vector<string>);
    default:
        return 0;
    }
}
