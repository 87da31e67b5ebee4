#pragma once
// Mapper convertors: for an id, the objects of an enumeration that refer to
// it through a key member (a u32, or a vector<uint32_t> with keyIsList),
// each shown through an element convertor applied to another member of the
// object; joined by ", " (CR LF with multiline). Display only: fromString
// stores 4294967295 whatever the text, which is also the unset value.
// Ordered by text. Members are named by byte offsets in the objects.

#include "base/convertor.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stddef.h>
#include <stdint.h>

class IEnum;
class ObjectFilter;

// A mapper's options: its texts one a line (CR LF) rather than joined by
// ", "; a key member that is a vector<uint32_t> rather than a u32; and for
// the fast mapper, a filter whose rejected objects are not shown.
struct MapperArgs {
    MapperArgs& multiline(bool on = true) {
        isMultiline = on;
        return *this;
    }
    MapperArgs& keyIsList(bool on = true) {
        isKeyList = on;
        return *this;
    }
    MapperArgs& only(ObjectFilter* filter) {
        onlyFilter = filter;
        return *this;
    }

    bool isMultiline = false;
    bool isKeyList = false;
    ObjectFilter* onlyFilter = nullptr;
};

// The objects whose key equals the id (or whose key list contains it), in
// the enumeration's order. It walks the enumeration once into an index that
// any change notification of the enumeration drops, and fires no event of
// its own. The holder (may be null) is kept alive with the convertor, for
// enumerations that live in something else.
RefPtr<Convertor> createFastMapperConvertor(RefCounted* holder, IEnum* enumeration, size_t keyOffset,
                                            size_t valueOffset, const RefPtr<Convertor>& element,
                                            const MapperArgs& args = MapperArgs());
// Keeps a table from key to the ascending ids of the objects with that key,
// kept current by the enumeration's notifications, and fires its event
// source whenever the table changed or the source (may be null: an
// enumeration the element texts depend on) announced a change.
RefPtr<Convertor> createMultiMapperConvertor(IEnum* source, IEnum* enumeration, size_t keyOffset, size_t valueOffset,
                                             const RefPtr<Convertor>& element, const MapperArgs& args = MapperArgs());
