#include "base/idallocator.h"

#include "base/log.h"
#include "core/ostream.h"
#include "core/platform/platform.h"

#include <new>

#include <stdio.h>

namespace {

// Unsigned decimal whatever the flags of the stream.
void writeDecimal(ostream& stream, uint32_t value) {
    char text[16];
    int length = snprintf(text, sizeof text, "%u", unsigned(value));
    stream.write(text, size_t(length));
}

}  // namespace

IdAllocator::IdAllocator(uint32_t lowest, uint32_t highest)
    : lowestId(lowest), highestId(highest), freeIds(0), current(nullptr), nextId(lowest) {
    if (highest < lowest) {
        misuse("allocator: start beyond end", nullptr, false);
        return;
    }
    current = insertRange(lowest, highest);
    freeIds = uint64_t(highest) - lowest + 1;
}

IdAllocator::~IdAllocator() {
    while (Range* range = ranges.first()) {
        ranges.erase(range);
        range->~Range();
        freeTreeNode(range);
    }
}

IdAllocator::Range* IdAllocator::rangeAtOrAbove(uint32_t id) const {
    RangeTree::iterator found = ranges.lowerBound(id);
    return found == ranges.end() ? nullptr : &*found;
}

IdAllocator::Range* IdAllocator::insertRange(uint32_t first, uint32_t last) {
    Range* range = new (allocateTreeNode(sizeof(Range))) Range;
    range->first = first;
    range->last = last;
    ranges.insert(range);
    return range;
}

void IdAllocator::removeRange(Range* range) {
    if (range == current) {
        tree_node* after = RangeTree::next(RangeTree::nodeOf(range));
        if (after == ranges.sectree_base::end())
            after = ranges.sectree_base::begin();
        current = after == RangeTree::nodeOf(range) ? nullptr : RangeTree::elementOf(after);
    }
    ranges.erase(range);
    range->~Range();
    freeTreeNode(range);
}

void IdAllocator::takeOut(Range* range, uint32_t id) {
    if (range->first == range->last) {
        removeRange(range);
    } else if (id == range->first) {
        range->first = id + 1;
    } else if (id == range->last) {
        // The tree is ordered by the last id; lowering it keeps the order,
        // since the range before ends at least two below the first id.
        range->last = id - 1;
    } else {
        uint32_t upperLast = range->last;
        range->last = id - 1;
        Range* upper = insertRange(id + 1, upperLast);
        if (range == current && upperLast - id > id - range->first)
            current = upper;
    }
    --freeIds;
}

uint32_t IdAllocator::alloc() {
    if (!current) {
        misuse("allocator: no free ids", nullptr, false);
        return 0;
    }
    Range* range = current;
    uint32_t next = nextId;
    if (range->first < next && next <= range->last) {
        nextId = next + 1;
        takeOut(range, next);
        return next;
    }
    uint32_t id = range->first;
    if (range->first == range->last) {
        removeRange(range);
    } else {
        range->first = id + 1;
        nextId = id + 1;
    }
    --freeIds;
    return id;
}

uint32_t IdAllocator::allocAt(uint32_t id) {
    if (!current) {
        misuse("allocator: no free ids ", &id, false);
        return id;
    }
    Range* range = rangeAtOrAbove(id);
    if (!range) {
        misuse("allocator: alloc for already allocated ", &id, true);
        return id;
    }
    if (range->first > id) {
        misuse("allocator: alloc for already allocated2 ", &id, false);
        return id;
    }
    takeOut(range, id);
    return id;
}

void IdAllocator::free(uint32_t id) {
    if (id < lowestId || id > highestId) {
        misuse("allocator: free out of bounds id ", &id, false);
        return;
    }
    Range* above = rangeAtOrAbove(id);
    Range* below = nullptr;
    if (above) {
        tree_node* node = RangeTree::nodeOf(above);
        if (node != ranges.sectree_base::begin())
            below = RangeTree::elementOf(RangeTree::prev(node));
    } else {
        below = ranges.last();
    }

    if (above && id >= above->first) {
        misuse("allocator: free already free id ", &id, false);
        return;
    }
    bool joinsBelow = below && id == below->last + 1;
    bool joinsAbove = above && id + 1 == above->first;
    if (joinsBelow && joinsAbove) {
        // The id fills the gap: the lower range goes, the upper takes its ids.
        above->first = below->first;
        if (current == below)
            current = above;
        removeRange(below);
    } else if (joinsBelow) {
        // Raising the last id keeps the order: the next range starts at least
        // two above the new last id.
        below->last = id;
    } else if (joinsAbove) {
        above->first = id;
    } else {
        Range* range = insertRange(id, id);
        if (!current)
            current = range;
    }
    ++freeIds;
}

bool IdAllocator::isAllocated(uint32_t id) const {
    Range* range = rangeAtOrAbove(id);
    return !range || range->first > id;
}

vector<IdRange> IdAllocator::freeRanges() const {
    vector<IdRange> result;
    for (RangeTree::iterator at = ranges.begin(); at != ranges.end(); ++at)
        result.push_back(IdRange{at->first, at->last});
    return result;
}

bool IdAllocator::currentRange(IdRange& range) const {
    if (!current)
        return false;
    range = IdRange{current->first, current->last};
    return true;
}

void IdAllocator::listFreeRanges(ostream& stream) const {
    for (RangeTree::iterator at = ranges.begin(); at != ranges.end(); ++at) {
        stream << "free range ";
        writeDecimal(stream, at->first);
        stream << "-";
        writeDecimal(stream, at->last);
        stream << endl;
    }
}

void IdAllocator::misuse(const char* text, const uint32_t* id, bool listRanges) const {
    // The reason kept for the post-mortem holds the whole line; a static
    // buffer, since the process is about to end.
    static char reason[96];
    if (id)
        snprintf(reason, sizeof reason, "%s%u", text, unsigned(*id));
    else
        snprintf(reason, sizeof reason, "%s", text);
    ostream& log = errorLog();
    log << reason << endl;
    if (listRanges)
        listFreeRanges(log);
    platform::fatalUnlessHooked(reason);
}
