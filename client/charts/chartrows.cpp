#include "client/charts/chartrows.h"

#include <float.h>
#include <string.h>

namespace {

const uint32_t smallestBlock = 16;

uint32_t readU32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

}  // namespace

bool ChartRecord::decode(const unsigned char* data, size_t length) {
    if (!data || length < size)
        return false;
    sourceID = readU32(data);
    time = readU32(data + 4);
    uint64_t bits = uint64_t(readU32(data + 8)) << 32 | readU32(data + 12);
    memcpy(&value, &bits, sizeof value);
    return true;
}

ChartRows::ChartRows() : count(0) {}

ChartRows::~ChartRows() { clear(); }

void ChartRows::clear() {
    for (Block* block : blocks) {
        delete[] block->rows;
        delete block;
    }
    blocks.clear();
    count = 0;
}

void ChartRows::swap(ChartRows& other) {
    blocks.swap(other.blocks);
    size_t held = count;
    count = other.count;
    other.count = held;
}

const ChartRecord& ChartRows::oldest() const {
    const Block* block = blocks[0];
    return block->rows[block->first];
}

const ChartRecord& ChartRows::newest() const {
    const Block* block = blocks[blocks.size() - 1];
    return block->rows[block->last - 1];
}

ChartRows::Position ChartRows::begin() const {
    return blocks.empty() ? end() : Position{0, blocks[0]->first};
}

bool ChartRows::previous(Position& position) const {
    if (blocks.empty())
        return false;
    if (position.block >= blocks.size()) {
        position = Position{blocks.size() - 1, blocks[blocks.size() - 1]->last - 1};
        return true;
    }
    if (position.slot > blocks[position.block]->first) {
        --position.slot;
        return true;
    }
    if (position.block == 0)
        return false;
    --position.block;
    position.slot = blocks[position.block]->last - 1;
    return true;
}

size_t ChartRows::blockFor(uint64_t key) const {
    size_t low = 0, high = blocks.size();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        const Block* block = blocks[middle];
        if (block->rows[block->last - 1].key() < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

uint32_t ChartRows::upperSlot(const Block* block, uint64_t key) {
    uint32_t low = block->first, high = block->last;
    while (low < high) {
        uint32_t middle = low + (high - low) / 2;
        if (block->rows[middle].key() <= key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

ChartRows::Position ChartRows::atOrBelow(uint64_t key) const {
    if (blocks.empty())
        return end();
    size_t index = blockFor(key);
    if (index == blocks.size())
        return Position{index - 1, blocks[index - 1]->last - 1};
    uint32_t slot = upperSlot(blocks[index], key);
    if (slot > blocks[index]->first)
        return Position{index, slot - 1};
    if (index == 0)
        return end();
    return Position{index - 1, blocks[index - 1]->last - 1};
}

ChartRows::Position ChartRows::find(uint64_t key) const {
    Position position = atOrBelow(key);
    if (position != end() && at(position).key() == key)
        return position;
    return end();
}

void ChartRows::newBlock(size_t index, bool fillFromBack) {
    Block* block = new Block;
    block->capacity = smallestBlock;
    block->rows = new ChartRecord[smallestBlock];
    block->first = block->last = fillFromBack ? smallestBlock : 0;
    block->summarised = false;
    blocks.insert(blocks.begin() + index, block);
}

void ChartRows::removeBlock(size_t index) {
    Block* block = blocks[index];
    delete[] block->rows;
    delete block;
    blocks.erase(blocks.begin() + index);
}

void ChartRows::grow(Block* block, bool roomInFront) {
    uint32_t capacity = block->capacity * 2;
    if (capacity > blockRows)
        capacity = blockRows;
    ChartRecord* rows = new ChartRecord[capacity];
    uint32_t used = block->used();
    uint32_t first = roomInFront ? capacity - used : 0;
    if (used)
        memcpy(static_cast<void*>(rows + first), block->rows + block->first, used * sizeof(ChartRecord));
    delete[] block->rows;
    block->rows = rows;
    block->capacity = capacity;
    block->first = first;
    block->last = first + used;
}

void ChartRows::split(size_t index) {
    Block* full = blocks[index];
    uint32_t half = full->used() / 2;
    Block* second = new Block;
    second->capacity = blockRows;
    second->rows = new ChartRecord[blockRows];
    uint32_t moved = full->used() - half;
    memcpy(static_cast<void*>(second->rows), full->rows + full->first + half, moved * sizeof(ChartRecord));
    second->first = 0;
    second->last = moved;
    second->summarised = false;
    full->last = full->first + half;
    full->summarised = false;
    blocks.insert(blocks.begin() + index + 1, second);
}

void ChartRows::insertAt(size_t index, uint32_t slot, const ChartRecord& row) {
    Block* block = blocks[index];
    block->summarised = false;
    if (block->used() == 0) {
        // A new block: the row goes where its filling side begins.
        if (block->first > 0)
            --block->first;
        else
            ++block->last;
        block->rows[block->first] = row;
        ++count;
        return;
    }
    bool roomBefore = block->first > 0;
    bool roomAfter = block->last < block->capacity;
    bool frontOfAll = index == 0 && slot == block->first;
    bool backOfAll = index + 1 == blocks.size() && slot == block->last;
    bool growFront = frontOfAll && !roomBefore;
    if (growFront || (backOfAll && !roomAfter)) {
        // The ends of the table grow without moving rows: a small block
        // doubles with its room on that side, a large one gets a neighbour.
        if (block->capacity < blockRows) {
            grow(block, growFront);
            insertAt(index, growFront ? block->first : block->last, row);
        } else if (growFront) {
            newBlock(0, true);
            insertAt(0, blocks[0]->last, row);
        } else {
            newBlock(index + 1, false);
            insertAt(index + 1, 0, row);
        }
        return;
    }
    if (!roomBefore && !roomAfter) {
        uint32_t offset = slot - block->first;
        if (block->capacity < blockRows) {
            grow(block, offset < block->used() / 2);
            insertAt(index, block->first + offset, row);
            return;
        }
        uint32_t half = block->used() / 2;
        split(index);
        if (offset <= half)
            insertAt(index, blocks[index]->first + offset, row);
        else
            insertAt(index + 1, blocks[index + 1]->first + (offset - half), row);
        return;
    }
    // Room in the block: the rows on the side of the free slots move.
    if (roomBefore && (!roomAfter || slot - block->first <= block->last - slot)) {
        memmove(static_cast<void*>(block->rows + block->first - 1), block->rows + block->first,
                (slot - block->first) * sizeof(ChartRecord));
        --block->first;
        block->rows[slot - 1] = row;
    } else {
        memmove(static_cast<void*>(block->rows + slot + 1), block->rows + slot,
                (block->last - slot) * sizeof(ChartRecord));
        ++block->last;
        block->rows[slot] = row;
    }
    ++count;
}

bool ChartRows::put(const ChartRecord& row) {
    uint64_t key = row.key();
    if (blocks.empty()) {
        newBlock(0, true);
        insertAt(0, blocks[0]->last, row);
        return true;
    }
    // The two ends first: where reads and pushes go.
    const ChartRecord& newestRow = newest();
    if (key > newestRow.key()) {
        size_t index = blocks.size() - 1;
        insertAt(index, blocks[index]->last, row);
        return true;
    }
    if (key < oldest().key()) {
        insertAt(0, blocks[0]->first, row);
        return true;
    }
    size_t index = blockFor(key);
    Block* block = blocks[index];
    uint32_t slot = upperSlot(block, key);
    if (slot > block->first && block->rows[slot - 1].key() == key) {
        block->rows[slot - 1] = row;
        block->summarised = false;
        return false;
    }
    insertAt(index, slot, row);
    return true;
}

void ChartRows::erase(const Position& position) {
    if (position.block >= blocks.size())
        return;
    Block* block = blocks[position.block];
    uint32_t slot = position.slot;
    if (slot < block->first || slot >= block->last)
        return;
    block->summarised = false;
    if (slot - block->first < block->last - slot - 1) {
        memmove(static_cast<void*>(block->rows + block->first + 1), block->rows + block->first,
                (slot - block->first) * sizeof(ChartRecord));
        ++block->first;
    } else {
        memmove(static_cast<void*>(block->rows + slot), block->rows + slot + 1,
                (block->last - slot - 1) * sizeof(ChartRecord));
        --block->last;
    }
    --count;
    if (block->used() == 0)
        removeBlock(position.block);
}

ChartRows::Position ChartRows::atOrAbove(uint64_t key) const {
    if (key == 0)
        return begin();
    Position below = atOrBelow(key - 1);
    if (below == end())
        return begin();
    next(below);
    return below;
}

namespace {

void widen(const ChartRecord* row, const ChartRecord* end, double& minimum, double& maximum) {
    for (; row != end; ++row) {
        double value = row->value;
        if (value == DBL_MAX)
            continue;
        if (value < minimum)
            minimum = value;
        if (value > maximum)
            maximum = value;
    }
}

}  // namespace

void ChartRows::valueRange(Position from, Position to, double& minimum, double& maximum) const {
    minimum = DBL_MAX;
    maximum = -DBL_MAX;
    if (from.block >= blocks.size())
        return;
    size_t lastBlock = to.block < blocks.size() ? to.block : blocks.size();
    for (size_t index = from.block; index <= lastBlock && index < blocks.size(); ++index) {
        Block* block = blocks[index];
        uint32_t begin = index == from.block ? from.slot : block->first;
        uint32_t stop = index == to.block ? to.slot : block->last;
        if (begin >= stop)
            continue;
        if (begin == block->first && stop == block->last) {
            if (!block->summarised) {
                block->minimum = DBL_MAX;
                block->maximum = -DBL_MAX;
                widen(block->rows + block->first, block->rows + block->last, block->minimum, block->maximum);
                block->summarised = true;
            }
            if (block->minimum < minimum)
                minimum = block->minimum;
            if (block->maximum > maximum)
                maximum = block->maximum;
        } else {
            widen(block->rows + begin, block->rows + stop, minimum, maximum);
        }
    }
}

size_t ChartRows::memoryBytes() const {
    size_t bytes = blocks.capacity() * sizeof(Block*);
    for (const Block* block : blocks)
        bytes += sizeof(Block) + block->capacity * sizeof(ChartRecord);
    return bytes;
}
