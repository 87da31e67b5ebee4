// The one Win32 timer of the process: timer id 0 of a hidden message window
// of the timer manager's own, fixed to WM_TIMER. SetTimer without a timer
// procedure, so that it arrives as a message through the main loop.

#include <winsock2.h>
#include <windows.h>

#include "base/membercallback.h"
#include "base/messagewindow.h"
#include "base/msgevent.h"
#include "base/timer.h"

namespace {

class WindowTimerAlarm : public TimerAlarm {
public:
    explicit WindowTimerAlarm(TimerManager* manager) : manager(manager) {
        RefPtr<EventListener> listener = createMemberCallback<EventListener>(this, &WindowTimerAlarm::onTimerMessage);
        window = createMessageWindow(listener, WM_TIMER);
    }
    ~WindowTimerAlarm() override {
        cancel();
        window = nullptr;
    }

    bool set(uint32_t delay) override { return window && SetTimer(HWND(window->getHandle()), 0, delay, nullptr) != 0; }
    void cancel() override {
        if (window)
            KillTimer(HWND(window->getHandle()), 0);
    }

private:
    void onTimerMessage(IMsgEvent*) { manager->onTimer(); }

    TimerManager* manager;
    RefPtr<MessageWindow> window;
};

}  // namespace

TimerAlarm* createPlatformTimerAlarm(TimerManager* manager) {
    return new WindowTimerAlarm(manager);
}
