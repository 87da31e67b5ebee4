#pragma once
// The overall state of the whole network, reduced from the status of every
// network map: down (3) wins over partially down (2), which wins over
// acked (4), then up (1); no map at all is 0. The summary follows the
// enumeration of the network maps and fires its change event, carrying the
// state, whenever the state changes.

#include "base/event.h"
#include "base/enum.h"
#include "refcounted.h"
#include "refptr.h"

#include <stdint.h>

// The event the summary fires.
class StatusEvent : public IEvent {
public:
    explicit StatusEvent(uint32_t state) : state(state) {}
    uint32_t state;
};

class StatusSummary : public RefCounted {
public:
    enum : uint32_t { unknown = 0, up = 1, partiallyDown = 2, down = 3, acked = 4 };

    // The enumeration holds NetworkMap objects.
    explicit StatusSummary(IEnum* networkMaps);
    ~StatusSummary() override;

    uint32_t state() const { return overall; }
    Dependee* changeEvent() const { return changes; }

    // Counts again, without the map that is leaving (if any); fires when
    // the state differs from the stored one.
    void recount(BaseObject* leaving = nullptr);
    // Fires with the current state whatever it is (after the server's
    // configuration was read again).
    void fireState();

    // The overall state of a set of map states.
    static uint32_t reduce(const uint32_t* states, size_t count);

private:
    RefPtr<IEnum> maps;
    RefPtr<RefCounted> connection;
    RefPtr<Dependee> changes;
    uint32_t overall;
};
