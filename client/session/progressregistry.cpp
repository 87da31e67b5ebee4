#include "client/session/progressregistry.h"

ProgressRegistry::ProgressRegistry(TimerManager* timers) : changes(new Dependee), timers(timers) {}

void ProgressRegistry::set(uint32_t id, const string& text) {
    auto found = texts.find(id);
    if (found != texts.end()) {
        if (found->value == text)
            return;
        found->value = text;
    } else {
        texts.insert(id, text);
    }
    scheduleChange();
}

void ProgressRegistry::remove(uint32_t id) {
    if (texts.erase(id))
        scheduleChange();
}

string ProgressRegistry::firstText() const {
    return texts.empty() ? string() : texts.begin()->value;
}

void ProgressRegistry::scheduleChange() {
    // The timer holds no reference: dropping the registry cancels it.
    timer.start(timers ? timers : getTimerManager(), 0, [this]() {
        RefPtr<Dependee> source(changes);
        source->fire();
    });
}
