// A bare program: the process globals built first, the main loop over a
// timer, a waitable handle set by a worker thread and the worker's result
// posted back as a thread message, ending with the exit code it was given;
// then the globals torn down last.

#include <winsock2.h>
#include <windows.h>

#include "base/functionlistener.h"
#include "base/handlemanager.h"
#include "base/messagewindow.h"
#include "base/processglobals.h"
#include "base/thread.h"
#include "base/threadmessageevent.h"
#include "base/threadmessageregistry.h"
#include "base/timer.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The program: everything it made is released before it returns.
int runProgram(int exitCode, std::vector<std::string>& journal) {
    HandleManager& loop = getHandleManager();
    HANDLE signal = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    int pending = 3;
    auto done = [&](const char* what) {
        journal.push_back(what);
        if (--pending == 0)
            PostQuitMessage(exitCode);
    };

    RefPtr<EventListener> handleListener = new FunctionListener([&](IEvent*) {
        loop.remove(signal);
        done("handle");
    });
    loop.add(signal, handleListener);

    RefPtr<EventListener> resultListener = eventFunction<ThreadMessageEvent>([&](ThreadMessageEvent* event) {
        if (event->lParam == 99)
            done("thread result");
    });
    getThreadMessageRegistry().listen(resultListener, 0x80C9);

    RefPtr<Timer> timer = new Timer(30, [&] { done("timer"); });
    RefPtr<Thread> worker = new Thread([signal](unsigned creatorId) {
        Sleep(10);
        SetEvent(signal);
        PostThreadMessageW(DWORD(creatorId), 0x80C9, 0, 99);
        return 0;
    });

    int result = loop.run();

    worker = nullptr;
    getThreadMessageRegistry().remove(resultListener);
    CloseHandle(signal);
    return result;
}

}  // namespace

TEST_CASE("A bare program runs its loop over a timer, a handle and a thread result and exits with its code") {
    REQUIRE(processGlobals() == nullptr);
    std::vector<std::string> journal;
    ProcessGlobals* globals = new ProcessGlobals;
    REQUIRE(getMessageWindow() != nullptr);
    REQUIRE(getTimerManager() != nullptr);
    int result = runProgram(23, journal);
    delete globals;

    CHECK(result == 23);
    std::sort(journal.begin(), journal.end());
    CHECK(journal == std::vector<std::string>{"handle", "thread result", "timer"});
    CHECK(processGlobals() == nullptr);
    CHECK(getMessageWindow() == nullptr);
    CHECK(getHandleManager().handleCount() == 0);
}
