#pragma once
// Waits for a queue of mirrors to finish loading, one after another, then
// calls one completion listener. Each mirror may come with a change
// listener, connected once that mirror has loaded and kept connected while
// the refresher lives. A mirror whose load failed passes too (the listener
// reads loadFailed), so that nobody waits for good; its change listener is
// not connected.
//
// A finished refresher can be used again: add more mirrors and start with
// a new completion listener.

#include "base/callbacklist.h"
#include "base/event.h"
#include "common/amirror.h"
#include "core/list.h"
#include "core/refcounted.h"
#include "core/refptr.h"

class MirrorRefresher : public RefCounted {
public:
    MirrorRefresher();
    // Stops waiting on the current mirror; the connections of the done
    // entries are released, which disconnects their change listeners.
    ~MirrorRefresher() override;

    // Appends a mirror (not null) with its change listener (may be empty).
    virtual void add(AMirror* mirror, const EnumCallback& onChange);
    // Stores the completion listener (may be null) and steps. Only while no
    // mirror is being waited for.
    virtual void start(const RefPtr<EventListener>& completion);

    // The progress step: the current mirror has loaded (or failed).
    void step(IEvent* event);

    bool waiting() const { return current != nullptr; }
    // Mirrors whose load failed, since the refresher was made.
    size_t failures() const { return failed; }

private:
    struct Entry : RefCounted {
        RefPtr<AMirror> mirror;
        EnumCallback onChange;
        RefPtr<Subscription> connection;
    };

    list<RefPtr<Entry>> done;
    RefPtr<Entry> current;
    list<RefPtr<Entry>> queue;
    RefPtr<EventListener> ownListener;
    // The wait for the current mirror's load.
    RefPtr<Subscription> loadWait;
    RefPtr<EventListener> completion;
    size_t failed;
};

// A new, empty refresher.
RefPtr<MirrorRefresher> createMirrorRefresher();
