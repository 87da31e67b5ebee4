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

void DiscoveryNotice::sent(size_t devices) {
    phase = Phase::sent;
    devicesAtSend = devices;
    shown = "Discovery sent to the server; waiting for its scan to start";
}

bool DiscoveryNotice::update(const DiscoveryStatus& scans, size_t devices) {
    string before = shown;
    if (scans.running > 0 && phase != Phase::none) {
        phase = Phase::running;
        shown = "Discovery running: " + scans.whole;
    } else if (phase == Phase::running) {
        phase = Phase::finished;
        size_t gained = devices > devicesAtSend ? devices - devicesAtSend : 0;
        char count[80];
        snprintf(count, sizeof count, "%zu new device%s on the map", gained, gained == 1 ? "" : "s");
        shown = string("Discovery finished: ") + count;
    }
    return shown != before;
}

bool DiscoveryNotice::waitEnded() {
    if (phase != Phase::sent)
        return false;
    phase = Phase::unseen;
    shown = "Discovery sent, but the server started no scan of this map";
    return true;
}

void DiscoveryNotice::clear() {
    phase = Phase::none;
    shown.clear();
}
