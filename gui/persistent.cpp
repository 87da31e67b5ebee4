#include "gui/persistent.h"

#include "base/assert.h"
#include "base/log.h"
#include "gui/interfacenumbers.h"
#include "core/map.h"

namespace {

// Window -> its registered persistent. Never destroyed: dependences held by
// static objects may still go at exit.
map<IBase*, IPersistent*>& registry() {
    static map<IBase*, IPersistent*>* entries = new map<IBase*, IPersistent*>;
    return *entries;
}

IBase* windowOf(IBase* object) {
    return object ? object->getIface(windowInterface) : nullptr;
}

}  // namespace

PersistentDependence::PersistentDependence(IBase* window, IPersistent* persistent)
    : window(window), persistent(persistent), registered(false) {
    if (!window) {
        reportAssert("win", __PRETTY_FUNCTION__, __FILE__, __LINE__);
        return;
    }
    if (registry().contains(window)) {
        debugLog() << "WARNING registering registerded persitent" << endl;
        reportAssert("!registry.contains(win)", __PRETTY_FUNCTION__, __FILE__, __LINE__);
        return;
    }
    registry().insert(window, persistent);
    registered = true;
}

PersistentDependence::~PersistentDependence() {
    if (!registered)
        return;
    auto found = registry().find(window);
    if (found == registry().end() || found->value != persistent) {
        debugLog() << "WARNING unregistering unregisterded persitent" << endl;
        reportAssert("registry[win] == persistent", __PRETTY_FUNCTION__, __FILE__, __LINE__);
        return;
    }
    registry().erase(found);
}

RefPtr<PersistentDependence> createPersistentDependence(IBase* owner, IPersistent* persistent) {
    return new PersistentDependence(windowOf(owner), persistent);
}

IPersistent* getPersistent(IBase* object) {
    IBase* window = windowOf(object);
    if (!window)
        return nullptr;
    auto found = registry().find(window);
    return found == registry().end() ? nullptr : found->value;
}

size_t persistentEntryCount() {
    return registry().size();
}

bool saveChildState(IBase* child, Message& into, const char* key) {
    IPersistent* persistent = getPersistent(child);
    if (!persistent)
        return false;
    Message state;
    persistent->saveState(state);
    into.setCompactMessage(key, state);
    return true;
}

bool loadChildState(IBase* child, const Message& from, const char* key, bool skipEmpty) {
    IPersistent* persistent = getPersistent(child);
    if (!persistent)
        return false;
    Message state = from.getCompactMessage(key);
    if (skipEmpty && state.empty())
        return false;
    persistent->loadState(state);
    return true;
}
