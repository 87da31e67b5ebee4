#include "base/threadmessageregistry.h"

#include "base/threadid.h"
#include "base/threadmessageevent.h"

ThreadMessageRegistry::ThreadMessageRegistry() : nextSerial(1) {}

ThreadMessageRegistry::~ThreadMessageRegistry() {
    MutexLock guard(lock);
    registrations.clear();
}

void ThreadMessageRegistry::listen(const RefPtr<EventListener>& listener, int32_t message) {
    listenOnThread(currentThreadId(), listener, message);
}

void ThreadMessageRegistry::listenOnThread(uint32_t threadId, const RefPtr<EventListener>& listener, int32_t message) {
    if (!listener)
        return;
    MutexLock guard(lock);
    registrations.push_back(Registration{nextSerial++, threadId, message, RefPtr<EventListener>(listener)});
}

void ThreadMessageRegistry::remove(EventListener* listener) {
    // Released after the lock: a listener's destructor may come back here.
    vector<RefPtr<EventListener>> dropped;
    {
        MutexLock guard(lock);
        for (size_t i = registrations.size(); i-- > 0;) {
            if (registrations[i].listener.get() == listener) {
                dropped.push_back(registrations[i].listener);
                registrations.erase(registrations.begin() + i);
            }
        }
    }
}

bool ThreadMessageRegistry::stillRegistered(uint64_t serial) {
    MutexLock guard(lock);
    for (const Registration& registration : registrations) {
        if (registration.serial == serial)
            return true;
    }
    return false;
}

void ThreadMessageRegistry::dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    dispatchOnThread(currentThreadId(), message, wParam, lParam);
}

void ThreadMessageRegistry::dispatchOnThread(uint32_t threadId, uint32_t message, uintptr_t wParam,
                                             intptr_t lParam) {
    struct Due {
        uint64_t serial;
        RefPtr<EventListener> listener;
    };
    // The matching registrations are taken under the lock, and called
    // without it.
    vector<Due> due;
    {
        MutexLock guard(lock);
        for (const Registration& registration : registrations) {
            if (registration.threadId == threadId &&
                (registration.message == anyMessage || uint32_t(registration.message) == message))
                due.push_back(Due{registration.serial, registration.listener});
        }
    }
    ThreadMessageEvent event(message, wParam, lParam);
    for (size_t i = 0; i < due.size(); ++i) {
        if (i > 0 && !stillRegistered(due[i].serial))
            continue;
        due[i].listener->onEvent(&event);
    }
}

size_t ThreadMessageRegistry::registrationCount() {
    MutexLock guard(lock);
    return registrations.size();
}

ThreadMessageRegistry& getThreadMessageRegistry() {
    static ThreadMessageRegistry registry;
    return registry;
}
