// Timers on the Win32 timer of the timer manager's hidden window, through
// the main loop.

#include <winsock2.h>
#include <windows.h>

#include "base/timer.h"

#include "base/handlemanager.h"
#include "base/processglobals.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

TEST_CASE("Timers fire through the main loop in due order, not before their time") {
    ProcessGlobals globals;
    HandleManager loop;
    std::vector<std::string> order;
    DWORD started = GetTickCount();
    DWORD firstAt = 0;
    RefPtr<Timer> chained;
    // Far enough after the early one that a loaded machine keeps the order.
    RefPtr<Timer> late = new Timer(200, [&] {
        order.push_back("late");
        PostQuitMessage(9);
    });
    RefPtr<Timer> early = new Timer(20, [&] {
        firstAt = GetTickCount();
        order.push_back("early");
        chained = new Timer(0, [&] { order.push_back("chained"); });
    });
    RefPtr<Timer> cancelled = new Timer(30, [&] { order.push_back("cancelled"); });
    cancelled = nullptr;
    CHECK(loop.run() == 9);
    CHECK(order == std::vector<std::string>{"early", "chained", "late"});
    CHECK(firstAt - started >= 20);
    CHECK(GetTickCount() - started >= 200);
    CHECK(getTimerManager()->pendingCount() == 0);
}
