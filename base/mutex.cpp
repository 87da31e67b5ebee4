#include "base/mutex.h"

#include "base/errortext.h"
#include "base/log.h"

#define MUTEX_STRINGIFY2(x) #x
#define MUTEX_STRINGIFY(x) MUTEX_STRINGIFY2(x)
#define MUTEX_ASSERTION_TEXT(function) "ASSERT 0 failed in " function " at base/mutex.cpp:" MUTEX_STRINGIFY(__LINE__)

namespace {

// Logs the failed call with the platform error that it left.
void logFailure(const char* what) {
    string error = getLastErrorText();
    debugLog() << what << error << endl;
}

}  // namespace

Mutex::Mutex() : semaphore(platform::semaphoreCreate(1, 1)) {
    if (!semaphore)
        logFailure("CreateSemaphore: ");
}

Mutex::Mutex(platform::SemaphoreHandle adopted) : semaphore(adopted) {}

Mutex::~Mutex() {
    if (semaphore)
        platform::semaphoreClose(semaphore);
}

void Mutex::lock() {
    if (platform::semaphoreWait(semaphore, platform::waitForever) != platform::waitFailed)
        return;
    logFailure("Mutex::lock WaitForSingleObject: ");
    platform::fatalUnlessHooked(MUTEX_ASSERTION_TEXT("void Mutex::lock()"));
}

void Mutex::unlock() {
    if (platform::semaphoreRelease(semaphore))
        return;
    logFailure("Mutex::unlock ReleaseSemaphore: ");
    platform::fatalUnlessHooked(MUTEX_ASSERTION_TEXT("void Mutex::unlock()"));
}

bool Mutex::tryLock() {
    switch (platform::semaphoreWait(semaphore, 0)) {
    case platform::waitTaken:
        return true;
    case platform::waitTimeout:
        return false;
    default:
        logFailure("Mutex::tryLock WaitForSingleObject: ");
        return false;
    }
}
