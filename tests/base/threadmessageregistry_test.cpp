// The thread-message registry: who is called for which thread and number,
// in which order, and that listeners run without the registry's lock (they
// may register, unregister and dispatch again).

#include "base/threadmessageregistry.h"

#include "base/functionlistener.h"
#include "base/threadid.h"
#include "base/threadmessageevent.h"

#include <doctest/doctest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

RefPtr<EventListener> noting(std::vector<std::string>& journal, std::string name) {
    return eventFunction<ThreadMessageEvent>([&journal, name](ThreadMessageEvent* message) {
        journal.push_back(name + ":" + std::to_string(message->message) + ":" + std::to_string(message->wParam) + ":" +
                          std::to_string(message->lParam));
    });
}

}  // namespace

TEST_CASE("ThreadMessageRegistry calls the listeners of the receiving thread and number, in registration order") {
    ThreadMessageRegistry registry;
    std::vector<std::string> journal;
    registry.listenOnThread(1, noting(journal, "first"), 0x80C8);
    registry.listenOnThread(2, noting(journal, "otherThread"), 0x80C8);
    registry.listenOnThread(1, noting(journal, "otherNumber"), 0x80C9);
    registry.listenOnThread(1, noting(journal, "any"), ThreadMessageRegistry::anyMessage);
    registry.listenOnThread(1, noting(journal, "second"), 0x80C8);

    registry.dispatchOnThread(1, 0x80C8, 42, -1);
    CHECK(journal == std::vector<std::string>{"first:32968:42:-1", "any:32968:42:-1", "second:32968:42:-1"});
    journal.clear();
    registry.dispatchOnThread(1, 0x812C, 0, 0);
    CHECK(journal == std::vector<std::string>{"any:33068:0:0"});
    journal.clear();
    // Nobody registered for thread 3: the message is dropped.
    registry.dispatchOnThread(3, 0x80C8, 0, 0);
    CHECK(journal.empty());
}

TEST_CASE("ThreadMessageRegistry::listen and dispatch use the calling thread") {
    ThreadMessageRegistry registry;
    std::vector<std::string> journal;
    registry.listen(noting(journal, "here"), 0x80C8);
#ifdef VESK_NATIVE
    // (Winelib: threads of the C++ library are no Win32 threads; the Win32
    // side of this is in thread_wintest.cpp.)
    std::thread other([&] { registry.dispatch(0x80C8, 1, 2); });
    other.join();
    CHECK(journal.empty());
#endif
    registry.dispatch(0x80C8, 1, 2);
    CHECK(journal == std::vector<std::string>{"here:32968:1:2"});
    registry.dispatchOnThread(currentThreadId(), 0x80C8, 3, 4);
    CHECK(journal.size() == 2);
}

TEST_CASE("Listeners run without the registry's lock") {
    ThreadMessageRegistry registry;
    std::vector<std::string> journal;
    RefPtr<EventListener> late = noting(journal, "late");
    RefPtr<EventListener> removed = noting(journal, "removed");
    int calls = 0;
    registry.listenOnThread(1, new FunctionListener([&](IEvent*) {
                                // Each of these would wait forever on a held lock.
                                if (++calls == 1) {
                                    registry.listenOnThread(1, late, 0x80C8);
                                    registry.remove(removed);
                                    registry.dispatchOnThread(1, 0x80C9, 0, 0);
                                }
                            }),
                            ThreadMessageRegistry::anyMessage);
    registry.listenOnThread(1, removed, 0x80C8);
    registry.dispatchOnThread(1, 0x80C8, 0, 0);
    // The registration added during the dispatch is called from the next
    // one on; the one removed before its turn is not called.
    CHECK(calls == 2);
    CHECK(journal.empty());
    CHECK(registry.registrationCount() == 2);
    registry.dispatchOnThread(1, 0x80C8, 5, 6);
    CHECK(calls == 3);
    CHECK(journal == std::vector<std::string>{"late:32968:5:6"});
}

#ifdef VESK_NATIVE
// (Winelib: see thread_wintest.cpp.)
TEST_CASE("ThreadMessageRegistry takes registrations from other threads while it dispatches") {
    ThreadMessageRegistry registry;
    std::atomic<int> mainCalls{0};
    registry.listenOnThread(1, new FunctionListener([&](IEvent*) { ++mainCalls; }), 0x80C8);
    std::vector<std::thread> workers;
    std::vector<RefPtr<EventListener>> workerListeners;
    for (int w = 0; w < 4; ++w)
        workerListeners.push_back(new FunctionListener([](IEvent*) {}));
    for (int w = 0; w < 4; ++w) {
        EventListener* listener = workerListeners[size_t(w)].get();
        workers.emplace_back([&registry, listener, w] {
            for (int i = 0; i < 300; ++i)
                registry.listenOnThread(uint32_t(100 + w), listener, 0x80C8);
        });
    }
    for (int i = 0; i < 300; ++i)
        registry.dispatchOnThread(1, 0x80C8, 0, 0);
    for (std::thread& worker : workers)
        worker.join();
    CHECK(mainCalls == 300);
    CHECK(registry.registrationCount() == 1 + 4 * 300);
    for (RefPtr<EventListener>& listener : workerListeners)
        registry.remove(listener);
    CHECK(registry.registrationCount() == 1);
}
#endif
