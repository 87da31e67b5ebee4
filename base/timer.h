#pragma once
// One-shot millisecond timers. A Timer starts when it is made and is
// cancelled by dropping its last reference; periodic work makes a new Timer
// from the callback of the old one. All timers of the process share one
// platform timer: the TimerManager keeps them ordered by due time and asks
// its alarm only for the earliest.
//
// Time is the tick of base/clock.h extended to 64 bits by the manager, so
// that the order and the due test hold across the 32-bit wrap and for
// delays of any length (the alarm is never asked for more than 2^31 - 1 ms
// at once, so the manager reads the tick at least that often while timers
// are pending and never misses a wrap).

#include "base/function.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/sectree.h"

#include <stddef.h>
#include <stdint.h>

class TimerManager;

class Timer : public RefCounted {
public:
    // Starts at once on the process's manager. The callback is moved in.
    Timer(uint32_t delay, function<void()> callback);
    // Starts on the given manager (tests, benchmarks).
    Timer(TimerManager* manager, uint32_t delay, function<void()> callback);
    // Leaves the manager when still pending: this is how a timer is cancelled.
    ~Timer() override;

    // Waiting for its time (neither fired nor cancelled).
    bool pending() const { return node.linked(); }

private:
    friend class TimerManager;

    // The node and the due time first and together: the tree's searches
    // read nothing else.
    sectree_node node;
    uint64_t due;
    // Order of adding: a pass fires only timers that were there when it began.
    uint64_t sequence;
    // Set while pending; cancelling erases without searching for the tree.
    TimerManager* manager;
    function<void()> callback;
};

// The platform timer under the manager: one call of TimerManager::onTimer in
// about the given time. It may also call more often than asked (the Win32
// timer repeats); the manager takes a call for which nothing is due in its
// stride.
class TimerAlarm {
public:
    // The longest wait asked for at once (USER_TIMER_MAXIMUM).
    static constexpr uint32_t longestDelay = 0x7FFFFFFFu;

    virtual ~TimerAlarm() {}
    // Replaces the wait asked for before; false when the platform refuses.
    virtual bool set(uint32_t delay) = 0;
    virtual void cancel() = 0;
};

class TimerManager {
public:
    // Delays above this are logged ("very far in future") and accepted.
    static constexpr uint32_t farDelay = 2000000000u;

    // The alarm may be set later (it needs the manager to call back).
    explicit TimerManager(TimerAlarm* alarm = nullptr);
    // Forgets the pending timers without touching them (they are then
    // simply no longer pending) and deletes the alarm.
    ~TimerManager();
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    // Takes ownership; the old alarm, if any, is deleted.
    void setAlarm(TimerAlarm* alarm);

    // Only Timer's constructor calls it.
    void add(Timer* timer, uint32_t delay);
    // The alarm's call: fires every timer that is due and was pending when
    // the pass began, earliest first (equal due times in the order added),
    // then sets the alarm for the earliest one left. Each timer leaves the
    // queue before its callback runs, which may drop the last reference to
    // it, make new timers (a zero-delay one fires in the next pass) or run
    // a nested loop (the alarm is kept set for the rest meanwhile).
    void onTimer();

    size_t pendingCount() const { return timers.size(); }
    // The tick extended to 64 bits (reads the clock).
    uint64_t now();
    // Whether the alarm is set, and for which due time.
    bool alarmSet() const { return armed; }
    uint64_t alarmTarget() const { return armedTarget; }

private:
    friend class Timer;

    struct DueLess {
        bool operator()(const Timer& a, const Timer& b) const { return a.due < b.due; }
    };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    typedef sectree<Timer, offsetof(Timer, node), DueLess> TimerTree;
#pragma GCC diagnostic pop

    // Sets the alarm for the timer, counting from the clock read now or at
    // the given time (which must be the clock's current value).
    void arm(const Timer* timer);
    void arm(const Timer* timer, uint64_t at);

    TimerAlarm* alarm;
    TimerTree timers;
    bool armed;
    uint64_t armedTarget;
    uint32_t lastTick;
    uint64_t clock;
    uint64_t nextSequence;
};

// The process's manager, kept by the process globals; null before they are
// built and after they are torn down.
TimerManager* getTimerManager();
// Made and destroyed by the process globals (base/processglobals.h).
void createTimerManager();
void destroyTimerManager();
// The platform's alarm for the manager (timer_win32.cpp: the Win32 timer on
// a hidden window of its own; natively none, the loop being elsewhere).
TimerAlarm* createPlatformTimerAlarm(TimerManager* manager);
