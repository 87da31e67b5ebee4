// Worker threads: exit code, the thread registry during the body, waiting
// in the destructor, a thread that lets go of itself, and a result handed
// back to the main thread through the thread-message registry.

#include <winsock2.h>
#include <windows.h>

#include "base/thread.h"

#include "base/functionlistener.h"
#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/threadmessageevent.h"
#include "base/threadmessageregistry.h"

#include <doctest/doctest.h>

#include <atomic>
#include <vector>

TEST_CASE("A Thread's body gets the creator's id, is in the thread registry while it runs, and ends with its result") {
    ProcessGlobals globals;
    std::atomic<unsigned> creator{0};
    std::atomic<bool> registered{false};
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    RefPtr<Thread> thread = new Thread([&](unsigned creatorId) {
        creator = creatorId;
        uintptr_t top = 0;
        registered = globals.threadStackTop(uint32_t(GetCurrentThreadId()), top) && top != 0;
        WaitForSingleObject(release, INFINITE);
        return 7;
    });
    REQUIRE(thread->started());
    int code = 0;
    CHECK_FALSE(thread->exitCode(code));
    SetEvent(release);
    thread->wait();
    CHECK(thread->exitCode(code));
    CHECK(code == 7);
    CHECK(creator == GetCurrentThreadId());
    CHECK(registered);
    uintptr_t top = 0;
    CHECK_FALSE(globals.threadStackTop(thread->id(), top));
    CloseHandle(release);
}

TEST_CASE("Releasing a Thread blocks until its body has returned") {
    std::atomic<bool> finished{false};
    RefPtr<Thread> thread = new Thread([&](unsigned) {
        Sleep(100);
        finished = true;
        return 0;
    });
    thread = nullptr;
    CHECK(finished);
}

namespace {
RefPtr<Thread> selfHeld;
}

TEST_CASE("A Thread that drops its own last reference does not wait for itself") {
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Only the slot holds the thread; the worker empties it.
    selfHeld = new Thread([&](unsigned) {
        WaitForSingleObject(go, INFINITE);
        selfHeld = nullptr;
        SetEvent(done);
        return 0;
    });
    SetEvent(go);
    CHECK(WaitForSingleObject(done, 5000) == WAIT_OBJECT_0);
    CloseHandle(go);
    CloseHandle(done);
}

TEST_CASE("A worker hands its result to the creating thread by a thread message") {
    HandleManager loop;
    uintptr_t requestSeen = 0;
    intptr_t resultSeen = 0;
    RefPtr<EventListener> listener = eventFunction<ThreadMessageEvent>([&](ThreadMessageEvent* message) {
        requestSeen = message->wParam;
        resultSeen = message->lParam;
        PostQuitMessage(0);
    });
    getThreadMessageRegistry().listen(listener, 0x80C8);
    RefPtr<Thread> thread = new Thread([](unsigned creatorId) {
        PostThreadMessageW(DWORD(creatorId), 0x80C8, 12, 3456);
        return 0;
    });
    CHECK(loop.run() == 0);
    CHECK(requestSeen == 12);
    CHECK(resultSeen == 3456);
    thread = nullptr;
    getThreadMessageRegistry().remove(listener);
}

TEST_CASE("Worker threads register and dispatch for themselves while the main thread dispatches") {
    ThreadMessageRegistry registry;
    std::atomic<int> mainCalls{0};
    std::atomic<int> workerCalls{0};
    RefPtr<EventListener> mainListener = new FunctionListener([&](IEvent*) { ++mainCalls; });
    registry.listen(mainListener, 0x80C8);
    std::vector<RefPtr<Thread>> workers;
    for (int w = 0; w < 4; ++w) {
        workers.push_back(new Thread([&](unsigned) {
            // Made, used and dropped on this thread only.
            RefPtr<EventListener> listener = new FunctionListener([&](IEvent*) { ++workerCalls; });
            for (int i = 0; i < 200; ++i) {
                registry.listen(listener, 0x80C8);
                registry.dispatch(0x80C8, 0, 0);
            }
            registry.remove(listener);
            return 0;
        }));
    }
    for (int i = 0; i < 500; ++i)
        registry.dispatch(0x80C8, 0, 0);
    workers.clear();
    CHECK(mainCalls == 500);
    // Each worker's i-th dispatch calls its i registrations made so far.
    CHECK(workerCalls == 4 * (200 * 201 / 2));
    CHECK(registry.registrationCount() == 1);
}
