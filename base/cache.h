#pragma once
// The base of keyed caches whose counted values are kept for a while after
// their last user let go: a value whose count drops to 0 goes back to its
// cache, which queues it and deletes it once it has been unused for the
// timeout (at once for a timeout of 0); a value taken again before that
// leaves the queue. One purge timer per cache, running only while entries
// are queued.
//
// A derived cache defines the key and value kinds: it orders entries
// (lessEntry), links a value to the cache and back (bindValue: the value's
// retain then calls onValueRetained when its count goes from 0 to 1, and
// its release calls onValueReleased instead of deleting itself when the
// count reaches 0) and frees what an entry owns (onEntryRemoved). Its
// destructor must call removeAllEntries first, while those operations
// still exist. Interactive thread only.

#include "base/timer.h"
#include "base/timerslot.h"
#include "core/embeddedlist.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/sectree.h"

#include <stddef.h>
#include <stdint.h>

class CacheBase;

struct CacheEntry {
    CacheEntry(CacheBase* cache, void* key, void* value)
        : cache(cache), key(key), value(value), expiry(0) {}

    CacheBase* cache;
    // Owned by the entry; freed by the cache's onEntryRemoved.
    void* key;
    // Null once the cache let go of a value that is still in use.
    void* value;
    sectree_node node;
    EmbeddedLink queueLink;
    // Seconds since 1970 at which a queued entry expires; 0 when not queued.
    uint32_t expiry;

    bool queued() const { return queueLink.linked(); }
};

class CacheBase : public RefCounted {
public:
    // Timers of the process's manager unless another is given (tests).
    explicit CacheBase(uint32_t timeoutSeconds, TimerManager* timers = nullptr);
    // Stops the purge timer. The entries must be gone (removeAllEntries).
    ~CacheBase() override;
    CacheBase(const CacheBase&) = delete;
    CacheBase& operator=(const CacheBase&) = delete;

    // Frees the entry's key and deletes its value when it has one.
    virtual void onEntryRemoved(CacheEntry* entry) = 0;
    // Stores the cache (or null) in the entry's value.
    virtual void bindValue(CacheEntry* entry, CacheBase* cache) = 0;
    // The order of the entries, by key.
    virtual bool lessEntry(const CacheEntry* first, const CacheEntry* second) = 0;

    // Files a new value under a key (both owned by the cache from now on)
    // and binds the value; with a timeout the entry is queued at once, as
    // the value has no user yet. Answers the entry.
    CacheEntry* add(void* key, void* value);
    // The entry with a key equal to the given one, or null.
    CacheEntry* find(void* key);

    // The value's count went from 0 to 1: it leaves the expiry queue.
    void onValueRetained(const void* value);
    // The value's count reached 0: it is queued, or removed at once when the
    // timeout is 0.
    void onValueReleased(const void* value);

    uint32_t timeout() const { return timeoutSeconds; }
    size_t entryCount() const { return entries.size(); }
    size_t queuedCount() const { return queue.size(); }
    bool purgeScheduled() const { return purgeTimer.pending(); }

protected:
    // Removes every queued entry, then lets go of the values still in use
    // (logged: they live on with their users, unbound from the cache).
    void removeAllEntries();

    uint32_t timeoutSeconds;

private:
    struct EntryLess {
        bool operator()(const CacheEntry& first, const CacheEntry& second) const {
            return first.cache->lessEntry(&first, &second);
        }
    };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    typedef sectree<CacheEntry, offsetof(CacheEntry, node), EntryLess> EntryTree;
    typedef EmbeddedList<CacheEntry, offsetof(CacheEntry, queueLink)> ExpiryQueue;
#pragma GCC diagnostic pop

    CacheEntry* entryOf(const void* value);
    void queueEntry(CacheEntry* entry);
    void unqueueEntry(CacheEntry* entry);
    void removeEntry(CacheEntry* entry);
    void startPurgeTimer();
    void purge();

    ExpiryQueue queue;
    TimerSlot purgeTimer;
    TimerManager* timers;
    EntryTree entries;
    bool tearingDown;
};
