// The expiring cache: a released value stays for the timeout and leaves the
// queue when taken again; one purge timer serves the queue; a timeout of 0
// frees at once; destruction frees the unused values and lets go of those
// still in use.

#include "base/cache.h"
#include "base/clock.h"
#include "base/log.h"
#include "log_capture.h"
#include "timerharness.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

namespace {

using timer_harness::Harness;

uint32_t fakeSeconds() {
    return 1000000 + uint32_t(timer_harness::fakeNow / 1000);
}

struct Journal {
    std::vector<uint32_t> deleted;
    int keysFreed = 0;
    bool wasDeleted(uint32_t id) const { return std::find(deleted.begin(), deleted.end(), id) != deleted.end(); }
};

// A cached value: counted by itself, handed back to its cache at 0.
class Value {
public:
    Value(uint32_t id, Journal* journal) : id(id), journal(journal) {}
    ~Value() { journal->deleted.push_back(id); }

    void retain() {
        if (++count == 1 && cache)
            cache->onValueRetained(this);
    }
    void release() {
        if (--count > 0)
            return;
        if (cache)
            cache->onValueReleased(this);
        else
            delete this;
    }

    uint32_t id;
    Journal* journal;
    CacheBase* cache = nullptr;
    int count = 0;
    // Another value this one uses.
    RefPtr<Value> uses;
};

class TestCache : public CacheBase {
public:
    TestCache(uint32_t timeout, TimerManager* timers, Journal* journal)
        : CacheBase(timeout, timers), journal(journal) {}
    ~TestCache() override { removeAllEntries(); }

    // The value of the key, made on a miss.
    Value* get(uint32_t key) {
        CacheEntry* entry = find(&key);
        if (entry && entry->value)
            return static_cast<Value*>(entry->value);
        Value* value = new Value(key, journal);
        add(new uint32_t(key), value);
        return value;
    }

    void onEntryRemoved(CacheEntry* entry) override {
        delete static_cast<uint32_t*>(entry->key);
        ++journal->keysFreed;
        delete static_cast<Value*>(entry->value);
    }
    void bindValue(CacheEntry* entry, CacheBase* cache) override { static_cast<Value*>(entry->value)->cache = cache; }
    bool lessEntry(const CacheEntry* first, const CacheEntry* second) override {
        return *static_cast<uint32_t*>(first->key) < *static_cast<uint32_t*>(second->key);
    }

private:
    Journal* journal;
};

struct Fixture {
    Harness harness;
    ClockSource oldSeconds = setCurrentTimeSource(&fakeSeconds);
    Journal journal;
    ~Fixture() { setCurrentTimeSource(oldSeconds); }
};

}  // namespace

TEST_CASE("A released value stays for the timeout after its last release") {
    Fixture f;
    TestCache cache(60, &f.harness.manager, &f.journal);
    RefPtr<Value> user(cache.get(1));
    CHECK(cache.get(1) == user);
    CHECK(cache.queuedCount() == 0);
    CHECK_FALSE(cache.purgeScheduled());

    user = nullptr;  // released at t
    CHECK(cache.queuedCount() == 1);
    CHECK(cache.purgeScheduled());
    f.harness.advance(30000);
    user = cache.get(1);  // taken again at t + 30
    CHECK(cache.queuedCount() == 0);
    CHECK_FALSE(cache.purgeScheduled());
    user = nullptr;  // released again at t + 30
    f.harness.advance(59999);
    CHECK(f.journal.deleted.empty());
    f.harness.advance(1);
    CHECK(f.journal.deleted == std::vector<uint32_t>{1});
    CHECK(f.journal.keysFreed == 1);
    CHECK(cache.entryCount() == 0);
    CHECK_FALSE(cache.purgeScheduled());
}

TEST_CASE("Retaining one of two released values keeps the purge running for the other") {
    Fixture f;
    TestCache cache(60, &f.harness.manager, &f.journal);
    RefPtr<Value> a(cache.get(1));
    RefPtr<Value> b(cache.get(2));
    a = nullptr;  // t
    f.harness.advance(10000);
    b = nullptr;  // t + 10
    f.harness.advance(10000);
    a = cache.get(1);  // t + 20
    CHECK(cache.purgeScheduled());
    // The purge at t + 60 finds b not yet expired (t + 70) and waits the
    // full timeout again.
    f.harness.advance(40000);
    CHECK(f.journal.deleted.empty());
    CHECK(cache.purgeScheduled());
    f.harness.advance(59999);
    CHECK(f.journal.deleted.empty());
    f.harness.advance(1);
    CHECK(f.journal.deleted == std::vector<uint32_t>{2});
    CHECK(cache.entryCount() == 1);
    CHECK_FALSE(cache.purgeScheduled());
}

TEST_CASE("A value nobody took is queued from the start") {
    Fixture f;
    TestCache cache(5, &f.harness.manager, &f.journal);
    cache.get(7);
    CHECK(cache.queuedCount() == 1);
    f.harness.advance(5000);
    CHECK(f.journal.deleted == std::vector<uint32_t>{7});
}

TEST_CASE("With a timeout of 0 a value goes as soon as its last user releases it") {
    Fixture f;
    TestCache cache(0, &f.harness.manager, &f.journal);
    RefPtr<Value> first(cache.get(1));
    RefPtr<Value> second(first);
    CHECK(cache.queuedCount() == 0);
    first = nullptr;
    CHECK(f.journal.deleted.empty());
    second = nullptr;
    CHECK(f.journal.deleted == std::vector<uint32_t>{1});
    CHECK(f.journal.keysFreed == 1);
    CHECK(cache.entryCount() == 0);
    CHECK_FALSE(cache.purgeScheduled());
    CHECK(f.harness.manager.pendingCount() == 0);
}

TEST_CASE("A value deleted by the cache may release other values of the same cache") {
    Fixture f;
    SUBCASE("timeout 0") {
        TestCache cache(0, &f.harness.manager, &f.journal);
        RefPtr<Value> outer(cache.get(1));
        outer->uses = cache.get(2);
        outer = nullptr;
        CHECK(f.journal.deleted == std::vector<uint32_t>{1, 2});
        CHECK(cache.entryCount() == 0);
    }
    SUBCASE("with a timeout") {
        TestCache cache(10, &f.harness.manager, &f.journal);
        RefPtr<Value> outer(cache.get(1));
        outer->uses = cache.get(2);
        outer = nullptr;
        f.harness.advance(10000);
        CHECK(f.journal.deleted == std::vector<uint32_t>{1});
        CHECK(cache.queuedCount() == 1);
        CHECK(cache.purgeScheduled());
        f.harness.advance(10000);
        CHECK(f.journal.deleted == std::vector<uint32_t>{1, 2});
    }
}

TEST_CASE("Destroying a cache frees the unused values and lets go of those still in use") {
    Fixture f;
    TestCache* cache = new TestCache(60, &f.harness.manager, &f.journal);
    RefPtr<Value> survivor(cache->get(1));
    cache->get(2);  // queued, never used
    RefPtr<Value> released(cache->get(3));
    released = nullptr;  // queued, not yet expired
    std::string text;
    {
        LogCapture log(debugLog());
        delete cache;
        text = log.text();
    }
    CHECK(text.find("CacheBase: destructing cache that is not empty 1 backtrace:[") == 0);
    CHECK(text.back() == '\n');
    std::sort(f.journal.deleted.begin(), f.journal.deleted.end());
    CHECK(f.journal.deleted == std::vector<uint32_t>{2, 3});
    CHECK(f.journal.keysFreed == 3);
    CHECK(f.harness.manager.pendingCount() == 0);
    // The survivor no longer reaches the cache: its last release deletes it.
    CHECK(survivor->cache == nullptr);
    survivor = nullptr;
    CHECK(f.journal.wasDeleted(1));
}
