#pragma once
// The overall state of the whole network (a DeviceStatus), reduced from the
// status of every network map: down wins over partially down, which wins
// over acked, then up; no map at all is unknown. The summary follows the
// enumeration of the network maps and fires its change event, carrying the
// state, whenever the state changes.
//
// Made for a session, it also keeps the mirrored "Server Configuration"
// fresh: it reads the configuration's state fields again 3 s after each
// reply, and fires after every reply so that clocks and counters redraw.

#include "base/event.h"
#include "base/enum.h"
#include "base/message.h"
#include "base/timerslot.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class AMirror;
class MirrorRefresher;
class PendingReply;
class Session;

// The event the summary fires.
class StatusEvent : public IEvent {
public:
    explicit StatusEvent(uint32_t state) : state(state) {}
    uint32_t state;
};

class StatusSummary : public RefCounted {
public:
    static const uint32_t pollInterval = 3000;

    // The enumeration holds NetworkMap objects.
    explicit StatusSummary(IEnum* networkMaps);
    // Follows the session's "Network Map" mirror and polls its
    // configuration; starts from a zero-delay timer.
    explicit StatusSummary(Session* session);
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

    // The delay between a configuration reply and the next request (tests
    // shorten it).
    void setPollInterval(uint32_t milliseconds) { pollDelay = milliseconds; }
    // Configuration replies taken so far.
    uint32_t configReplies() const { return replies; }

private:
    void onFirstTick();
    void pollConfig();
    void onConfigReply(const Message& reply);

    RefPtr<Session> session;
    RefPtr<AMirror> configMirror;
    RefPtr<AMirror> mapMirror;
    TimerSlot timer;
    RefPtr<MirrorRefresher> refresher;
    RefPtr<PendingReply> configRequest;
    uint32_t pollDelay = pollInterval;
    uint32_t replies = 0;
    RefPtr<IEnum> maps;
    RefPtr<Subscription> connection;
    RefPtr<Dependee> changes;
    uint32_t overall;
};
