#pragma once
// Hidden windows of the class "vesk_null" that turn their messages into
// IMsgEvents for a listener. A window either has an owner listener and one
// fixed message (the timer manager's WM_TIMER, the sound player's
// notification), or, like the process-wide window, routes message numbers to
// listeners: it lends one number to each socket (for WSAAsyncSelect) and
// routes fixed numbers that others listen to (the clipboard chain).
//
// Numbers are lent from 0x8014 to 0xBFFF, except the thread-message range
// 0x80C8 to 0x812C, which the main loop hands to the thread-message registry
// and which is therefore never lent.

#include "base/event.h"
#include "base/idallocator.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class MessageWindow : public RefCounted {
public:
    static constexpr uint32_t firstLentMessage = 0x8014;
    static constexpr uint32_t lastLentMessage = 0xBFFF;
    static constexpr uint32_t firstThreadMessage = 0x80C8;
    static constexpr uint32_t lastThreadMessage = 0x812C;
    // As a fixed message: every message.
    static constexpr int32_t anyMessage = -1;

    // Lends the next free number and routes it to the listener (taking a
    // reference); -1 when every number is lent.
    virtual int32_t allocMessage(const RefPtr<EventListener>& listener);
    // Routes a fixed number to the listener, replacing the one that had it.
    // A number of the lending range that is free is taken out of it, so it
    // cannot be lent while routed this way.
    virtual uint32_t listen(uint32_t message, EventListener* listener);
    // Drops the route and gives a lent number back; a number without a
    // route changes nothing.
    virtual void freeMessage(uint32_t message);
    // The HWND (null in the native build, which has no windows).
    virtual void* getHandle() const { return handle; }

    // The window procedure's part: hands the message to the owner or to the
    // routed listener. False when the message is not this window's (another
    // message than the fixed one, or one without a route): the window
    // procedure then answers with the default processing, so that messages
    // the system sends to every top-level window get their usual answer.
    bool deliver(uint32_t message, uintptr_t wParam, intptr_t lParam);

    int32_t fixedMessage() const { return fixed; }
    bool isRouted(uint32_t message) const { return routes.contains(message); }
    size_t routeCount() const { return routes.size(); }
    // Numbers that can still be lent.
    uint64_t freeMessageCount() const { return allocator.freeCount(); }

private:
    friend RefPtr<MessageWindow> createMessageWindow(const RefPtr<EventListener>& owner, int32_t fixedMessage);

    MessageWindow(EventListener* owner, int32_t fixedMessage);
    // Detaches from the window, destroys it, then drops the routes and the
    // owner.
    ~MessageWindow() override;

    // In messagewindow_win32.cpp / messagewindow_posix.cpp.
    bool openPlatformWindow();
    void closePlatformWindow();

    void* handle;
    RefPtr<EventListener> owner;
    int32_t fixed;
    IdAllocator allocator;
    map<uint32_t, RefPtr<EventListener>> routes;
};

// A new window with the owner listener (may be null) and the fixed
// message (anyMessage for all); null when the platform window cannot be made
// (logged).
RefPtr<MessageWindow> createMessageWindow(const RefPtr<EventListener>& owner, int32_t fixedMessage);

// The platform's error code of the last window that could not be made (0:
// none, or the platform gave none).
unsigned messageWindowError();

// The process-wide window (no owner, every message), made by the process
// globals; null before and after them.
MessageWindow* getMessageWindow();
void createProcessMessageWindow();
void releaseProcessMessageWindow();
