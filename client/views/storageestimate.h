#pragma once
// How much the server stores for a data source's values at four levels of
// detail (raw, 10 minutes, 2 hours, a day), from how long each level is
// kept. One raw value is assumed every 10 seconds; every stored record
// takes 25 bytes.

#include <stdint.h>

struct KeepTimes {
    // Seconds, in the order raw, 10 minutes, 2 hours, 1 day; 0 means the
    // server's default where defaults apply.
    uint32_t level[4];
};

// The records kept: a 0 keep time counts with the default of its level
// when `useDefaults`, else as 0.
uint64_t storageRecords(const KeepTimes& kept, const KeepTimes& defaults, bool useDefaults);
// The records in bytes, at most 4294967295 (the size row shows a u32).
uint32_t storageBytes(const KeepTimes& kept, const KeepTimes& defaults, bool useDefaults);
