#include "net/randomid.h"

#include "base/clock.h"
#include "base/log.h"

#include <openssl/rand.h>

#include <string.h>

namespace {

// Drawn in batches: one generator call serves many ids.
const size_t poolSize = 128;
uint16_t pool[poolSize];
size_t poolLeft = 0;

// Only if the generator fails: never sequential, never the same per run.
uint32_t fallbackState = 0;

uint32_t fallbackId() {
    if (fallbackState == 0)
        fallbackState = getTickMillis() * 2654435761u | 1;
    // xorshift32
    fallbackState ^= fallbackState << 13;
    fallbackState ^= fallbackState >> 17;
    fallbackState ^= fallbackState << 5;
    return fallbackState >> 16;
}

}  // namespace

uint32_t randomId16() {
    if (poolLeft == 0) {
        if (RAND_bytes(reinterpret_cast<unsigned char*>(pool), int(sizeof pool)) != 1) {
            debugLog() << "randomId16: RAND_bytes failed" << endl;
            return fallbackId();
        }
        poolLeft = poolSize;
    }
    return pool[--poolLeft];
}
