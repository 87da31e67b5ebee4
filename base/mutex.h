#pragma once
// A non-recursive lock over a semaphore with one unit: locking takes the
// unit, unlocking gives it back. A thread that locks a Mutex it already
// holds waits forever.

#include "core/platform/platform.h"

class Mutex {
public:
    Mutex();
    // Takes over a semaphore handle, which may be null (tests use that to
    // see the failure paths).
    explicit Mutex(platform::SemaphoreHandle adopted);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // A failed wait is fatal: going on unlocked would break the callers.
    void lock();
    // A failed release is fatal.
    void unlock();
    // True when the unit was free and is now taken; false when it is held
    // elsewhere or the wait failed (logged).
    bool tryLock();

private:
    platform::SemaphoreHandle semaphore;
};

// Holds a locked Mutex for its scope and unlocks it at the end.
class MutexLock {
public:
    explicit MutexLock(Mutex& mutex) : held(&mutex) { held->lock(); }
    ~MutexLock() { held->unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex* held;
};
