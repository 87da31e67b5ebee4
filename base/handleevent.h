#pragma once
// The event of a waitable handle of the main loop that was signalled.

#include "base/event.h"

class HandleEvent : public IEvent {
public:
    explicit HandleEvent(void* handle) : handle(handle) {}

    // The Win32 HANDLE.
    void* handle;
};
