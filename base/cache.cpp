#include "base/cache.h"

#include "base/assert.h"
#include "base/backtrace.h"
#include "base/clock.h"
#include "base/log.h"

CacheBase::CacheBase(uint32_t timeoutSeconds, TimerManager* timers)
    : timeoutSeconds(timeoutSeconds), timers(timers), tearingDown(false) {}

CacheBase::~CacheBase() {
    // The derived cache's operations are gone by now: it had to empty the
    // cache in its own destructor.
    ASSERT(entries.empty());
    queue.clear();
    entries.clear();
}

CacheEntry* CacheBase::add(void* key, void* value) {
    CacheEntry* entry = new CacheEntry(this, key, value);
    entries.insertEqual(entry);
    bindValue(entry, this);
    if (timeoutSeconds != 0)
        queueEntry(entry);
    return entry;
}

CacheEntry* CacheBase::find(void* key) {
    CacheEntry probe(this, key, nullptr);
    return entries.find(probe);
}

void CacheBase::onValueRetained(const void* value) {
    CacheEntry* entry = entryOf(value);
    if (entry)
        unqueueEntry(entry);
}

void CacheBase::onValueReleased(const void* value) {
    CacheEntry* entry = entryOf(value);
    if (entry)
        queueEntry(entry);
}

CacheEntry* CacheBase::entryOf(const void* value) {
    if (!value)
        return nullptr;
    for (EntryTree::iterator at = entries.begin(); at != entries.end(); ++at) {
        if (at->value == value)
            return &*at;
    }
    return nullptr;
}

void CacheBase::queueEntry(CacheEntry* entry) {
    if (timeoutSeconds == 0) {
        removeEntry(entry);
        return;
    }
    if (entry->queued())
        return;
    entry->expiry = getCurrentTime() + timeoutSeconds;
    bool wasEmpty = queue.empty();
    queue.pushBack(entry);
    if (wasEmpty && !tearingDown)
        startPurgeTimer();
}

void CacheBase::unqueueEntry(CacheEntry* entry) {
    if (!entry->queued())
        return;
    entry->expiry = 0;
    ExpiryQueue::unlink(entry);
    if (queue.empty())
        purgeTimer.stop();
}

void CacheBase::removeEntry(CacheEntry* entry) {
    ExpiryQueue::unlink(entry);
    entries.erase(entry);
    onEntryRemoved(entry);
    delete entry;
}

void CacheBase::startPurgeTimer() {
    uint64_t delay = uint64_t(timeoutSeconds) * 1000;
    if (delay > TimerManager::farDelay)
        delay = TimerManager::farDelay;
    TimerManager* manager = timers ? timers : getTimerManager();
    purgeTimer.start(manager, uint32_t(delay), [this] { purge(); });
}

void CacheBase::purge() {
    purgeTimer.stop();
    uint32_t now = getCurrentTime();
    // Read again after every removal: deleting a value may release others
    // of this cache.
    while (CacheEntry* head = queue.first()) {
        if (head->expiry > now)
            break;
        removeEntry(head);
    }
    // The full timeout again, not the time left to the head's expiry.
    if (!queue.empty() && !purgeTimer.pending())
        startPurgeTimer();
}

void CacheBase::removeAllEntries() {
    purgeTimer.stop();
    tearingDown = true;
    while (CacheEntry* head = queue.first())
        removeEntry(head);
    if (entries.empty())
        return;
    debugLog() << "CacheBase: destructing cache that is not empty " << unsigned(entries.size()) << " "
               << getBacktraceText(100) << endl;
    while (CacheEntry* entry = entries.first()) {
        entries.erase(entry);
        bindValue(entry, nullptr);
        entry->value = nullptr;
        onEntryRemoved(entry);
        delete entry;
    }
}
