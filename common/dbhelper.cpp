#include "common/dbhelper.h"

#include "base/log.h"

namespace {

bool holds(const vector<DBHelper::Callback>& callbacks, const DBHelper::Callback& callback) {
    for (const DBHelper::Callback& item : callbacks)
        if (item == callback)
            return true;
    return false;
}

}  // namespace

DBHelper::DBHelper(MirrorChannel* channel) : link(channel) {}

DBHelper::~DBHelper() {
    // Each entry's registration goes with it, which takes its handler out of
    // the switch.
    types.clear();
    link = nullptr;
}

void DBHelper::addListener(uint32_t type, uint32_t subscription, const Callback& callback) {
    auto found = types.find(type);
    TypeEntry* entry;
    if (found == types.end()) {
        RefPtr<TypeEntry> created = new TypeEntry;
        if (link)
            created->registration =
                link->addTypeHandler(type, [this, type](const Message& push) { dispatch(type, push); });
        types.insert(type, created);
        entry = created.get();
    } else {
        entry = found->value.get();
    }
    entry->subscriptions[subscription].push_back(callback);
}

void DBHelper::removeListener(uint32_t type, uint32_t subscription, const Callback& callback) {
    auto found = types.find(type);
    if (found == types.end())
        return;
    auto listeners = found->value->subscriptions.find(subscription);
    if (listeners == found->value->subscriptions.end())
        return;
    vector<Callback>& callbacks = listeners->value;
    for (size_t i = callbacks.size(); i-- > 0;)
        if (callbacks[i] == callback)
            callbacks.erase(callbacks.begin() + i);
}

void DBHelper::dispatch(uint32_t type, const Message& push) {
    uint32_t subscription = push.getU32("subscriptionID", 0);
    const string* data = push.find("data");
    // One short line a push: pushes come by the thousand, and their bytes
    // say nothing to a reader of the log.
    debugLog() << "DBHelper(" << type << "): cmd:" << push.getU32("sys-cmd", 0) << " subscriptionID:" << subscription
               << " data.size():" << (data ? data->size() : 0) << endl;
    auto found = types.find(type);
    if (found == types.end())
        return;
    auto listeners = found->value->subscriptions.find(subscription);
    if (listeners == found->value->subscriptions.end())
        return;
    // A listener may add or remove listeners, or end the session's services,
    // while it runs: walk a copy, hold the helper and the entry, and skip a
    // listener that an earlier one has removed.
    RefPtr<DBHelper> hold = this;
    RefPtr<TypeEntry> entry = found->value;
    vector<Callback> callbacks = listeners->value;
    for (size_t i = 0; i < callbacks.size(); ++i) {
        if (i > 0) {
            auto current = entry->subscriptions.find(subscription);
            if (current == entry->subscriptions.end() || !holds(current->value, callbacks[i]))
                continue;
        }
        callbacks[i](push);
    }
}

size_t DBHelper::listenerCount(uint32_t type, uint32_t subscription) const {
    auto found = types.find(type);
    if (found == types.end())
        return 0;
    auto listeners = found->value->subscriptions.find(subscription);
    return listeners == found->value->subscriptions.end() ? 0 : listeners->value.size();
}
