#include "common/mirrorrefresher.h"

#include "base/assert.h"
#include "base/membercallback.h"

MirrorRefresher::MirrorRefresher() : failed(0) {
    ownListener = createMemberCallback<EventListener>(this, &MirrorRefresher::step);
}

MirrorRefresher::~MirrorRefresher() {
    loadWait = nullptr;
    completion = nullptr;
    ownListener = nullptr;
    queue.clear();
    current = nullptr;
    done.clear();
}

RefPtr<MirrorRefresher> createMirrorRefresher() {
    return new MirrorRefresher;
}

void MirrorRefresher::add(AMirror* mirror, const EnumCallback& onChange) {
    ASSERT(mirror);
    RefPtr<Entry> entry = new Entry;
    entry->mirror = mirror;
    entry->onChange = onChange;
    queue.push_back(entry);
}

void MirrorRefresher::start(const RefPtr<EventListener>& listener) {
    completion = listener;
    step(nullptr);
}

void MirrorRefresher::step(IEvent*) {
    // The completion listener may drop the last reference to us.
    RefPtr<MirrorRefresher> hold(referenceCount() > 0 ? this : nullptr);
    if (current) {
        RefPtr<Entry> entry = current;
        current = nullptr;
        if (entry->mirror->loadFailed())
            ++failed;
        else if (entry->onChange)
            entry->connection = entry->mirror->enumeration()->subscribe(entry->onChange);
        done.push_back(entry);
    }
    if (queue.empty()) {
        if (completion) {
            RefPtr<EventListener> listener = completion;
            listener->onEvent(nullptr);
        }
        return;
    }
    current = queue.front();
    queue.pop_front();
    // A loaded mirror calls back at once: one nested step per mirror, which
    // answers no handle (and may have kept a later mirror's).
    RefPtr<AMirror> mirror = current->mirror;
    if (RefPtr<Subscription> wait = mirror->subscribeRefresh(ownListener))
        loadWait = wait;
}
