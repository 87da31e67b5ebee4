#pragma once
// The Internet checksum (RFC 1071).

#include <stddef.h>
#include <stdint.h>

// The 16-bit ones'-complement sum of big-endian words, continued from
// `sum`; an odd last byte is the high byte of a word. The caller
// complements the final sum.
uint16_t checksumAdd(uint16_t sum, const void* bytes, size_t length);
