// The native build runs no main loop: its timers fire when a test or a
// benchmark calls TimerManager::onTimer itself.

#include "base/timer.h"

TimerAlarm* createPlatformTimerAlarm(TimerManager*) {
    return nullptr;
}
