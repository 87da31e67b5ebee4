#pragma once
// Whether the allocator reports exactly the size that was asked for (as the
// sanitizer's does). Only then are the exact block sizes observable; other
// allocators report at least the asked size.

#include "core/platform/platform.h"

#include <stdlib.h>

inline bool allocatorReportsExactSizes() {
    void* block = calloc(1, 13);
    bool exact = platform::heapBlockSize(block) == 13;
    free(block);
    return exact;
}
