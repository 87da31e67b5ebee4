#pragma once
// Winelib only: what a person meets of the GUI thread's loop while a
// benchmark keeps it busy. The timer meter gives the longest gap between two
// turns of the loop (a 1 ms timer re-armed on each turn: timers come after
// every other message, paints too); the input meter the longest wait of a
// key typed meanwhile.

#include "gui/win32.h"

#include "base/handlemanager.h"
#include "base/timer.h"
#include "benchloop.h"
#include "core/platform/clock.h"
#include "core/refptr.h"

#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <string>

// The most processor time the GUI thread ran in one turn of the loop (from
// a wait's end to the next wait) from begin to end, which the load does not
// stretch.
struct TurnMeter {
    double turnStart = 0;
    double longestTurn = 0;
    static double threadSeconds() { return double(platform::threadCpuMicros()) / 1e6; }
    void begin() {
        longestTurn = 0;
        turnStart = threadSeconds();
        HandleManager& loop = getHandleManager();
        loop.onTurnBegun = [this] { turnStart = threadSeconds(); };
        loop.onTurnEnded = [this] { longestTurn = std::max(longestTurn, threadSeconds() - turnStart); };
    }
    void end() {
        HandleManager& loop = getHandleManager();
        loop.onTurnEnded = function<void()>();
        loop.onTurnBegun = function<void()>();
    }
};

// The longest gap between two turns of the loop from begin to end (the
// gap up to the end counts), and the turns (TurnMeter). Beside it the processor time
// the GUI thread had in that gap: on a busy machine the rest of the gap is
// the scheduler's, whatever the loop's work is bounded to. The most
// processor time of any gap is what the thread ran between two turns of
// the timer, which may be several turns of the loop; apart from the timer,
// the most processor time the thread ran in one turn of the loop (from a
// wait's end to the next wait). The load stretches neither.
struct StallMeter : TurnMeter {
    double first = 0;
    double last = 0;
    double lastRun = 0;
    double longest = 0;
    double longestRun = 0;
    // The most processor time the GUI thread had in any gap.
    double mostRun = 0;
    double lastQueued = 0;
    double longestQueued = 0;
    // Where the longest gap ended, from begin.
    double longestEnd = 0;
    unsigned firings = 0;
    RefPtr<Timer> timer;
    // Seconds the calling thread has waited in the run queue; 0 when the
    // system does not say.
    static double queuedSeconds() {
        double seconds = 0;
        if (FILE* file = fopen("/proc/thread-self/schedstat", "r")) {
            unsigned long long ran = 0, waited = 0;
            if (fscanf(file, "%llu %llu", &ran, &waited) == 2)
                seconds = double(waited) / 1e9;
            fclose(file);
        }
        return seconds;
    }
    void note() {
        double now = wallSeconds();
        double run = threadSeconds();
        double queued = queuedSeconds();
        if (run - lastRun > mostRun)
            mostRun = run - lastRun;
        if (now - last > longest) {
            longest = now - last;
            longestRun = run - lastRun;
            longestQueued = queued - lastQueued;
            longestEnd = now - first;
        }
        last = now;
        lastRun = run;
        lastQueued = queued;
    }
    void arm() {
        timer = new Timer(1, [this] {
            note();
            ++firings;
            arm();
        });
    }
    void begin() {
        first = last = wallSeconds();
        lastRun = threadSeconds();
        lastQueued = queuedSeconds();
        longest = 0;
        longestRun = 0;
        mostRun = 0;
        longestQueued = 0;
        firings = 0;
        TurnMeter::begin();
        arm();
    }
    void end() {
        if (!timer)
            return;
        timer = nullptr;
        note();
        TurnMeter::end();
    }
    ~StallMeter() { end(); }
    // "GAP (ran R, queued Q) at END of WHOLE, turn T", in ms: T the most
    // processor time of one turn.
    std::string describe() const {
        char text[160];
        snprintf(text, sizeof text, "%d (ran %d, queued %d) at %d of %d, turn %.1f", int(longest * 1000),
            int(longestRun * 1000), int(longestQueued * 1000), int(longestEnd * 1000), int((last - first) * 1000),
            longestTurn * 1000);
        return text;
    }
};

// The longest wait of a key typed while `begin` and `end` hold: a thread of
// its own types F24 (which nothing here takes) with SendInput, the next one
// once the last has reached the GUI thread's loop (a filter that takes it
// there) or after a second without it. Input comes before paints and
// timers, so this is what a person typing meets, and the timer meter above
// is its upper bound.
class InputMeter {
public:
    InputMeter() {
        getHandleManager().addFilter([this](MSG* message) {
            if ((message->message != WM_KEYDOWN && message->message != WM_KEYUP) || message->wParam != VK_F24)
                return false;
            if (message->message == WM_KEYDOWN) {
                double waited = wallSeconds() - sentAt.load();
                if (running.load()) {
                    if (waited > longest.load())
                        longest.store(waited);
                    taken.fetch_add(1);
                }
                answered.store(true);
            }
            return true;
        });
    }
    ~InputMeter() { end(); }
    // Types into the window's top-level window, brought to the front.
    void begin(HWND window) {
        HWND top = GetAncestor(window, GA_ROOT);
        SetForegroundWindow(top);
        runUntil([&] { return GetForegroundWindow() == top; }, 2000);
        longest.store(0);
        unanswered.store(0);
        taken.store(0);
        running.store(true);
        thread = CreateThread(nullptr, 0, &InputMeter::typing, this, 0, nullptr);
    }
    void end() {
        if (!thread)
            return;
        running.store(false);
        // The thread waits for an answer at most a second; the loop runs
        // meanwhile so that the last key is taken.
        runUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, 3000);
        WaitForSingleObject(thread, 2000);
        CloseHandle(thread);
        thread = nullptr;
    }
    double longestWait() const { return longest.load(); }
    int lost() const { return unanswered.load(); }
    int keys() const { return taken.load(); }

private:
    static DWORD WINAPI typing(void* self) {
        InputMeter* meter = static_cast<InputMeter*>(self);
        while (meter->running.load()) {
            INPUT keys[2] = {};
            for (INPUT& key : keys) {
                key.type = INPUT_KEYBOARD;
                key.ki.wVk = VK_F24;
            }
            keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
            meter->answered.store(false);
            meter->sentAt.store(wallSeconds());
            SendInput(2, keys, sizeof(INPUT));
            double sent = meter->sentAt.load();
            while (!meter->answered.load() && wallSeconds() - sent < 1.0)
                Sleep(1);
            if (!meter->answered.load())
                meter->unanswered.fetch_add(1);
            Sleep(10);
        }
        return 0;
    }

    HANDLE thread = nullptr;
    std::atomic<bool> running{false};
    std::atomic<bool> answered{false};
    std::atomic<double> sentAt{0};
    std::atomic<double> longest{0};
    std::atomic<int> unanswered{0};
    std::atomic<int> taken{0};
};
