#pragma once
// The id of the calling thread, as the platform numbers threads (the id
// that PostThreadMessageW takes).

#include <stdint.h>

uint32_t currentThreadId();
