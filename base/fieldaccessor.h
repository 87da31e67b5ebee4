#pragma once
// `FieldAccessor`: moves one member of an object to and from the typed-field
// message of the managed routers. One kind per member type; the accessor
// holds the property's numeric id, and its field key is the id with the type
// bits of its kind: (id AND 0x07FFFFFF) OR tag.

#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

namespace nv {
class message;
}

class FieldAccessor : public RefCounted {
public:
    FieldAccessor(uint32_t id, uint32_t tag) : propertyId(id), fieldKey((id & 0x07FFFFFFu) | tag) {}

    // Changes the member only when the message has the field.
    virtual void load(const nv::message& message, void* member) = 0;
    // Always writes the field.
    virtual void save(nv::message& message, const void* member) = 0;

    uint32_t id() const { return propertyId; }
    uint32_t key() const { return fieldKey; }

private:
    uint32_t propertyId;
    uint32_t fieldKey;
};

// The kinds, by member type. The u32 kind also serves object ids, colours,
// times and IPv4 addresses; the u32 list kind also serves address lists.
RefPtr<FieldAccessor> createBoolFieldAccessor(uint32_t id);
RefPtr<FieldAccessor> createU32FieldAccessor(uint32_t id);
RefPtr<FieldAccessor> createU64FieldAccessor(uint32_t id);
RefPtr<FieldAccessor> createStringFieldAccessor(uint32_t id);
RefPtr<FieldAccessor> createBytesFieldAccessor(uint32_t id);
RefPtr<FieldAccessor> createU32ListFieldAccessor(uint32_t id);
RefPtr<FieldAccessor> createU64ListFieldAccessor(uint32_t id);
RefPtr<FieldAccessor> createStringListFieldAccessor(uint32_t id);
