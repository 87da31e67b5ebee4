#pragma once
// A run of bytes written as hexadecimal digit pairs, optionally grouped and
// broken into lines (message dumps write one unbroken run).

#include <stdint.h>

class ostream;

struct HexBytes {
    char separator;     // between groups
    uint8_t groupSize;  // bytes per group; 0 for no groups
    uint8_t lineSize;   // bytes per line; 0 for one line
    const uint8_t* first;
    const uint8_t* last;  // past the last byte
};

// Two lower-case digits per byte; before every byte but the first a line end
// where a line starts, else the separator where a group starts. Flushes every
// 256 bytes. Flags and fill are left alone; a pending field width is
// dropped.
ostream& operator<<(ostream& stream, const HexBytes& bytes);
