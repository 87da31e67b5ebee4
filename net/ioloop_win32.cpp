// The loop's wake-up of the GUI thread under Wine: a message posted to a
// hidden window of the loop's own (the number the process-wide window
// would lend stays free for the sockets), whose listener delivers the
// batch from the main loop. The loop's thread is a Win32 thread
// (base/thread.h), so it may post.

#include <winsock2.h>
#include <windows.h>

#include "net/ioloop.h"

#include "base/membercallback.h"
#include "base/messagewindow.h"
#include "base/msgevent.h"

bool IoLoop::openWakeUp() {
    wakeListener = createMemberCallback<EventListener>(this, &IoLoop::onWakeUp);
    wakeMessage = WM_APP;
    wakeWindow = createMessageWindow(wakeListener, wakeMessage);
    if (!wakeWindow)
        return false;
    wakeHandle = intptr_t(wakeWindow->getHandle());
    return true;
}

void IoLoop::closeWakeUp() {
    // Wake-ups still queued go with the window.
    wakeWindow = nullptr;
    wakeListener = nullptr;
}

void IoLoop::wakeGuiThread() {
    PostMessageW(HWND(wakeHandle), UINT(wakeMessage), 0, 0);
}

void IoLoop::onWakeUp(IMsgEvent*) {
    deliver();
}

bool IoLoop::waitAndDeliver(unsigned) {
    // The batches come through the main loop; this only takes what is there.
    uint64_t before = deliveredCount;
    deliver();
    return deliveredCount != before;
}
