#pragma once
// The platform's per-user data protection, for secrets kept in the settings
// file (remembered passwords): only the same user on the same machine can
// read them back. Where the platform has none, protecting fails and callers
// keep no secret at all rather than a clear one.

#include <stddef.h>

namespace platform {

// Both answer a heap block (freed with freeProtectedData) or false.
bool protectData(const void* data, size_t size, unsigned char** output, size_t* outputSize);
bool unprotectData(const void* data, size_t size, unsigned char** output, size_t* outputSize);
void freeProtectedData(unsigned char* block);

}  // namespace platform
