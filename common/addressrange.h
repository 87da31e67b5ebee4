#pragma once
// Two IPv4 addresses held next to each other in an object, edited as one
// range ("first" to "second", or an address and its netmask).

#include <stdint.h>

struct AddressRange {
    uint32_t first;
    uint32_t second;
};
