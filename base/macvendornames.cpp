#include "base/macvendornames.h"

namespace {

MacVendorLookup currentLookup = nullptr;

}  // namespace

MacVendorLookup setMacVendorLookup(MacVendorLookup lookup) {
    MacVendorLookup old = currentLookup;
    currentLookup = lookup;
    return old;
}

string macVendorName(uint32_t prefix) {
    return currentLookup ? currentLookup(prefix) : string();
}

string macManufacturer(const unsigned char* bytes, size_t count) {
    if (count != 6)
        return string();
    return macVendorName(uint32_t(bytes[0]) << 16 | uint32_t(bytes[1]) << 8 | bytes[2]);
}
