// Routing of the message windows; the platform window itself is made in
// messagewindow_win32.cpp (or, natively, not at all).

#include "base/messagewindow.h"

#include "base/msgevent.h"

namespace {

MessageWindow* processWindow = nullptr;

bool isLent(uint32_t message) {
    return message >= MessageWindow::firstLentMessage && message <= MessageWindow::lastLentMessage &&
           !(message >= MessageWindow::firstThreadMessage && message <= MessageWindow::lastThreadMessage);
}

}  // namespace

MessageWindow::MessageWindow(EventListener* owner, int32_t fixedMessage)
    : handle(nullptr), owner(owner), fixed(fixedMessage), allocator(firstLentMessage, lastLentMessage) {
    for (uint32_t message = firstThreadMessage; message <= lastThreadMessage; ++message)
        allocator.allocAt(message);
}

MessageWindow::~MessageWindow() {
    closePlatformWindow();
    routes.clear();
    owner = nullptr;
}

RefPtr<MessageWindow> createMessageWindow(const RefPtr<EventListener>& owner, int32_t fixedMessage) {
    MessageWindow* window = new MessageWindow(owner, fixedMessage);
    if (!window->openPlatformWindow()) {
        delete window;
        return nullptr;
    }
    return window;
}

int32_t MessageWindow::allocMessage(const RefPtr<EventListener>& listener) {
    if (allocator.freeCount() == 0)
        return -1;
    uint32_t message = allocator.alloc();
    routes[message] = listener;
    return int32_t(message);
}

uint32_t MessageWindow::listen(uint32_t message, EventListener* listener) {
    if (isLent(message) && !allocator.isAllocated(message))
        allocator.allocAt(message);
    routes[message] = listener;
    return message;
}

void MessageWindow::freeMessage(uint32_t message) {
    map<uint32_t, RefPtr<EventListener>>::iterator found = routes.find(message);
    if (found == routes.end())
        return;
    // The listener may be running (it frees its own number): the delivery
    // holds its own reference.
    routes.erase(found);
    if (isLent(message) && allocator.isAllocated(message))
        allocator.free(message);
}

bool MessageWindow::deliver(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (fixed != anyMessage && message != uint32_t(fixed))
        return false;
    RefPtr<EventListener> listener = owner;
    if (!listener) {
        map<uint32_t, RefPtr<EventListener>>::iterator found = routes.find(message);
        if (found == routes.end())
            return false;
        // Kept for the call: the listener may free its number or replace
        // its route, which drops the routing map's reference.
        listener = found->value;
    }
    // The event keeps the window alive for the call, too. It is made per
    // message (on the stack, nothing allocated), so that a nested loop in a
    // listener cannot overwrite the message an outer listener is reading.
    IMsgEvent event(this, message, wParam, lParam);
    if (listener)
        listener->onEvent(&event);
    return true;
}

MessageWindow* getMessageWindow() {
    return processWindow;
}

void createProcessMessageWindow() {
    if (processWindow)
        return;
    RefPtr<MessageWindow> made = createMessageWindow(nullptr, MessageWindow::anyMessage);
    processWindow = made.get();
    if (processWindow)
        processWindow->retain();
}

void releaseProcessMessageWindow() {
    MessageWindow* window = processWindow;
    processWindow = nullptr;
    if (window)
        window->release();
}
