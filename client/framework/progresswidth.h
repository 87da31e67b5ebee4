#pragma once
// The highlighted part of a progress bar.

#include <stdint.h>

// Of a bar `width` pixels wide: value * width / maximum, none for a value or
// a maximum of 0, the whole width from the maximum on (no overflow for any
// u32 pair).
int progressBarWidth(uint32_t value, uint32_t maximum, int width);
