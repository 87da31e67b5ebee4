#pragma once
// Rounding of drawing coordinates.

#include <stdint.h>

// Rounded half away from zero; values beyond the 32-bit range give its
// nearest end, NaN gives 0.
int32_t roundToInt(double value);
