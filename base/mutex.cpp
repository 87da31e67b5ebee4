#include "base/mutex.h"

#include "base/assert.h"

#include "base/errortext.h"
#include "base/log.h"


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
    reportAssert("0", __PRETTY_FUNCTION__, __FILE__, __LINE__);
}

void Mutex::unlock() {
    if (platform::semaphoreRelease(semaphore))
        return;
    logFailure("Mutex::unlock ReleaseSemaphore: ");
    reportAssert("0", __PRETTY_FUNCTION__, __FILE__, __LINE__);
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
