// Routing of the message windows, delivered directly (the window procedure
// only adds DefWindowProcW for what is not delivered): lending numbers
// outside the thread-message range, freeing and replacing routes, listeners
// that free their own route while called, and what goes to the default
// processing.

#include "base/messagewindow.h"

#include "base/functionlistener.h"
#include "base/msgevent.h"

#include <doctest/doctest.h>

#include <set>
#include <vector>

namespace {

struct Seen {
    IBase* source;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// A listener that records the events it gets.
RefPtr<EventListener> recorder(std::vector<Seen>& seen) {
    return eventFunction<IMsgEvent>([&seen](IMsgEvent* message) {
        seen.push_back(Seen{message->source.get(), message->message, message->wParam, message->lParam});
    });
}

bool inThreadRange(int32_t message) {
    return message >= int32_t(MessageWindow::firstThreadMessage) &&
           message <= int32_t(MessageWindow::lastThreadMessage);
}

}  // namespace

TEST_CASE("MessageWindow lends every number of its range but the thread-message range, then -1") {
    RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
    REQUIRE(window);
    std::vector<Seen> seen;
    RefPtr<EventListener> listener = recorder(seen);
    const int lendable = 0xBFFF - 0x8014 + 1 - 101;
    CHECK(window->freeMessageCount() == uint64_t(lendable));
    std::set<int32_t> lent;
    for (int i = 0; i < lendable; ++i) {
        int32_t message = window->allocMessage(listener);
        REQUIRE(message >= 0x8014);
        REQUIRE(message <= 0xBFFF);
        REQUIRE_FALSE(inThreadRange(message));
        REQUIRE(lent.insert(message).second);
    }
    CHECK(window->allocMessage(listener) == -1);
    CHECK(window->routeCount() == size_t(lendable));
    window->freeMessage(0x9000);
    CHECK(window->allocMessage(listener) == 0x9000);
    // Freeing a thread-range number that is not routed gives nothing back.
    window->freeMessage(0x80C8);
    CHECK(window->allocMessage(listener) == -1);
}

TEST_CASE("MessageWindow::listen routes a fixed number and keeps it out of lending") {
    RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
    std::vector<Seen> first, second;
    RefPtr<EventListener> firstListener = recorder(first);
    RefPtr<EventListener> secondListener = recorder(second);

    CHECK(window->listen(776, firstListener) == 776);
    // The number that would be lent next.
    int32_t next = window->allocMessage(secondListener) + 1;
    CHECK(window->listen(uint32_t(next), firstListener) == uint32_t(next));
    CHECK(window->allocMessage(secondListener) == next + 1);

    // Replacing a route releases the old listener.
    int32_t before = static_cast<FunctionListener*>(firstListener.get())->referenceCount();
    window->listen(776, secondListener);
    CHECK(static_cast<FunctionListener*>(firstListener.get())->referenceCount() == before - 1);
    CHECK(window->deliver(776, 1, 2));
    CHECK(first.empty());
    CHECK(second.size() == 1);

    // Freed, the listened number can be lent again; 776 stays outside.
    window->freeMessage(uint32_t(next));
    window->freeMessage(776);
    CHECK_FALSE(window->isRouted(776));
    CHECK(window->freeMessageCount() == uint64_t(0xBFFF - 0x8014 + 1 - 101 - 2));
}

TEST_CASE("MessageWindow::freeMessage of a number without a route changes nothing") {
    RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
    std::vector<Seen> seen;
    int32_t message = window->allocMessage(recorder(seen));
    uint64_t free = window->freeMessageCount();
    window->freeMessage(uint32_t(message) + 1);
    window->freeMessage(12345);
    CHECK(window->freeMessageCount() == free);
    CHECK(window->isRouted(uint32_t(message)));
}

TEST_CASE("MessageWindow delivers the message with its own window as source") {
    RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
    std::vector<Seen> seen;
    int32_t message = window->allocMessage(recorder(seen));
    uintptr_t wide = uintptr_t(0x123456789ABCDEF0ull);
    CHECK(window->deliver(uint32_t(message), wide, -7));
    REQUIRE(seen.size() == 1);
    CHECK(seen[0].source == window.get());
    CHECK(seen[0].message == uint32_t(message));
    CHECK(seen[0].wParam == wide);
    CHECK(seen[0].lParam == -7);
}

TEST_CASE("Messages that are not the window's go to the default processing") {
    SUBCASE("a window fixed to one message passes every other") {
        std::vector<Seen> seen;
        RefPtr<MessageWindow> window = createMessageWindow(recorder(seen), 275);
        CHECK(window->deliver(275, 0, 0));
        CHECK_FALSE(window->deliver(276, 0, 0));
        CHECK_FALSE(window->deliver(0x11 /* WM_QUERYENDSESSION */, 0, 0));
        CHECK(seen.size() == 1);
    }
    SUBCASE("the routing window passes messages without a route") {
        RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
        CHECK_FALSE(window->deliver(0x11 /* WM_QUERYENDSESSION */, 0, 0));
        CHECK_FALSE(window->deliver(0x8100, 0, 0));
    }
}

TEST_CASE("A listener that frees its own route while it is called stays alive for the call") {
    RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
    int32_t message = -1;
    int afterFree = 0;
    std::vector<int> payload(100, 7);
    {
        RefPtr<EventListener> listener = new FunctionListener([&, payload](IEvent*) {
            window->freeMessage(uint32_t(message));
            // The captured copy lives in the listener: freed with it, this
            // read would be a use after free.
            afterFree += payload[99];
        });
        message = window->allocMessage(listener);
    }
    CHECK(window->deliver(uint32_t(message), 0, 0));
    CHECK(afterFree == 7);
    CHECK_FALSE(window->isRouted(uint32_t(message)));
    CHECK_FALSE(window->deliver(uint32_t(message), 0, 0));
}

TEST_CASE("A listener that drops the last reference to its window finishes its call") {
    RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
    MessageWindow* raw = window;
    bool finished = false;
    int32_t message = window->allocMessage(eventFunction<IMsgEvent>([&](IMsgEvent* event) {
        window = nullptr;
        finished = event->source.get() == raw;
    }));
    CHECK(raw->deliver(uint32_t(message), 0, 0));
    CHECK(finished);
}
