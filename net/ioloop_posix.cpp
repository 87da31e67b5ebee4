// The loop's wake-up of the GUI thread in the native build, which has no
// main loop: a semaphore that code driving the loop itself (the native
// tests) waits on in waitAndDeliver.

#include "net/ioloop.h"

#include "core/platform/platform.h"

bool IoLoop::openWakeUp() {
    wakeHandle = platform::semaphoreCreate(0, 1);
    return wakeHandle != 0;
}

void IoLoop::closeWakeUp() {
    if (wakeHandle)
        platform::semaphoreClose(wakeHandle);
    wakeHandle = 0;
}

void IoLoop::wakeGuiThread() {
    // A count already at its maximum is a wake-up already on its way.
    platform::semaphoreRelease(wakeHandle);
}

void IoLoop::onWakeUp(IMsgEvent*) {}

bool IoLoop::waitAndDeliver(unsigned milliseconds) {
    if (platform::semaphoreWait(wakeHandle, milliseconds) != platform::waitTaken)
        return false;
    deliver();
    return true;
}
