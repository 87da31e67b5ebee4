#pragma once
// The user's system colours, by the platform's index (COLOR_WINDOWTEXT ...).

#include <stdint.h>

namespace platform {

// The colour as 0x00BBGGRR; 0 for an index the platform does not know.
uint32_t systemColor(int index);

}  // namespace platform
