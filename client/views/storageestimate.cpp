#include "client/views/storageestimate.h"

namespace {

// The seconds one record of each level stands for.
const uint32_t levelSeconds[4] = {10, 600, 7200, 86400};
const uint32_t recordBytes = 25;

}  // namespace

uint64_t storageRecords(const KeepTimes& kept, const KeepTimes& defaults, bool useDefaults) {
    uint64_t records = 0;
    for (int level = 0; level < 4; ++level) {
        uint32_t seconds = kept.level[level];
        if (seconds == 0 && useDefaults)
            seconds = defaults.level[level];
        records += seconds / levelSeconds[level];
    }
    return records;
}

uint32_t storageBytes(const KeepTimes& kept, const KeepTimes& defaults, bool useDefaults) {
    uint64_t bytes = storageRecords(kept, defaults, useDefaults) * recordBytes;
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(bytes);
}
