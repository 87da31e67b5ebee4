#pragma once
// SNMP values formatted by the DISPLAY-HINT of their textual convention
// (RFC 2579).

#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

// An octet string by an octet-format hint ("1d.1d.1d.1d", "1x:", "255a"):
// each format part takes a piece of at most its length (a length of 0
// counts as 1) and writes it as text ("a", "t") or as the number of its
// first four bytes, big-endian ("d", "o", "x", "b"); the last format part
// applies to the rest. The empty hint shows the bytes as text.
string formatOctetHint(const unsigned char* bytes, size_t count, const string& hint);

// An octet string without a hint: as text when it reads as text (valid
// UTF-8 without control characters but tabs and line ends), else its bytes
// in hex as "BA 91 E1 F7" (an address, a key, a bit map).
string octetStringText(const unsigned char* bytes, size_t count);

// A number by an integer-format hint: "x", "o", "b" choose the base, "d-2"
// two decimal places (any count: "d-12" on 5 is "0.000000000005"). Signed
// values are read as i32, the others as u32.
string formatIntegerHint(uint32_t value, bool isSigned, const string& hint);
