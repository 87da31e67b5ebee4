#pragma once
// The one block of process-wide state that the start-up builds before
// anything else and the exit tears down last. It holds what has an order of
// start and end: the timer manager (with its hidden window), the process-wide
// message window (kept beside the block) and the thread registry that the
// crash report reads. State that needs nothing but to exist is kept by its
// owner, made on first use; state that must go before the block while the
// timer manager is already gone (the type registries) registers a teardown.
//
// Start-up:  new ProcessGlobals  ->  network state  ->  client context ...
// Exit:      ... windows, sessions, caches  ->  delete the ProcessGlobals

#include "base/function.h"
#include "base/mutex.h"
#include "core/map.h"
#include "core/vector.h"

#include <stdint.h>

class TimerManager;

class ProcessGlobals {
public:
    // Builds the members, publishes the block, then makes the timer manager
    // and the process-wide message window, in this order. A second block
    // while one exists is a programming error.
    ProcessGlobals();
    // Releases the process-wide message window, destroys the timer manager,
    // runs the teardowns (last registered first), clears the process-wide
    // pointer and then destroys the members.
    ~ProcessGlobals();
    ProcessGlobals(const ProcessGlobals&) = delete;
    ProcessGlobals& operator=(const ProcessGlobals&) = delete;

    // Work for the end, after the timer manager is gone and before the
    // process-wide pointer is cleared.
    void addTeardown(function<void()> teardown);

    // The thread registry: thread id -> an address near the top of that
    // thread's stack, for the crash report. Any thread; locked.
    void enterThread(uint32_t threadId, uintptr_t stackTop);
    void leaveThread(uint32_t threadId);
    // False when the thread is not registered.
    bool threadStackTop(uint32_t threadId, uintptr_t& stackTop);
    size_t threadCount();
    const map<uint32_t, uintptr_t>& threadRegistry() const { return threads; }

    TimerManager* timerManager;

private:
    Mutex threadLock;
    map<uint32_t, uintptr_t> threads;
    vector<function<void()>> teardowns;
};

// The block, or null before it is built and after it is torn down.
ProcessGlobals* processGlobals();
