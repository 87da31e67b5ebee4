#include "client/session/statussummary.h"

#include "base/functionlistener.h"
#include "base/propertytype.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/session.h"
#include "net/messageswitch.h"
#include "net/pendingreply.h"
#include "core/vector.h"

namespace {
const uint32_t commandGet = 1;
}  // namespace

StatusSummary::StatusSummary(IEnum* networkMaps)
    : maps(networkMaps), changes(new Dependee), overall(uint32_t(DeviceStatus::unknown)) {
    connection = maps->subscribe([this](ListChange code, BaseObject* object) {
        // A removal is told while the object is still in the map.
        recount(code == ListChange::removed ? object : nullptr);
    });
    recount();
}

StatusSummary::StatusSummary(Session* owner)
    : session(owner), changes(new Dependee), overall(uint32_t(DeviceStatus::unknown)) {
    timer.start(0, [this] { onFirstTick(); });
}

StatusSummary::~StatusSummary() {
    configRequest = nullptr;
    refresher = nullptr;
    connection = nullptr;
}

void StatusSummary::onFirstTick() {
    timer.stop();
    MirrorRegistry* registry = session->registry();
    configMirror = getMirror<Config>(registry);
    mapMirror = getMirror<NetworkMap>(registry);
    if (mapMirror) {
        maps = mapMirror->enumeration();
        refresher = new MirrorRefresher;
        refresher->add(mapMirror, [this](ListChange code, BaseObject* object) {
            recount(code == ListChange::removed ? object : nullptr);
        });
        refresher->start(RefPtr<EventListener>(new FunctionListener([this](IEvent*) { recount(); })));
    }
    pollConfig();
}

void StatusSummary::pollConfig() {
    timer.stop();
    MessageSwitch* link = session->messageSwitch();
    BaseObject* config = configMirror ? configMirror->next(nullptr) : nullptr;
    if (!link || !config)
        return;
    Message request;
    request.setU32("sys-cmd", commandGet);
    request.setU32("sys-type", configMirror->id);
    request.setU32("sys-id", config->id);
    request.setU32("sys-filter", MASK_STATE);
    configRequest = link->request(request, [this](const Message& reply) { onConfigReply(reply); });
}

void StatusSummary::onConfigReply(const Message& reply) {
    configRequest = nullptr;
    ++replies;
    BaseObject* config = configMirror ? configMirror->next(nullptr) : nullptr;
    // An error reply carries no state; the poll goes on all the same.
    if (config && !reply.hasError())
        config->load(reply, MASK_STATE);
    fireState();
    timer.start(pollDelay, [this] { pollConfig(); });
}

uint32_t StatusSummary::reduce(const uint32_t* states, size_t count) {
    static const DeviceStatus precedence[] = {DeviceStatus::down, DeviceStatus::partiallyDown, DeviceStatus::acked,
                                              DeviceStatus::up};
    for (DeviceStatus state : precedence)
        for (size_t i = 0; i < count; ++i)
            if (states[i] == state)
                return uint32_t(state);
    return uint32_t(DeviceStatus::unknown);
}

void StatusSummary::recount(BaseObject* leaving) {
    if (!maps)
        return;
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
