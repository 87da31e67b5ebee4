#pragma once
// The texts of the long operations in progress ("File transfer in
// progress", ...), one per numeric id, for the status bar. Listeners hear
// of changes once per turn of the loop: every change restarts a zero-delay
// timer, so a burst of changes fires the change event once.

#include "base/event.h"
#include "base/timer.h"
#include "base/timerslot.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class ProgressRegistry : public RefCounted {
public:
    enum : uint32_t { fileTransfer = 1, fileUpload = 2 };

    // Null: the process's timer manager.
    explicit ProgressRegistry(TimerManager* timers = nullptr);

    // Storing the text an id holds already changes nothing.
    void set(uint32_t id, const string& text);
    void remove(uint32_t id);
    bool isEmpty() const { return texts.empty(); }
    // The text of the lowest id, or empty.
    string firstText() const;

    Dependee* changeEvent() const { return changes; }

private:
    void scheduleChange();

    map<uint32_t, string> texts;
    RefPtr<Dependee> changes;
    TimerSlot timer;
    TimerManager* timers;
};
