#include "base/checksum.h"

uint16_t checksumAdd(uint16_t sum, const void* bytes, size_t length) {
    const uint8_t* at = static_cast<const uint8_t*>(bytes);
    uint32_t total = sum;
    for (; length >= 2; at += 2, length -= 2) {
        total += uint32_t(at[0]) << 8 | at[1];
        total = (total & 0xFFFF) + (total >> 16);
    }
    if (length) {
        total += uint32_t(at[0]) << 8;
        total = (total & 0xFFFF) + (total >> 16);
    }
    return uint16_t(total);
}
