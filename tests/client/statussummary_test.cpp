#include <doctest/doctest.h>

#include "base/event.h"
#include "common/networktypes.h"
#include "client/session/statussummary.h"
#include "common/typedmap.h"

#include <initializer_list>
#include <vector>

namespace {

struct Recorder {
    std::vector<uint32_t> states;
    void onChange(StatusEvent* event) { states.push_back(event->state); }
};

NetworkMap* addMap(TypedMap<NetworkMap>& maps, uint32_t status) {
    NetworkMap* map = new NetworkMap;
    map->status = status;
    maps.add(map);
    return map;
}

}  // namespace

TEST_CASE("status: the overall state of a set of maps") {
    struct Case {
        std::vector<uint32_t> statuses;
        uint32_t expected;
    };
    const Case cases[] = {
        {{}, 0},        {{1, 4, 2}, 2}, {{1, 4}, 4}, {{1}, 1},       {{1, 2, 3, 4}, 3},
        {{3, 1}, 3},    {{0, 0}, 0},    {{0, 1}, 1}, {{99, 1}, 1},   {{4, 4, 0}, 4},
    };
    for (const Case& c : cases) {
        RefPtr<TypedMap<NetworkMap>> maps(new TypedMap<NetworkMap>);
        for (uint32_t status : c.statuses)
            addMap(*maps, status);
        RefPtr<StatusSummary> summary(new StatusSummary(maps->enumeration()));
        CHECK(summary->state() == c.expected);
    }
}

TEST_CASE("status: follows the maps and fires once per change of state") {
    RefPtr<TypedMap<NetworkMap>> maps(new TypedMap<NetworkMap>);
    RefPtr<StatusSummary> summary(new StatusSummary(maps->enumeration()));
    Recorder recorder;
    RefPtr<Subscription> subscription(subscribe(summary->changeEvent(), &recorder, &Recorder::onChange));

    NetworkMap* first = addMap(*maps, 1);
    addMap(*maps, 1);  // same result: no event
    first->status = 3;
    maps->changed(first);
    maps->changed(first);  // recount again, same result
    maps->remove(first);
    maps->reset();
    CHECK(recorder.states == std::vector<uint32_t>{1, 3, 1, 0});

    summary->fireState();
    CHECK(recorder.states.back() == 0);
    CHECK(recorder.states.size() == 5);
}
