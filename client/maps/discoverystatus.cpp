#include "client/maps/discoverystatus.h"

#include "common/networktypes.h"

#include <stdio.h>

DiscoveryStatus discoveryStatus(const vector<DiscoverInfo*>& infos, uint32_t mapId) {
    DiscoveryStatus status;
    for (const DiscoverInfo* info : infos) {
        if (!info || info->netMapID != mapId || !info->scanning)
            continue;
        char percent[24];
        snprintf(percent, sizeof percent, " (%u%%)", info->scanProgress);
        if (!status.whole.empty())
            status.whole += ", ";
        status.whole += info->scanString;
        status.whole += percent;
        if (status.running < DiscoveryStatus::fieldCount) {
            status.texts[status.running] = status.whole;
            status.progress[status.running] = info->scanProgress > 100 ? 100 : info->scanProgress;
        }
        ++status.running;
    }
    return status;
}

void DiscoveryLayoutWatch::requested(bool layoutAfter) {
    pending = layoutAfter;
    seenRunning = false;
}

bool DiscoveryLayoutWatch::update(size_t runningScans) {
    if (!pending)
        return false;
    if (runningScans > 0) {
        seenRunning = true;
        return false;
    }
    if (!seenRunning)
        return false;
    pending = false;
    seenRunning = false;
    return true;
}
