#include "common/statussummary.h"

#include "common/networktypes.h"
#include "vector.h"

StatusSummary::StatusSummary(IEnum* networkMaps) : maps(networkMaps), changes(new Dependee), overall(unknown) {
    connection = maps->subscribe([this](unsigned code, BaseObject* object) {
        // A removal is told while the object is still in the map.
        recount(code == 2 ? object : nullptr);
    });
    recount();
}

StatusSummary::~StatusSummary() {
    connection = nullptr;
}

uint32_t StatusSummary::reduce(const uint32_t* states, size_t count) {
    bool seen[5] = {false, false, false, false, false};
    for (size_t i = 0; i < count; ++i)
        if (states[i] < 5)
            seen[states[i]] = true;
    static const uint32_t precedence[] = {down, partiallyDown, acked, up};
    for (uint32_t state : precedence)
        if (seen[state])
            return state;
    return unknown;
}

void StatusSummary::recount(BaseObject* leaving) {
    vector<uint32_t> states;
    for (BaseObject* item = maps->next(nullptr); item; item = maps->next(item))
        if (item != leaving)
            states.push_back(static_cast<NetworkMap*>(item)->status);
    uint32_t now = reduce(states.data(), states.size());
    if (now == overall)
        return;
    overall = now;
    fireState();
}

void StatusSummary::fireState() {
    RefPtr<Dependee> source(changes);
    StatusEvent event(overall);
    source->fire(&event);
}
