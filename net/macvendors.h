#pragma once
// Vendor names of MAC addresses: the organisation registered for the first
// three bytes of an address (its 24-bit prefix, most significant byte first).

#include "base/enum.h"

#include <stddef.h>
#include <stdint.h>

// The registry by prefix, ascending, without repeated prefixes, ended by a
// null name; generated at build time from the installed IEEE registry
// (package ieee-data) by tools/generate-macvendors, into the build tree
// (generated/net/macvendortable.cpp).
extern const MapEntry macVendorTable[];
// The number of vendors in the table, the terminator not counted.
extern const size_t macVendorCount;

// The vendor of a 24-bit prefix (UTF-8), or null when none is registered.
// A binary search: no enumeration is built for it.
const char* findMacVendor(uint32_t prefix);
// The same as a text, empty for none: the lookup that the program plugs into
// the object model's MAC address display (setMacVendorLookup).
string macVendorText(uint32_t prefix);

// The shared enumeration of the table (a large one: it is built on first use).
IEnum* macVendorNames();
