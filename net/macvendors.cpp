#include "net/macvendors.h"

const char* findMacVendor(uint32_t prefix) {
    size_t low = 0;
    size_t high = macVendorCount;
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        uint32_t id = static_cast<uint32_t>(macVendorTable[middle].id);
        if (id == prefix)
            return macVendorTable[middle].name;
        if (id < prefix)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

string macVendorText(uint32_t prefix) {
    const char* name = findMacVendor(prefix);
    return name ? string(name) : string();
}

IEnum* macVendorNames() {
    return getEnum(macVendorTable);
}
