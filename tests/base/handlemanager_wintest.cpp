// The main loop's step under Wine: waiting on the queue alone and on
// handles, the quit message (also taken by a nested loop), the order
// registry - filters - window procedure, handles removed by their own
// listener, the platform's limit on the number of handles, and idle work.

#include "base/assert.h"
#include <winsock2.h>
#include <windows.h>

#include "base/handlemanager.h"

#include "base/functionlistener.h"
#include "base/handleevent.h"
#include "base/idlework.h"
#include "base/loopturn.h"
#include "base/pacedidlework.h"
#include "base/messagewindow.h"
#include "base/msgevent.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "base/processglobals.h"
#include "base/threadmessageevent.h"
#include "base/threadmessageregistry.h"
#include "fatalrecord.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Takes whatever a test left in the queue, quit messages included.
void drainQueue() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// A small shown window; what showing it brought (its first paint too) is
// taken, so that it is not part of the test.
HWND shownWindow() {
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 8, 8, nullptr,
        nullptr, nullptr, nullptr);
    MSG shown;
    while (PeekMessageW(&shown, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&shown);
    return window;
}

struct Events {
    std::vector<HANDLE> handles;
    ~Events() {
        for (HANDLE handle : handles)
            CloseHandle(handle);
    }
    HANDLE make() {
        handles.push_back(CreateEventW(nullptr, FALSE, FALSE, nullptr));
        return handles.back();
    }
};

}  // namespace

TEST_CASE("HandleManager::step handles every message queued before it waits again") {
    drainQueue();
    HandleManager loop;
    std::vector<std::string> seen;
    loop.addFilter([&](tagMSG* message) {
        seen.push_back(std::to_string(message->message));
        // One posted from inside the step is handled in the same step.
        if (message->message == WM_APP + 2)
            PostThreadMessageW(GetCurrentThreadId(), WM_APP + 3, 0, 0);
        return false;
    });
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 2, 0, 0);
    uint64_t began = platform::threadCpuMicros();
    CHECK(loop.step() == HandleManager::goOn);
    uint64_t ran = platform::threadCpuMicros() - began;
    // A step may stop early only for its time (beside load a peek can take
    // milliseconds of the thread's own clock): it had run half of it at
    // least, and the next step takes the rest.
    if (seen.size() < 3) {
        CHECK(ran >= HandleManager::drainMicros / 2);
        CHECK(loop.step() == HandleManager::goOn);
    }
    CHECK(seen == std::vector<std::string>{std::to_string(WM_APP + 1), std::to_string(WM_APP + 2),
                      std::to_string(WM_APP + 3)});
}

TEST_CASE("A step stops after drainLimit messages or drainMicros of its own time, so that handles are served "
          "between them") {
    drainQueue();
    HandleManager loop;
    size_t seen = 0;
    // Each message posts the next: the queue never empties by itself.
    loop.addFilter([&](tagMSG* message) {
        if (message->message != WM_APP + 4)
            return false;
        ++seen;
        PostThreadMessageW(GetCurrentThreadId(), WM_APP + 4, 0, 0);
        return true;
    });
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 4, 0, 0);
    uint64_t began = platform::threadCpuMicros();
    CHECK(loop.step() == HandleManager::goOn);
    uint64_t ran = platform::threadCpuMicros() - began;
    CHECK(seen >= 1);
    CHECK(seen <= HandleManager::drainLimit);
    // Not every message it could: the count, else the time ended it (less
    // the room kept for one more message as costly as the costliest, which
    // here are cheap).
    CHECK((seen == HandleManager::drainLimit || ran + HandleManager::drainMicros / 4 >= HandleManager::drainMicros));
    // A handle signalled meanwhile is served by the next step.
    Events events;
    HANDLE handle = events.make();
    bool served = false;
    loop.add(handle, eventFunction<HandleEvent>([&](HandleEvent*) { served = true; }));
    // Takes effect at the end of a step.
    loop.step();
    SetEvent(handle);
    for (int step = 0; step < 3 && !served; ++step)
        loop.step();
    CHECK(served);
    loop.remove(handle);
    drainQueue();
}

TEST_CASE("A stream of posted messages leaves a paint and a due timer their turn") {
    drainQueue();
    HandleManager loop;
    HWND window = shownWindow();
    REQUIRE(window);
    bool painted = false, timed = false;
    size_t posted = 0;
    // Each message posts the next, as each read of a busy socket does.
    loop.addFilter([&](tagMSG* message) {
        if (message->message == WM_APP + 7) {
            ++posted;
            PostThreadMessageW(GetCurrentThreadId(), WM_APP + 7, 0, 0);
            return true;
        }
        if (message->message == WM_PAINT && message->hwnd == window)
            painted = true;
        if (message->message == WM_TIMER && message->hwnd == window) {
            timed = true;
            KillTimer(window, 1);
        }
        return false;
    });
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 7, 0, 0);
    InvalidateRect(window, nullptr, FALSE);
    SetTimer(window, 1, 1, nullptr);
    // The platform fires a timer 10 ms apart at best.
    Sleep(30);
    // Each step ends by its count or its time: the stream is never over.
    for (int step = 0; step < 20 && !(painted && timed); ++step)
        loop.step();
    CHECK(painted);
    CHECK(timed);
    CHECK(posted > 0);
    KillTimer(window, 1);
    DestroyWindow(window);
    drainQueue();
}

TEST_CASE("A step paints every window it finds invalid while its time lasts: a window that opens is not painted one "
          "child a turn") {
    drainQueue();
    HandleManager loop;
    std::vector<HWND> windows;
    for (int made = 0; made < 4; ++made) {
        windows.push_back(shownWindow());
        REQUIRE(windows.back());
    }
    std::vector<HWND> painted;
    // The first paint runs for this long of the thread's own time.
    uint64_t firstCost = 0;
    loop.addFilter([&](tagMSG* message) {
        if (message->message != WM_PAINT)
            return false;
        painted.push_back(message->hwnd);
        if (painted.size() == 1) {
            uint64_t began = platform::threadCpuMicros();
            while (platform::threadCpuMicros() - began < firstCost) {
            }
        }
        return false;
    });
    SUBCASE("cheap paints: all in one step") {
        for (HWND window : windows)
            InvalidateRect(window, nullptr, FALSE);
        CHECK(loop.step() == HandleManager::goOn);
        CHECK(painted.size() == windows.size());
    }
    // A paint as costly as the first may follow: a window's first paint
    // after another's (6 ms after 3 ms) took a step past 10 ms.
    struct Costly {
        const char* name;
        uint64_t cost;
    };
    const Costly costly[] = {
        {"a paint that takes the step's time", HandleManager::drainMicros},
        {"a paint that takes most of half of it", HandleManager::drainMicros / 2 + HandleManager::drainMicros / 8},
    };
    for (const Costly& c : costly) SUBCASE(c.name) {
        firstCost = c.cost;
        for (HWND window : windows)
            InvalidateRect(window, nullptr, FALSE);
        CHECK(loop.step() == HandleManager::goOn);
        // Else nothing is left to paint, and a step would wait.
        REQUIRE(painted.size() == 1);
        CHECK(loop.step() == HandleManager::goOn);
        CHECK(painted.size() == windows.size());
    }
    for (HWND window : windows)
        DestroyWindow(window);
    drainQueue();
}

TEST_CASE("A key typed behind 10,000 posted messages is taken before them") {
    drainQueue();
    HandleManager loop;
    HWND window = shownWindow();
    REQUIRE(window);
    SetForegroundWindow(window);
    SetFocus(window);
    MSG focused;
    while (PeekMessageW(&focused, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&focused);
    REQUIRE(GetFocus() == window);
    const size_t burst = 10000;
    size_t posted = 0;
    size_t postedBeforeKey = 0;
    bool key = false;
    loop.addFilter([&](tagMSG* message) {
        if (message->message == WM_APP + 6) {
            ++posted;
            return true;
        }
        if (message->message == WM_KEYDOWN && message->wParam == VK_F24 && !key) {
            key = true;
            postedBeforeKey = posted;
        }
        return false;
    });
    for (size_t at = 0; at < burst; ++at)
        REQUIRE(PostThreadMessageW(GetCurrentThreadId(), WM_APP + 6, 0, 0));
    INPUT keys[2] = {};
    for (INPUT& each : keys) {
        each.type = INPUT_KEYBOARD;
        each.ki.wVk = VK_F24;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    REQUIRE(SendInput(2, keys, sizeof(INPUT)) == 2);
    // Steps only while something is queued: a key that never came would
    // leave the step waiting.
    for (size_t step = 0; step < burst && !key && HIWORD(GetQueueStatus(QS_ALLINPUT)) != 0; ++step)
        loop.step();
    CHECK(key);
    CHECK(postedBeforeKey == 0);
    DestroyWindow(window);
    drainQueue();
}

TEST_CASE("A quit message ends the loop with its exit code") {
    drainQueue();
    HandleManager loop;
    PostQuitMessage(3);
    CHECK(loop.step() == 3);
    PostQuitMessage(4);
    CHECK(loop.run() == 4);
}

TEST_CASE("A signalled handle calls its listener; a listener that removes its own handle finishes its call") {
    drainQueue();
    HandleManager loop;
    Events events;
    HANDLE first = events.make();
    HANDLE second = events.make();
    std::vector<std::string> seen;
    loop.add(first, eventFunction<HandleEvent>([&](HandleEvent* event) {
                 CHECK(event->handle == first);
                 loop.remove(first);
                 seen.push_back("first");
             }));
    loop.add(second, new FunctionListener([&](IEvent*) { seen.push_back("second"); }));
    // The handles take part from the end of a step on.
    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
    CHECK(loop.step() == HandleManager::goOn);
    SetEvent(first);
    CHECK(loop.step() == HandleManager::goOn);
    CHECK(seen == std::vector<std::string>{"first"});
    CHECK(loop.handleCount() == 1);
    SetEvent(first);
    SetEvent(second);
    CHECK(loop.step() == HandleManager::goOn);
    CHECK(seen == std::vector<std::string>{"first", "second"});
    // `first` is no longer waited for: its signal stays unconsumed.
    CHECK(WaitForSingleObject(first, 0) == WAIT_OBJECT_0);
}

TEST_CASE("A thread message of the registry's range reaches the registry, then the filters") {
    drainQueue();
    HandleManager loop;
    std::vector<std::string> seen;
    RefPtr<EventListener> registered = eventFunction<ThreadMessageEvent>([&](ThreadMessageEvent* message) {
        seen.push_back("registry " + std::to_string(message->wParam) + " " + std::to_string(message->lParam));
    });
    getThreadMessageRegistry().listen(registered, 0x80C8);
    loop.addFilter([&](tagMSG* message) {
        if (message->message == 0x80C8)
            seen.push_back("filter");
        return false;
    });
    PostThreadMessageW(GetCurrentThreadId(), 0x80C8, 17, -2);
    CHECK(loop.step() == HandleManager::goOn);
    CHECK(seen == std::vector<std::string>{"registry 17 -2", "filter"});
    getThreadMessageRegistry().remove(registered);
}

TEST_CASE("A filter that consumes a message keeps it from later filters and the window") {
    drainQueue();
    HandleManager loop;
    RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
    REQUIRE(window);
    std::vector<std::string> seen;
    int32_t number = window->allocMessage(new FunctionListener([&](IEvent*) { seen.push_back("window"); }));
    loop.addFilter([&](tagMSG* message) {
        seen.push_back("first filter");
        return message->wParam == 1;
    });
    loop.addFilter([&](tagMSG*) {
        seen.push_back("second filter");
        return false;
    });
    PostMessageW(HWND(window->getHandle()), UINT(number), 1, 0);
    CHECK(loop.step() == HandleManager::goOn);
    CHECK(seen == std::vector<std::string>{"first filter"});
    seen.clear();
    PostMessageW(HWND(window->getHandle()), UINT(number), 0, 0);
    CHECK(loop.step() == HandleManager::goOn);
    CHECK(seen == std::vector<std::string>{"first filter", "second filter", "window"});
}

TEST_CASE("A nested loop that takes the quit message posts it again for the outer loop") {
    drainQueue();
    HandleManager loop;
    Events events;
    HANDLE trigger = events.make();
    int nestedResult = 0;
    loop.add(trigger, new FunctionListener([&](IEvent*) {
                 PostQuitMessage(5);
                 nestedResult = loop.runModalLoop([] { return false; });
             }));
    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
    CHECK(loop.step() == HandleManager::goOn);
    SetEvent(trigger);
    CHECK(loop.step() == HandleManager::goOn);
    CHECK(nestedResult == 5);
    CHECK(loop.step() == 5);
}

TEST_CASE("A modal loop runs until its condition holds") {
    drainQueue();
    HandleManager loop;
    int seen = 0;
    loop.addFilter([&](tagMSG* message) {
        if (message->message == WM_APP + 7)
            ++seen;
        return true;
    });
    for (int i = 0; i < 3; ++i)
        PostThreadMessageW(GetCurrentThreadId(), WM_APP + 7, 0, 0);
    CHECK(loop.runModalLoop([&] { return seen == 3; }) == HandleManager::goOn);
    CHECK(seen == 3);
}

TEST_CASE("The handle table stops at the platform's 63 handles, and all 63 are waited on") {
    drainQueue();
    HandleManager loop;
    Events events;
    int lastCalled = -1;
    for (int i = 0; i < 63; ++i) {
        HANDLE handle = events.make();
        loop.add(handle, new FunctionListener([&lastCalled, i](IEvent*) { lastCalled = i; }));
    }
    AssertHook old = setAssertHook(&recordFatal);
    lastFatal.clear();
    loop.add(events.make(), new FunctionListener([](IEvent*) {}));
    setAssertHook(old);
    CHECK(lastFatal.find("newHandles.size() < MAXIMUM_WAIT_OBJECTS - 1") != std::string::npos);
    CHECK(loop.handleCount() == 63);

    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
    CHECK(loop.step() == HandleManager::goOn);
    SetEvent(events.handles[62]);
    CHECK(loop.step() == HandleManager::goOn);
    CHECK(lastCalled == 62);
}

TEST_CASE("Idle work runs a slice only when a step finds nothing else: messages, paints and due timers go first") {
    drainQueue();
    HandleManager& loop = getHandleManager();
    // The process's loop keeps its filters: this one records only while
    // the test runs.
    auto seen = std::make_shared<std::vector<std::string>>();
    auto recording = std::make_shared<bool>(true);
    loop.addFilter([seen, recording](tagMSG* message) {
        if (*recording && message->message == WM_APP + 9)
            seen->push_back("posted");
        else if (*recording && message->message == WM_PAINT)
            seen->push_back("paint");
        else if (*recording && message->message == WM_TIMER) {
            seen->push_back("timer");
            // Once: on a loaded machine a step can take longer than the
            // timer's period.
            KillTimer(message->hwnd, message->wParam);
        }
        return false;
    });
    HWND window = shownWindow();
    REQUIRE(window);
    int left = 3;
    RefPtr<IdleWork> job = new IdleWork([&] {
        seen->push_back("slice");
        return --left > 0;
    });
    job->start();
    CHECK(job->started());

    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 9, 0, 0);
    InvalidateRect(window, nullptr, FALSE);
    SetTimer(window, 1, 1, nullptr);
    // The platform fires a timer 10 ms apart at best.
    Sleep(30);
    // The paint comes in the posted message's step; a step after the job's
    // last slice would wait.
    for (int step = 0; step < 6 && job->started(); ++step)
        loop.step();
    KillTimer(window, 1);
    *recording = false;
    CHECK(*seen == std::vector<std::string>{"posted", "paint", "timer", "slice", "slice", "slice"});
    CHECK_FALSE(job->started());

    SUBCASE("a job started again by its last slice goes on") {
        seen->clear();
        *recording = true;
        left = 1;
        bool restarted = false;
        RefPtr<IdleWork> again;
        again = new IdleWork([&] {
            seen->push_back("slice");
            if (!restarted) {
                restarted = true;
                again->start();
            }
            return false;
        });
        again->start();
        loop.step();
        CHECK(again->started());
        loop.step();
        CHECK_FALSE(again->started());
        *recording = false;
        CHECK(seen->size() == 2);
    }
    SUBCASE("a stopped or dropped job runs no more") {
        left = 100;
        job->start();
        RefPtr<IdleWork> other = new IdleWork([&] { return true; });
        other->start();
        job->stop();
        CHECK_FALSE(job->started());
        other = nullptr;
        seen->clear();
        *recording = true;
        PostThreadMessageW(GetCurrentThreadId(), WM_APP + 9, 0, 0);
        // Nothing to idle on: the step waits for the message.
        loop.step();
        *recording = false;
        CHECK(*seen == std::vector<std::string>{"posted"});
    }
    DestroyWindow(window);
    drainQueue();
}

TEST_CASE("An idle slice of paced work that only computes ends at the turn's budget of the thread's own time") {
    // Steps that make no platform call: the platform's tick moves in steps
    // of 16 ms meanwhile, and a slice that read it went on to its next step.
    drainQueue();
    HandleManager& loop = getHandleManager();
    const uint64_t stepMicros = 250;
    LoopTurnPiece turn;
    // The thread's own time at which each slice began its last step.
    std::vector<uint64_t> lastSteps;
    RefPtr<IdleWork> work = new IdleWork([&] {
        uint64_t began = platform::threadCpuMicros();
        uint64_t lastStep = 0;
        while (turn.goOn()) {
            uint64_t step = platform::threadCpuMicros();
            lastStep = step - began;
            while (platform::threadCpuMicros() - step < stepMicros) {
            }
        }
        lastSteps.push_back(lastStep);
        return lastSteps.size() < 8;
    });
    work->start();
    loop.runModalLoop([&] { return !work->started(); });
    REQUIRE(lastSteps.size() == 8);
    // The budget is of the clock, which runs at least as fast as the
    // thread's own time: a slice begins no step after it. The step that
    // crosses it may run long: beside load the thread's clock can move in
    // steps of milliseconds itself.
    const uint64_t budget = LoopTurnPiece::budgetMicros;
    for (uint64_t began : lastSteps)
        CHECK(began < budget);
}

TEST_CASE("Paced idle work: a burst after a stop runs at once, the next a pause after; held off, the bursts within "
          "the hold make one run after it; now runs at once") {
    drainQueue();
    REQUIRE(processGlobals() == nullptr);
    ProcessGlobals globals;
    HandleManager& loop = getHandleManager();
    std::vector<int> runs;
    int burst = 0;
    RefPtr<PacedIdleWork> work = new PacedIdleWork(200, [&] {
        runs.push_back(burst);
        return false;
    });
    auto settle = [&] { loop.runModalLoop([&] { return !work->pending(); }); };
    DWORD began = 0;
    auto feed = [&](int number) {
        began = GetTickCount();
        burst = number;
        work->feed();
    };

    feed(1);
    settle();
    feed(2);
    CHECK(work->pending());
    settle();
    // The platform's timer may fire a tick early.
    CHECK(GetTickCount() - began >= 180);

    work->holdOff(100);
    feed(3);
    loop.runModalLoop([&] { return GetTickCount() - began >= 40; });
    CHECK(work->pending());
    work->feed();
    settle();
    CHECK(GetTickCount() - began >= 90);

    work->holdOff(2000);
    feed(4);
    work->now();
    settle();
    CHECK(GetTickCount() - began < 1000);
    CHECK(runs == std::vector<int>{1, 2, 3, 4});
    drainQueue();
}
