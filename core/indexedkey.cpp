#include "core/indexedkey.h"

#include "core/platform/platform.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Grows to fit the longest key asked for; kept for the life of the process.
char* keyBuffer = nullptr;
size_t keyBufferSize = 0;

}  // namespace

const char* indexedKey(const char* name, unsigned number) {
    if (!name)
        name = "";
    uintptr_t at = uintptr_t(name);
    if (keyBuffer && at >= uintptr_t(keyBuffer) && at < uintptr_t(keyBuffer) + keyBufferSize) {
        // The previous key as the name: the buffer is about to be rewritten.
        string copy(name);
        return indexedKey(copy.c_str(), number);
    }
    // The name, "-", at most ten digits and the NUL.
    size_t need = strlen(name) + 12;
    if (need > keyBufferSize) {
        size_t size = need < 64 ? 64 : need;
        char* buffer = static_cast<char*>(realloc(keyBuffer, size));
        if (!buffer)
            platform::fatal("indexedKey out of memory");
        keyBuffer = buffer;
        keyBufferSize = size;
    }
    snprintf(keyBuffer, keyBufferSize, "%s-%u", name, number);
    return keyBuffer;
}
