#pragma once
// The running discoveries of one map as the map editor's status bar shows
// them, and when the layout that a discovery asked for starts.

#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class DiscoverInfo;

struct DiscoveryStatus {
    // The fields of the bar: at most this many scans have one of their own.
    static constexpr size_t fieldCount = 5;
    // The running scans of the map, in the order given.
    size_t running = 0;
    // Per field: the entries up to and including its scan ("name (40%)",
    // joined by ", "), and its scan's progress; empty and 0 past the
    // running scans.
    string texts[fieldCount];
    uint32_t progress[fieldCount] = {};
    // Every running scan's entry joined.
    string whole;
};

// The scans whose "netMapID" is the map and that are "scanning".
DiscoveryStatus discoveryStatus(const vector<DiscoverInfo*>& infos, uint32_t mapId);

// The layout after a discovery: armed when a discovery that asked for it is
// sent, it starts once a scan of the map was seen running and none runs any
// more; changes of other maps' scans, or before any scan of the map ran,
// start nothing.
class DiscoveryLayoutWatch {
public:
    // A discovery was sent; `layoutAfter` its request's layout flag.
    void requested(bool layoutAfter);
    // The map's scans now; true when the layout is to start now (once).
    bool update(size_t runningScans);
    bool isPending() const { return pending; }

private:
    bool pending = false;
    bool seenRunning = false;
};

// What the map says of a discovery the user sent, beside the bar of the
// running scans (which the map shows only when it reports scanning): that
// it was sent, until a scan of the map is seen running; the scans' own
// texts while they run; once none runs any more, that the discovery
// finished and how many devices the map gained since it was sent; and,
// when no scan began within the wait, that none did.
class DiscoveryNotice {
public:
    // A discovery was sent; the map's device nodes now.
    void sent(size_t devices);
    // The map's scans and device nodes now. True when the text changed.
    bool update(const DiscoveryStatus& scans, size_t devices);
    // The wait for a scan to begin ended; true when none had.
    bool waitEnded();
    // Nothing more to say (the finished text was read long enough).
    void clear();
    bool isWaiting() const { return phase == Phase::sent; }
    bool isRunning() const { return phase == Phase::running; }
    // The text the map shows; empty for none.
    const string& text() const { return shown; }

private:
    enum class Phase { none, sent, running, finished, unseen };
    Phase phase = Phase::none;
    size_t devicesAtSend = 0;
    string shown;
};
