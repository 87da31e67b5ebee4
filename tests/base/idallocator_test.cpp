// The id allocator: the hand-out order of the usual use, range splitting and
// merging, the misuse lines, and random sequences checked against a set of
// handed-out ids with the range invariants after every step.

#include "base/idallocator.h"

#include "base/log.h"
#include "core/platform/platform.h"
#include "log_capture.h"

#include <doctest/doctest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<uint32_t, uint32_t>> Ranges;

Ranges rangesOf(const IdAllocator& allocator) {
    Ranges result;
    for (const IdRange& range : allocator.freeRanges())
        result.push_back({range.first, range.last});
    return result;
}

std::pair<uint32_t, uint32_t> currentOf(const IdAllocator& allocator) {
    IdRange range{0, 0};
    REQUIRE(allocator.currentRange(range));
    return {range.first, range.last};
}

std::vector<uint32_t> allocMany(IdAllocator& allocator, int count) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(allocator.alloc());
    return ids;
}

const char* lastMisuse = nullptr;
int misuseCount = 0;
void recordMisuse(const char* reason) {
    lastMisuse = reason;
    ++misuseCount;
}

// Misuse ends the process; under the hook it returns and the test sees the
// reason and the error log.
struct Misuse {
    platform::FatalHook old;
    LogCapture log{errorLog()};
    Misuse() : old(platform::setFatalHook(&recordMisuse)) {
        lastMisuse = nullptr;
        misuseCount = 0;
    }
    ~Misuse() { platform::setFatalHook(old); }
};

// Ranges ordered, disjoint, not touching, inside the bounds; the free count
// is their total; the current range is one of them (none only when no id is
// free); the ids outside them are exactly the handed-out ones.
void checkAgainstModel(const IdAllocator& allocator, const std::set<uint32_t>& handedOut, uint32_t lowest,
                       uint32_t highest) {
    Ranges ranges = rangesOf(allocator);
    uint64_t total = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        CHECK(ranges[i].first <= ranges[i].second);
        CHECK(ranges[i].first >= lowest);
        CHECK(ranges[i].second <= highest);
        if (i > 0)
            CHECK(uint64_t(ranges[i].first) >= uint64_t(ranges[i - 1].second) + 2);
        total += uint64_t(ranges[i].second) - ranges[i].first + 1;
    }
    CHECK(total == allocator.freeCount());
    CHECK(total + handedOut.size() == uint64_t(highest) - lowest + 1);
    IdRange current{0, 0};
    bool hasCurrent = allocator.currentRange(current);
    CHECK(hasCurrent == !ranges.empty());
    if (hasCurrent) {
        bool listed = false;
        for (const auto& range : ranges)
            listed |= range.first == current.first && range.second == current.last;
        CHECK(listed);
    }
    uint32_t wrong = 0;
    for (uint32_t id = lowest;; ++id) {
        wrong += allocator.isAllocated(id) != (handedOut.count(id) != 0);
        if (id == highest)
            break;
    }
    CHECK(wrong == 0);
}

}  // namespace

TEST_CASE("ids come in order; a freed id comes back only after the end of the range") {
    IdAllocator small(1, 3);
    CHECK(allocMany(small, 3) == std::vector<uint32_t>{1, 2, 3});
    CHECK(small.freeCount() == 0);
    small.free(2);
    CHECK(small.alloc() == 2);

    IdAllocator allocator(1, 5);
    CHECK(allocMany(allocator, 2) == std::vector<uint32_t>{1, 2});
    allocator.free(1);
    CHECK(allocMany(allocator, 4) == std::vector<uint32_t>{3, 4, 5, 1});
    CHECK(allocator.freeCount() == 0);
}

TEST_CASE("the current range is left for the next range, and the next id survives it") {
    // Free ranges [1, 1] and [5, 9], next id 7, [1, 1] current.
    IdAllocator allocator(1, 9);
    CHECK(allocMany(allocator, 6) == std::vector<uint32_t>{1, 2, 3, 4, 5, 6});
    allocator.allocAt(7);
    allocator.allocAt(8);
    allocator.allocAt(9);
    IdRange none;
    CHECK_FALSE(allocator.currentRange(none));
    for (uint32_t id : {1u, 5u, 6u, 7u, 8u, 9u})
        allocator.free(id);
    CHECK(rangesOf(allocator) == Ranges{{1, 1}, {5, 9}});
    CHECK(currentOf(allocator) == std::make_pair(1u, 1u));

    CHECK(allocator.alloc() == 1);
    CHECK(currentOf(allocator) == std::make_pair(5u, 9u));
    CHECK(allocator.alloc() == 7);
    CHECK(rangesOf(allocator) == Ranges{{5, 6}, {8, 9}});
    CHECK(currentOf(allocator) == std::make_pair(5u, 6u));  // equal parts: the lower stays
    CHECK(allocMany(allocator, 4) == std::vector<uint32_t>{5, 6, 8, 9});
}

TEST_CASE("allocAt splits a range; the larger upper part becomes current") {
    struct Case {
        uint32_t id;
        Ranges left;
        std::pair<uint32_t, uint32_t> current;
    } cases[] = {
        {3, {{1, 2}, {4, 5}}, {1, 2}},
        {2, {{1, 1}, {3, 5}}, {3, 5}},
        {1, {{2, 5}}, {2, 5}},
        {5, {{1, 4}}, {1, 4}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        IdAllocator allocator(1, 5);
        CHECK(allocator.allocAt(c.id) == c.id);
        CHECK(rangesOf(allocator) == c.left);
        CHECK(currentOf(allocator) == c.current);
        CHECK(allocator.isAllocated(c.id));
        CHECK(allocator.freeCount() == 4);
    }
}

TEST_CASE("freeing joins neighbouring ranges") {
    IdAllocator allocator(1, 5);
    allocator.allocAt(1);
    allocator.allocAt(2);
    allocator.allocAt(3);
    allocator.free(1);
    CHECK(rangesOf(allocator) == Ranges{{1, 1}, {4, 5}});
    allocator.free(3);  // joins the range above
    CHECK(rangesOf(allocator) == Ranges{{1, 1}, {3, 5}});
    allocator.free(2);  // fills the gap
    CHECK(rangesOf(allocator) == Ranges{{1, 5}});
    CHECK(currentOf(allocator) == std::make_pair(1u, 5u));
    CHECK(allocator.freeCount() == 5);

    IdAllocator below(10, 20);
    allocMany(below, 11);
    below.free(12);
    below.free(13);  // joins the range below
    CHECK(rangesOf(below) == Ranges{{12, 13}});
}

TEST_CASE("the ends of the 32-bit range") {
    IdAllocator allocator(0, 0xFFFFFFFFu);
    CHECK(allocator.freeCount() == 0x100000000ull);
    CHECK(allocator.allocAt(0xFFFFFFFFu) == 0xFFFFFFFFu);
    CHECK(allocator.allocAt(0) == 0);
    CHECK(allocator.alloc() == 1);
    allocator.free(0xFFFFFFFFu);
    allocator.free(0);
    CHECK(rangesOf(allocator) == Ranges{{0, 0}, {2, 0xFFFFFFFFu}});
    CHECK(allocator.freeCount() == 0xFFFFFFFFull);
}

TEST_CASE("misuse writes one line on the error log and stops the process") {
    struct Case {
        const char* name;
        void (*misuse)();
        const char* line;
    } cases[] = {
        {"start beyond end", [] { IdAllocator allocator(5, 4); }, "allocator: start beyond end"},
        {"no free ids",
         [] {
             IdAllocator allocator(1, 3);
             allocMany(allocator, 3);
             allocator.alloc();
         },
         "allocator: no free ids"},
        {"allocAt without free ids",
         [] {
             IdAllocator allocator(1, 1);
             allocator.alloc();
             allocator.allocAt(1);
         },
         "allocator: no free ids 1"},
        {"allocAt inside a gap",
         [] {
             IdAllocator allocator(1, 9);
             allocator.allocAt(4);
             allocator.allocAt(4);
         },
         "allocator: alloc for already allocated2 4"},
        {"free above the highest", [] { IdAllocator(1, 9).free(10); }, "allocator: free out of bounds id 10"},
        {"free below the lowest", [] { IdAllocator(1, 9).free(0); }, "allocator: free out of bounds id 0"},
        {"free of a free id", [] { IdAllocator(1, 9).free(9); }, "allocator: free already free id 9"},
        {"free of a free id below another range",
         [] {
             IdAllocator allocator(1, 9);
             allocator.allocAt(5);
             allocator.free(3);
         },
         "allocator: free already free id 3"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        Misuse misuse;
        c.misuse();
        CHECK(misuseCount == 1);
        REQUIRE(lastMisuse != nullptr);
        CHECK(std::string(lastMisuse) == c.line);
        CHECK(misuse.log.text() == std::string(c.line) + "\n");
    }
}

TEST_CASE("allocAt above every free range lists the free ranges after its line") {
    IdAllocator allocator(1, 9);
    allocator.allocAt(3);
    allocator.allocAt(9);
    {
        Misuse misuse;
        allocator.allocAt(9);
        CHECK(misuseCount == 1);
        CHECK(misuse.log.text() ==
              "allocator: alloc for already allocated 9\nfree range 1-2\nfree range 4-8\n");
    }
    // Nothing changed.
    CHECK(rangesOf(allocator) == Ranges{{1, 2}, {4, 8}});
    CHECK(allocator.freeCount() == 7);
}

TEST_CASE("the misuse line is decimal whatever the error log's flags") {
    Misuse misuse;
    errorLog() << hex;
    IdAllocator(1, 9).free(255);
    errorLog() << dec;
    CHECK(misuse.log.text() == "allocator: free out of bounds id 255\n");
}

TEST_CASE("random allocations and frees keep the ranges sound") {
    struct Run {
        unsigned seed;
        uint32_t lowest;
        uint32_t highest;
        int steps;
    } runs[] = {{1, 1, 3, 400}, {2, 0, 40, 4000}, {3, 100, 400, 8000}, {4, 0x8014, 0x8014 + 63, 4000},
                {5, 0xFFFFFF00u, 0xFFFFFFFFu, 4000}};
    for (const Run& run : runs) {
        CAPTURE(run.seed);
        std::mt19937 random(run.seed);
        IdAllocator allocator(run.lowest, run.highest);
        std::set<uint32_t> handedOut;
        uint64_t size = uint64_t(run.highest) - run.lowest + 1;
        for (int step = 0; step < run.steps; ++step) {
            CAPTURE(step);
            // Drift between nearly empty and nearly full.
            bool fillPhase = (step / 200) % 2 == 0;
            unsigned choice = random() % 10;
            if (handedOut.size() < size && (handedOut.empty() || (fillPhase ? choice < 6 : choice < 3))) {
                uint32_t id;
                if (random() % 4 == 0) {
                    do
                        id = run.lowest + uint32_t(random() % size);
                    while (handedOut.count(id));
                    CHECK(allocator.allocAt(id) == id);
                } else {
                    id = allocator.alloc();
                    CHECK(id >= run.lowest);
                    CHECK(id <= run.highest);
                }
                CHECK(handedOut.insert(id).second);
            } else {
                auto at = handedOut.begin();
                std::advance(at, random() % handedOut.size());
                allocator.free(*at);
                handedOut.erase(at);
            }
            checkAgainstModel(allocator, handedOut, run.lowest, run.highest);
        }
    }
}
