#pragma once
// The event of a message posted to a thread (the results of worker
// threads arrive this way).

#include "base/event.h"

#include <stdint.h>

class ThreadMessageEvent : public IEvent {
public:
    ThreadMessageEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
        : message(message), wParam(wParam), lParam(lParam) {}

    uint32_t message;
    // WPARAM and LPARAM, as wide as the platform passes them.
    uintptr_t wParam;
    intptr_t lParam;
};
