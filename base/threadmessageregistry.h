#pragma once
// How a worker thread hands its result back: it posts a thread message with
// a number of the reserved range 0x80C8 to 0x812C to the thread that made it,
// and that thread's main loop asks the registry to call the listeners that
// this thread registered for the number. Results never cross threads by
// shared objects.
//
// Listeners are called without the registry's lock held, so they may
// register, unregister and run nested loops. Each listener is touched only
// by the thread that registered it (its counts are not atomic).

#include "base/event.h"
#include "base/mutex.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class ThreadMessageRegistry {
public:
    static constexpr uint32_t firstMessage = 0x80C8;
    static constexpr uint32_t lastMessage = 0x812C;
    // As a registration's number: every number of the range.
    static constexpr int32_t anyMessage = -1;

    ThreadMessageRegistry();
    ~ThreadMessageRegistry();
    ThreadMessageRegistry(const ThreadMessageRegistry&) = delete;
    ThreadMessageRegistry& operator=(const ThreadMessageRegistry&) = delete;

    static bool inRange(uint32_t message) { return message >= firstMessage && message <= lastMessage; }

    // Registers the listener (retained) for the calling thread and the
    // number (or anyMessage).
    void listen(const RefPtr<EventListener>& listener, int32_t message);
    // Drops every registration of the listener; one that a dispatch in
    // progress has not reached yet is no longer called. Registrations
    // otherwise stay until the process ends.
    void remove(EventListener* listener);
    // Calls, in registration order, every listener that the calling thread
    // registered for the number, with a ThreadMessageEvent.
    void dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // The same for a given thread id (tests).
    void listenOnThread(uint32_t threadId, const RefPtr<EventListener>& listener, int32_t message);
    void dispatchOnThread(uint32_t threadId, uint32_t message, uintptr_t wParam, intptr_t lParam);

    size_t registrationCount();

private:
    struct Registration {
        uint64_t serial;
        uint32_t threadId;
        int32_t message;
        RefPtr<EventListener> listener;
    };
    bool stillRegistered(uint64_t serial);

    Mutex lock;
    vector<Registration> registrations;
    uint64_t nextSerial;
};

// The process's registry, made on first use and gone at exit.
ThreadMessageRegistry& getThreadMessageRegistry();
