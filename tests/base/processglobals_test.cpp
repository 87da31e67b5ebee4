// The process globals: what they make and in which order they tear it down,
// and the thread registry.

#include "base/processglobals.h"

#include "base/messagewindow.h"
#include "base/timer.h"
#include "core/platform/platform.h"
#include "fatalrecord.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>


TEST_CASE("ProcessGlobals make the timer manager and the message window and take them down in order") {
    REQUIRE(processGlobals() == nullptr);
    std::vector<std::string> order;
    {
        ProcessGlobals globals;
        CHECK(processGlobals() == &globals);
        CHECK(getTimerManager() != nullptr);
        CHECK(getMessageWindow() != nullptr);
        CHECK(getMessageWindow()->fixedMessage() == MessageWindow::anyMessage);
        globals.addTeardown([&] {
            order.push_back("first registered");
            CHECK(getTimerManager() == nullptr);
            CHECK(getMessageWindow() == nullptr);
            CHECK(processGlobals() != nullptr);
        });
        globals.addTeardown([&] { order.push_back("second registered"); });
    }
    CHECK(order == std::vector<std::string>{"second registered", "first registered"});
    CHECK(processGlobals() == nullptr);
    CHECK(getTimerManager() == nullptr);
    CHECK(getMessageWindow() == nullptr);
}

TEST_CASE("A second ProcessGlobals while one exists is a programming error") {
    ProcessGlobals globals;
    platform::FatalHook old = platform::setFatalHook(&recordFatal);
    lastFatal.clear();
    {
        ProcessGlobals second;
        CHECK(lastFatal == "ProcessGlobals: a second block while one exists");
    }
    platform::setFatalHook(old);
    // The first block is untouched.
    CHECK(processGlobals() == &globals);
    CHECK(getTimerManager() != nullptr);
}

TEST_CASE("Timers made without a manager are a programming error") {
    REQUIRE(getTimerManager() == nullptr);
    platform::FatalHook old = platform::setFatalHook(&recordFatal);
    lastFatal.clear();
    RefPtr<Timer> timer = new Timer(10, [] {});
    platform::setFatalHook(old);
    CHECK(lastFatal == "Timer made without a timer manager");
    CHECK_FALSE(timer->pending());
}

TEST_CASE("The thread registry keeps one stack address per thread") {
    ProcessGlobals globals;
    globals.enterThread(11, 0x1000);
    globals.enterThread(12, 0x2000);
    globals.enterThread(11, 0x3000);
    uintptr_t top = 0;
    CHECK(globals.threadCount() == 2);
    CHECK(globals.threadStackTop(11, top));
    CHECK(top == 0x3000);
    globals.leaveThread(11);
    CHECK_FALSE(globals.threadStackTop(11, top));
    CHECK(globals.threadCount() == 1);
}
