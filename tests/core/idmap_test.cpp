// The id map against an ordered map of the standard library doing the same
// operations: ids that crowd into the same slots (where an erasure has to
// shift the following entries back), growth, the extreme ids, ids that the
// array takes over from the hash table as it grows, and a long random mix
// of insertions, erasures and lookups.

#include "core/idmap.h"

#include <doctest/doctest.h>

#include <stdint.h>

#include <map>
#include <vector>

namespace {

std::map<uint32_t, uint64_t> contentsOf(const IdMap<uint64_t>& ids) {
    std::map<uint32_t, uint64_t> seen;
    ids.forEach([&](uint32_t id, uint64_t value) { CHECK(seen.emplace(id, value).second); });
    return seen;
}

// Both hold the same entries and answer the same lookups.
void checkSame(const IdMap<uint64_t>& ids, const std::map<uint32_t, uint64_t>& expected,
               const std::vector<uint32_t>& probes) {
    REQUIRE(ids.size() == expected.size());
    CHECK(contentsOf(ids) == expected);
    for (uint32_t id : probes) {
        auto found = expected.find(id);
        const uint64_t* value = ids.find(id);
        if (found == expected.end()) {
            CHECK(value == nullptr);
        } else {
            REQUIRE(value != nullptr);
            CHECK(*value == found->second);
        }
    }
}

}  // namespace

TEST_CASE("id map: erasing any entry of a small crowded table keeps every other entry reachable") {
    // Eight ids in the first table of 16 slots: runs of neighbours, some
    // wrapping past the last slot, met at every erasure position over many
    // sets of ids.
    uint64_t state = 2463534242ull;
    for (int set = 0; set < 300; ++set) {
        std::vector<uint32_t> ids;
        while (ids.size() < 8) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            uint32_t id = set % 3 == 0 ? uint32_t(state >> 33) : uint32_t(state >> 58) + (set % 2 ? 0xFFFFFFC0u : 0u);
            bool known = false;
            for (uint32_t held : ids)
                known = known || held == id;
            if (!known)
                ids.push_back(id);
        }
        for (size_t erased = 0; erased < ids.size(); ++erased) {
            IdMap<uint64_t> map;
            std::map<uint32_t, uint64_t> expected;
            for (uint32_t id : ids) {
                map[id] = uint64_t(id) * 3 + 1;
                expected[id] = uint64_t(id) * 3 + 1;
            }
            CHECK(map.erase(ids[erased]));
            expected.erase(ids[erased]);
            CHECK_FALSE(map.erase(ids[erased]));
            checkSame(map, expected, ids);
        }
    }
}

TEST_CASE("id map: ids near together and far apart, in any order, stay reachable as the array grows over them") {
    struct Case {
        const char* name;
        uint32_t first;
        int32_t step;
        uint32_t count;
    };
    // Ascending from 1 (a server's numbering), descending (hashed first,
    // then taken into the array), from a base above the first array, and
    // too sparse for an array.
    const Case cases[] = {
        {"ascending from 1", 1, 1, 5000},
        {"descending", 6000, -1, 5000},
        {"from a base", 3000, 1, 4000},
        {"every seventh", 7, 7, 3000},
        {"sparse", 100, 1000, 2000},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        IdMap<uint64_t> map;
        std::map<uint32_t, uint64_t> expected;
        std::vector<uint32_t> probes = {0, 1, 63, 64, 65, 0xFFFFFFFFu};
        // Far ids among them all the time: the hash table keeps them.
        for (uint32_t far : {0x7FFFFFFFu, 0xFFFFFFFFu, 1u << 20}) {
            map[far] = far;
            expected[far] = far;
        }
        uint32_t id = c.first;
        for (uint32_t i = 0; i < c.count; ++i, id = uint32_t(int64_t(id) + c.step)) {
            map[id] = uint64_t(id) * 5;
            expected[id] = uint64_t(id) * 5;
            probes.push_back(id);
            probes.push_back(id + 1);
            if (i % 997 == 0)
                checkSame(map, expected, probes);
        }
        checkSame(map, expected, probes);
        // Every other one erased, then all of them back with new values.
        for (size_t i = 6; i < probes.size(); i += 4) {
            CHECK(map.erase(probes[i]));
            expected.erase(probes[i]);
        }
        checkSame(map, expected, probes);
        for (size_t i = 6; i < probes.size(); i += 2) {
            map[probes[i]] = probes[i] + 9;
            expected[probes[i]] = probes[i] + 9;
        }
        checkSame(map, expected, probes);
        map.clear();
        checkSame(map, {}, probes);
    }
}

TEST_CASE("id map: a long random mix of insertions, replacements, erasures and lookups") {
    IdMap<uint64_t> map;
    std::map<uint32_t, uint64_t> expected;
    uint64_t state = 88172645463325252ull;
    auto random = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    std::vector<uint32_t> probes;
    for (int step = 0; step < 200000; ++step) {
        uint64_t r = random();
        // Mostly a small range (many collisions and reuses), some anywhere,
        // some at the ends of the range.
        uint32_t id = r % 5 == 0    ? uint32_t(r >> 32)
                      : r % 97 == 0 ? 0xFFFFFFFFu - uint32_t(r % 3)
                                    : uint32_t(r >> 40) % 3000;
        switch ((r >> 8) % 4) {
        case 0:
        case 1:
            map[id] = r;
            expected[id] = r;
            break;
        case 2:
            CHECK(map.erase(id) == (expected.erase(id) == 1));
            break;
        default:
            CHECK(map.contains(id) == (expected.count(id) == 1));
            break;
        }
        if (step % 20000 == 0) {
            probes.assign({0, 1, 2, 2999, 3000, 0xFFFFFFFFu, 0xFFFFFFFEu, id});
            checkSame(map, expected, probes);
        }
        // Room made ahead moves every entry to a larger table; less room
        // than the entries take changes nothing.
        if (step % 50000 == 25000)
            map.reserve(step % 100000 == 25000 ? expected.size() * 3 : expected.size() / 2);
    }
    probes.clear();
    for (uint32_t id = 0; id < 3100; ++id)
        probes.push_back(id);
    checkSame(map, expected, probes);
    map.clear();
    CHECK(map.empty());
    CHECK(map.find(probes[5]) == nullptr);
    map[7] = 70;
    CHECK(*map.find(7) == 70);
}
