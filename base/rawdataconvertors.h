#pragma once
// Convertors of byte strings and colours as hexadecimal digit pairs.

#include "base/convertor.h"
#include "core/refptr.h"

// A vector<unsigned char>: two upper-case hex digits per byte. Unset: no
// bytes. Ordered byte by byte (unsigned), a prefix before the longer string.
RefPtr<Convertor> createRawDataConvertor();
// A u32 colour, red in the lowest byte, then green and blue, top byte 0:
// "996633" for red 0x99, green 0x66, blue 0x33; exactly three bytes are
// read. Always set.
RefPtr<Convertor> createColorConvertor();
