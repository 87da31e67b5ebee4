#pragma once
// `ListAccessor`: how a list convertor walks a list member without knowing
// its element type. Elements are made on the heap by the accessor and freed
// by it; `get` copies an element out of the list, `append` a copy into it.

#include "core/refcounted.h"

#include <stddef.h>
#include <stdint.h>

#include "core/refptr.h"
#include "core/vector.h"

class ListAccessor : public RefCounted {
public:
    // A new element holding the element type's zero value.
    virtual void* newElement() = 0;
    virtual void freeElement(void* element) = 0;
    virtual size_t count(const void* list) = 0;
    // Copies the element at the index into `element`; nothing when the index
    // is out of range.
    virtual void get(const void* list, size_t index, void* element) = 0;
    virtual void clear(void* list) = 0;
    virtual void append(void* list, const void* element) = 0;
};

// vector<uint32_t> of u32 elements.
RefPtr<ListAccessor> createU32ListAccessor();
// vector<uint64_t> of u64 elements.
RefPtr<ListAccessor> createU64ListAccessor();
// vector<uint32_t> holding pairs {low, high}; the element is two u32.
RefPtr<ListAccessor> createRangeListAccessor();
// vector<string> of texts.
RefPtr<ListAccessor> createStringListAccessor();
// One byte string cut into elements of `size` bytes (count = length / size);
// the element is a byte vector of that size, appended as exactly `size`
// bytes (cut or padded with zeroes).
RefPtr<ListAccessor> createChunkListAccessor(size_t size);

// A vector of u32 from an argument list that ends with 4294967295.
vector<uint32_t> makeU32Vector(uint32_t first, ...);
