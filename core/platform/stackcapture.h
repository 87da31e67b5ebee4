#pragma once
// Capture of the current call stack.

#include <stddef.h>

namespace platform {

// Fills up to `count` return addresses of the current stack, innermost
// first, starting with the return address into the caller of this
// function; answers how many it wrote (0 when the platform cannot capture).
size_t captureStack(void** frames, size_t count);

}  // namespace platform
