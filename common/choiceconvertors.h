#pragma once
// Convertors of values chosen from an enumeration: an item id shown by the
// item's name, a number shown by name where an item has it, a bit set shown
// as the names of its bits. Each keeps its enumeration for its lifetime and
// fires its event source whenever the enumeration announces a change, so
// that views redraw the names. Each factory answers a new convertor in a
// RefPtr.
//
// A text names an item when it equals the item's name byte for byte (the
// first such item in the enumeration's order), or when it is the decimal id
// of an item.

#include "base/convertor.h"
#include "core/refptr.h"

#include <stdint.h>

class IEnum;

// u32 item id shown as the item's name (empty when no item has it). A text
// naming no item is invalid; fromString still stores a number it reads, and
// 4294967295 for any other text. Set when an item has the id; reset stores
// 0. Ordered by the item names. getIface(20) answers the enumeration.
RefPtr<Convertor> createSelectionConvertor(IEnum* enumeration);
// As the selection, ordered by id.
RefPtr<Convertor> createSelectionByIdConvertor(IEnum* enumeration);
// u32 shown as the name of the item with that id, else as a number in the
// base (2, 8, 16, else 10). A text naming an item gives its id; any other is
// read as a number in the base, valid within [minimum, maximum]. Unset 0.
RefPtr<Convertor> createEnumNumberConvertor(const RefPtr<IEnum>& enumeration, uint32_t base, uint32_t minimum,
                                            uint32_t maximum);
// u32 shown as "6 (name)" when an item has the value as id, else as the
// decimal number. Reads that form back, an item's name, or a decimal number.
// Unset 0.
RefPtr<Convertor> createNumberNameConvertor(IEnum* enumeration);
// u32 bit mask shown as the names of the items whose id is the number of a
// set bit (id 0 the lowest bit), in the enumeration's order, separated by
// blanks; an empty name is written "(unknown)". Display only; always set.
RefPtr<Convertor> createSetConvertor(IEnum* enumeration);
