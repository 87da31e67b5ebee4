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
    // The timer holds no reference: dropping the registry drops the timer
    // and with it the pending callback.
    function<void()> fire = [this]() {
        RefPtr<Dependee> source(changes);
        timer = nullptr;
        source->fire();
    };
    if (timers)
        timer = new Timer(timers, 0, static_cast<function<void()>&&>(fire));
    else
        timer = new Timer(0, static_cast<function<void()>&&>(fire));
}
