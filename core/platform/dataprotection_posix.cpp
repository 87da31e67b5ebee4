// No per-user data protection natively.

#include "core/platform/dataprotection.h"

#include <stdlib.h>

namespace platform {

bool protectData(const void*, size_t, unsigned char**, size_t*) {
    return false;
}

bool unprotectData(const void*, size_t, unsigned char**, size_t*) {
    return false;
}

void freeProtectedData(unsigned char* block) {
    free(block);
}

}  // namespace platform
