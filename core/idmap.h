#pragma once
// A map from 32-bit ids to small values, for the large id tables that are
// looked up once per change of an object (a table's rows, a counter's
// objects). Ids that lie close enough together (the usual case: a server
// numbers its objects from 1) are held in a plain array indexed by the id,
// so a lookup touches one place, and neighbouring ids neighbouring places;
// other ids go to a hash table, where a lookup touches one or two slots
// where an ordered map walks a path of nodes spread over the heap. It has
// no order: `forEach` visits the entries in an order that changes when the
// table grows or an entry is erased.
//
// The array covers the ids below a power of two, grown as far as an id
// asks while it keeps about one entry in four places or more; an id
// further out goes to the hash table, and when the array grows the hashed
// ids it now covers move into it. The hash table is open addressing with linear probing at a load
// of at most one half; an erasure shifts the entries that follow back
// towards their home slots, so no slot is ever marked deleted. Every 32-bit
// id is a valid key. Values are copied bitwise (numbers, pointers).

#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

template <class V>
class IdMap {
    static_assert(std::is_trivially_copyable<V>::value, "IdMap holds plain values");

public:
    IdMap() : count(0), hashedCount(0), mask(0), hashedRoom(0) {}

    size_t size() const { return count; }
    bool empty() const { return count == 0; }

    // The value of the id, or null.
    V* find(uint32_t id) {
        if (id < values.size())
            return present[id / 64] >> (id % 64) & 1 ? &values[id] : nullptr;
        return findHashed(id);
    }
    const V* find(uint32_t id) const { return const_cast<IdMap*>(this)->find(id); }
    bool contains(uint32_t id) const { return find(id) != nullptr; }

    // The value of the id, made as V() when the id is new.
    V& operator[](uint32_t id) {
        if (V* found = find(id))
            return *found;
        if (id >= values.size() && fitsArray(id))
            growArray(id);
        ++count;
        if (id < values.size()) {
            present[id / 64] |= uint64_t(1) << (id % 64);
            values[id] = V();
            return values[id];
        }
        if (2 * (hashedCount + 1) > slots.size())
            grow();
        size_t at = home(id);
        while (slots[at].used)
            at = (at + 1) & mask;
        Slot& slot = slots[at];
        slot.used = true;
        slot.id = id;
        slot.value = V();
        ++hashedCount;
        return slot.value;
    }

    // Answers whether the id was there.
    bool erase(uint32_t id) {
        if (id < values.size()) {
            uint64_t bit = uint64_t(1) << (id % 64);
            if (!(present[id / 64] & bit))
                return false;
            present[id / 64] &= ~bit;
            --count;
            return true;
        }
        if (hashedCount == 0)
            return false;
        size_t hole = home(id);
        for (;; hole = (hole + 1) & mask) {
            if (!slots[hole].used)
                return false;
            if (slots[hole].id == id)
                break;
        }
        // Every entry after the hole up to the next free slot moves into the
        // hole unless its home lies cyclically after the hole (then the
        // probe from its home still reaches it).
        for (size_t at = (hole + 1) & mask; slots[at].used; at = (at + 1) & mask) {
            size_t wanted = home(slots[at].id);
            bool stays = hole <= at ? hole < wanted && wanted <= at : hole < wanted || wanted <= at;
            if (stays)
                continue;
            slots[hole] = slots[at];
            hole = at;
        }
        slots[hole].used = false;
        --hashedCount;
        --count;
        return true;
    }

    void clear() {
        for (uint64_t& word : present)
            word = 0;
        for (Slot& slot : slots)
            slot.used = false;
        count = 0;
        hashedCount = 0;
    }

    // Room for `entries` without growing on the way (a count over known
    // rows). The array grows by doubling as ids come; the hash table takes
    // the room when the first id too far for the array comes, so ids that
    // all fit the array make no hash table.
    void reserve(size_t entries) {
        hashedRoom = entries;
        if (hashedCount > 0 && hashCapacity(slots.size(), entries) != slots.size())
            rehash(hashCapacity(slots.size(), entries));
    }

    // Calls visit(id, value) for every entry; the map must not change meanwhile.
    template <class Visit>
    void forEach(Visit visit) const {
        for (size_t word = 0; word < present.size(); ++word) {
            for (uint64_t bits = present[word]; bits; bits &= bits - 1) {
                uint32_t id = uint32_t(word * 64 + size_t(__builtin_ctzll(bits)));
                visit(id, values[id]);
            }
        }
        if (hashedCount == 0)
            return;
        for (const Slot& slot : slots) {
            if (slot.used)
                visit(slot.id, slot.value);
        }
    }

private:
    struct Slot {
        uint32_t id;
        bool used;
        V value;
    };

    V* findHashed(uint32_t id) {
        if (hashedCount == 0)
            return nullptr;
        for (size_t at = home(id);; at = (at + 1) & mask) {
            Slot& slot = slots[at];
            if (!slot.used)
                return nullptr;
            if (slot.id == id)
                return &slot.value;
        }
    }

    // An array up to the id would hold about one entry in four places or
    // more (ids from 1 up, or from a little above, with gaps).
    bool fitsArray(uint32_t id) const { return uint64_t(id) < 2 * (uint64_t(count) + 1) + 64; }

    // The array up to the next power of two above the id; the hashed ids
    // below that move into it.
    void growArray(uint32_t id) {
        size_t size = values.empty() ? 64 : values.size();
        while (size <= id)
            size *= 2;
        values.resize(size);
        present.resize(size / 64);
        if (hashedCount > 0)
            rehash(slots.size());
    }

    // Multiplicative hashing: the top bits of id times 2^32 over the golden
    // ratio, so that runs of consecutive ids spread over the table.
    size_t home(uint32_t id) const { return size_t((uint64_t(uint32_t(id * 2654435769u)) * (mask + 1)) >> 32); }

    static size_t hashCapacity(size_t capacity, size_t entries) {
        if (capacity < 16)
            capacity = 16;
        while (2 * entries > capacity)
            capacity *= 2;
        return capacity;
    }

    void grow() {
        size_t wanted = hashedRoom > hashedCount + 1 ? hashedRoom : hashedCount + 1;
        rehash(slots.empty() ? hashCapacity(16, wanted) : 2 * slots.size());
    }

    // The hashed entries in a table of that many slots; those the array
    // covers now move into it.
    void rehash(size_t capacity) {
        // All zero: every slot free.
        vector<Slot> old(capacity);
        old.swap(slots);
        mask = capacity - 1;
        for (const Slot& slot : old) {
            if (!slot.used)
                continue;
            if (slot.id < values.size()) {
                present[slot.id / 64] |= uint64_t(1) << (slot.id % 64);
                values[slot.id] = slot.value;
                --hashedCount;
                continue;
            }
            size_t at = home(slot.id);
            while (slots[at].used)
                at = (at + 1) & mask;
            slots[at] = slot;
        }
    }

    // The ids below values.size(): a value each, present when its bit is set.
    vector<V> values;
    vector<uint64_t> present;
    vector<Slot> slots;
    size_t count;
    size_t hashedCount;
    size_t mask;
    size_t hashedRoom;
};
