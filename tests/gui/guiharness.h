#pragma once
// What a GUI test needs around its windows: the process globals (timers
// and the main loop run on them), and the main loop run until a condition
// holds, with a deadline, so that a test waits exactly as long as the
// program needs and fails instead of hanging.
//
// GUI tests run inside tools/wine-session: a private Xvfb display without a
// window manager, Wine's unmanaged windows, and fonts pinned by
// tests/fonts/fonts.conf.

#include "base/function.h"
#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "gui/rungui.h"
#include "gui/win32.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <stdint.h>
#include <stdlib.h>

#include <string>

// The process globals for the length of one test, when nothing made them
// yet. The first session also installs the program's own message filters
// (installGuiFilters: the dialog keys, then the tooltips, which translate
// keys into characters), so that windows in tests get their keys exactly as
// in the program: Tab moves the focus, typing reaches edit fields.
class GuiTestSession {
public:
    // Ends the test with a clear message when no window can be made (no
    // display is reachable): every step after that would fail, or crash on
    // the window that is not there.
    GuiTestSession() : globals(nullptr) {
        if (!windowsCanBeMade()) {
            const char* display = getenv("DISPLAY");
            FAIL("no window can be made: the display " << std::string(display ? display : "(DISPLAY not set)")
                                                       << " is not reachable");
        }
        globals = processGlobals() ? nullptr : new ProcessGlobals;
        installGuiFilters();
    }
    ~GuiTestSession() {
        settleWindows();
        delete globals;
    }
    GuiTestSession(const GuiTestSession&) = delete;
    GuiTestSession& operator=(const GuiTestSession&) = delete;

    // Runs what is queued now: input already sent, paints, posted messages.
    static void settleWindows();
    // Whether a window can be made at all; asked of the platform once.
    static bool windowsCanBeMade() {
        static int made = -1;
        if (made < 0) {
            HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
            made = probe != nullptr;
            if (probe)
                DestroyWindow(probe);
        }
        return made == 1;
    }

private:
    ProcessGlobals* globals;
};

// Runs the main loop until the condition holds or the time is up; answers
// the condition. The condition is checked after every message and at least
// every 10 ms. The bound is for an event that never comes: a loaded machine
// took more than 5 s for windows, dialogs and servers that come in well
// under one on a quiet one.
inline bool pumpUntil(const function<bool()>& condition, uint32_t milliseconds = 30000) {
    if (condition())
        return true;
    bool expired = false;
    RefPtr<Timer> deadline = new Timer(milliseconds, [&] { expired = true; });
    RefPtr<Timer> poll;
    function<void()> tick;
    tick = [&] { poll = new Timer(10, tick); };
    tick();
    getHandleManager().runModalLoop([&] { return expired || condition(); });
    return condition();
}

// Runs the main loop for a while (let time-driven work happen).
inline void pumpFor(uint32_t milliseconds) {
    bool expired = false;
    RefPtr<Timer> deadline = new Timer(milliseconds, [&] { expired = true; });
    getHandleManager().runModalLoop([&] { return expired; });
}

inline void GuiTestSession::settleWindows() {
    // Quiet means: nothing queued and no idle work (the rest of a burst of
    // the server's messages) for 30 ms in a row.
    DWORD quietSince = GetTickCount();
    DWORD started = quietSince;
    while (GetTickCount() - quietSince < 30 && GetTickCount() - started < 5000) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) || getHandleManager().hasIdleWork()) {
            getHandleManager().step();
            quietSince = GetTickCount();
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
}
