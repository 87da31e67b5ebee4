#pragma once
// What the gzip stream reader and the chunk inflater both read of the gzip
// format (RFC 1952): the header's flags and its little-endian numbers.

#include <stdint.h>

enum GzipFlags : unsigned {
    gzipFlagHeaderCrc = 0x02,
    gzipFlagExtra = 0x04,
    gzipFlagName = 0x08,
    gzipFlagComment = 0x10,
    gzipFlagsReserved = 0xE0,
};

inline uint32_t gzipLittleEndian32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
