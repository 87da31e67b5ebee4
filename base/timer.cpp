// The timer queue: timers ordered by 64-bit due time in an intrusive tree,
// one alarm set for the earliest.

#include "base/timer.h"

#include "base/assert.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/processglobals.h"
#include "core/platform/platform.h"

Timer::Timer(uint32_t delay, function<void()> callback)
    : Timer(getTimerManager(), delay, static_cast<function<void()>&&>(callback)) {}

Timer::Timer(TimerManager* owner, uint32_t delay, function<void()> callback)
    : due(0), sequence(0), manager(nullptr), callback(static_cast<function<void()>&&>(callback)) {
    if (!owner) {
        // A timer that can never fire would fail silently.
        platform::fatalUnlessHooked("Timer made without a timer manager");
        return;
    }
    owner->add(this, delay);
}

Timer::~Timer() {
    // The manager's alarm is left alone: the next pass finds whatever is
    // due then.
    if (node.linked())
        manager->timers.erase(this);
}

TimerManager::TimerManager(TimerAlarm* alarm)
    : alarm(alarm), armed(false), armedTarget(0), lastTick(getTickMillis()), clock(lastTick), nextSequence(0) {}

TimerManager::~TimerManager() {
    timers.clear();
    if (alarm) {
        alarm->cancel();
        delete alarm;
    }
}

void TimerManager::setAlarm(TimerAlarm* newAlarm) {
    if (alarm) {
        alarm->cancel();
        delete alarm;
    }
    alarm = newAlarm;
    armed = false;
    if (!timers.empty())
        arm(timers.first());
}

uint64_t TimerManager::now() {
    uint32_t tick = getTickMillis();
    clock += uint32_t(tick - lastTick);
    lastTick = tick;
    return clock;
}

void TimerManager::add(Timer* timer, uint32_t delay) {
    if (delay > farDelay)
        debugLog() << "TIMER: adding timer very far in future " << delay << endl;
    uint64_t at = now();
    timer->manager = this;
    timer->due = at + delay;
    timer->sequence = nextSequence++;
    timers.insertEqual(timer);
    // Only a new earliest timer moves the alarm.
    if (!armed || timer->due < armedTarget)
        arm(timer, at);
}

void TimerManager::arm(const Timer* timer) {
    arm(timer, now());
}

void TimerManager::arm(const Timer* timer, uint64_t at) {
    armedTarget = timer->due;
    armed = true;
    if (!alarm)
        return;
    uint64_t wait = timer->due > at ? timer->due - at : 0;
    if (wait > TimerAlarm::longestDelay)
        wait = TimerAlarm::longestDelay;
    if (!alarm->set(uint32_t(wait)))
        reportAssert("SetTimer(handle, 0, timeout, NULL)", __PRETTY_FUNCTION__, __FILE__, __LINE__);
}

void TimerManager::onTimer() {
    uint64_t passNow = now();
    uint64_t passStart = nextSequence;
    // Whatever the alarm was set for has come (or the call is spurious).
    armed = false;
    for (;;) {
        Timer* timer = timers.first();
        if (!timer || timer->due > passNow || timer->sequence >= passStart)
            break;
        RefPtr<Timer> holder(timer);
        timers.erase(timer);
        // Keep the alarm set for the rest while the callback runs, so that
        // a nested loop inside it still gets its timers.
        Timer* following = timers.first();
        if (following && (!armed || following->due < armedTarget))
            arm(following);
        // A fired timer lets go of its callback, and of what that holds
        // (often its owner, which may keep the timer), once it has run.
        if (timer->callback) {
            function<void()> callback(static_cast<function<void()>&&>(timer->callback));
            callback();
        }
    }
    Timer* earliest = timers.first();
    if (!earliest) {
        armed = false;
        if (alarm)
            alarm->cancel();
    } else if (!armed || armedTarget != earliest->due) {
        arm(earliest);
    }
}

TimerManager* getTimerManager() {
    ProcessGlobals* globals = processGlobals();
    return globals ? globals->timerManager : nullptr;
}

void createTimerManager() {
    ProcessGlobals* globals = processGlobals();
    if (!globals || globals->timerManager)
        return;
    TimerManager* manager = new TimerManager;
    globals->timerManager = manager;
    manager->setAlarm(createPlatformTimerAlarm(manager));
}

void destroyTimerManager() {
    ProcessGlobals* globals = processGlobals();
    if (!globals || !globals->timerManager)
        return;
    TimerManager* manager = globals->timerManager;
    globals->timerManager = nullptr;
    delete manager;
}
