#pragma once
// The main loop. Each step waits in one call for one of the registered
// waitable handles or for input in the thread's message queue, and then
// handles either the listener of the signalled handle, or one message
// (input before anything else) and the posted messages and paints queued
// after it (up to drainLimit, and for drainMicros of the thread's own time)
// before it waits again. A message passes the
// thread-message registry (thread messages of its range), then the message
// filters in the order added (the first that answers true consumes it),
// then the window procedure. A step that stopped with posted messages
// left lets the next take a paint or a due timer first. The quit message
// ends the loop with its exit
// code. Modal windows run the same step in a nested loop. While idle work
// is started (base/idlework.h) a step that finds nothing to do runs one
// slice of it instead of waiting; that idle turn also ends the turn of
// work that paces itself (base/loopturn.h).
//
// Only the thread that owns the windows runs it; nothing here is locked.

#include "base/event.h"
#include "base/function.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class IdleWork;
struct tagMSG;

class HandleManager {
public:
    // The combined wait takes MAXIMUM_WAIT_OBJECTS - 1 handles beside the
    // message queue.
    static constexpr size_t maximumHandles = 63;
    // What step() answers while the loop goes on.
    static constexpr int goOn = -1;
    // The most messages one step handles before it looks at the handles
    // again.
    static constexpr size_t drainLimit = 1000;
    // The thread's own time after which a step takes no more posted
    // messages or paints: the next step looks for input first. The next
    // message is taken only while it fits if it costs as much as the
    // costliest of the step so far (a window's first paint after
    // another's).
    static constexpr uint64_t drainMicros = 4000;

    HandleManager();
    ~HandleManager();
    HandleManager(const HandleManager&) = delete;
    HandleManager& operator=(const HandleManager&) = delete;

    // Registers the handle (a HANDLE) with its listener (retained); the
    // same handle may be added twice. More than maximumHandles is a
    // programming error. Takes effect at the end of the current step.
    void add(void* handle, const RefPtr<EventListener>& listener);
    // Every entry of the handle goes, at the end of the current step.
    void remove(void* handle);
    // Filters stay for the life of the loop.
    void addFilter(const function<bool(tagMSG*)>& filter);

    // One turn: goOn, or the exit code when the quit message was taken. A
    // nested step (or one inside runModalLoop) that takes the quit message
    // posts it again, so that the outer loop ends too.
    int step();
    // The main loop: steps until the quit message; answers its exit code.
    int run();
    // A nested loop (modal windows): steps until `finished` answers true
    // (goOn) or the quit message is taken (its exit code; the message is
    // posted again for the outer loop).
    int runModalLoop(const function<bool()>& finished);

    size_t handleCount() const { return newHandles.size(); }

    // Told when a step's wait has ended and when the step ends, so that a
    // meter can take what the thread ran in a turn of the loop; empty ones
    // are not told.
    function<void()> onTurnBegun;
    function<void()> onTurnEnded;
    // Idle work is started: the loop is not quiet yet.
    bool hasIdleWork() const { return !idle.empty(); }

private:
    friend class IdleWork;

    void addIdle(IdleWork* work);
    void removeIdle(IdleWork* work);
    // One slice of the first idle job, which then goes to the end of the
    // line (or out of it, with nothing left).
    void runIdle();

    // The handles added and removed during the step take effect.
    void applyChanges();
    bool nested() const { return stepDepth > 1 || modalDepth > 0; }

    vector<void*> handles;
    vector<RefPtr<EventListener>> listeners;
    vector<void*> newHandles;
    vector<RefPtr<EventListener>> newListeners;
    vector<function<bool(tagMSG*)>> filters;
    // Started idle jobs, in turn.
    vector<IdleWork*> idle;
    bool changed;
    // The last step stopped with posted messages left: the next gives a
    // paint or a due timer its turn before them.
    bool postedLeft;
    int stepDepth;
    int modalDepth;
};

// The process's loop.
HandleManager& getHandleManager();
