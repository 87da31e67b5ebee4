#pragma once
// The convertor a property gets when its registration names none, by type
// code: yes/no for bool, decimal for u32, hex for bytes, single-line lists
// of the element defaults, ids, colours, dates, addresses and ranges, and
// the display-only dump of held objects. PROP_NONE has none (null): its
// registration supplies one. One shared instance per code.

#include "core/refptr.h"

#include <stdint.h>

class Convertor;

RefPtr<Convertor> createDefaultConvertor(uint32_t type);
