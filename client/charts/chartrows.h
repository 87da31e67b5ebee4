#pragma once
// The rows of one chart value table, oldest first, kept in blocks of a
// fixed number of rows. The server reads a table newest first and pushes
// each new value as the newest row: both ends grow in constant time (a
// block fills from its back when rows come older, from its front when they
// come newer), a row in between moves at most one block, and the memory
// stays close to the rows' own bytes (no doubling copy of the whole table
// while a long read grows).
//
// Rows are ordered by their key (source id, then time); no two rows share a
// key.

#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

// One value of a data source, as the server's tables hold it: 16 bytes,
// big-endian, the source id (u32), the time (u32, seconds since 1970; for
// an average the start of its interval) and the value (an IEEE double).
struct ChartRecord {
    static const uint32_t size = 16;

    uint32_t sourceID;
    uint32_t time;
    double value;

    // Source id and time as one number: the order of the tables.
    uint64_t key() const { return uint64_t(sourceID) << 32 | time; }
    // Reads one record; with fewer than `size` bytes answers false and
    // changes nothing. The value is taken as it came, whatever it is.
    bool decode(const unsigned char* data, size_t length);
};

class ChartRows {
public:
    static const uint32_t blockRows = 4096;

    // A row's place: the block and the slot in it. end() is past the newest
    // row. A change of the rows (put, erase, clear) invalidates places.
    struct Position {
        size_t block;
        uint32_t slot;
        bool operator==(const Position& other) const { return block == other.block && slot == other.slot; }
        bool operator!=(const Position& other) const { return !(*this == other); }
    };

    ChartRows();
    ~ChartRows();
    ChartRows(const ChartRows&) = delete;
    ChartRows& operator=(const ChartRows&) = delete;

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    void clear();
    void swap(ChartRows& other);

    // Only when not empty.
    const ChartRecord& oldest() const;
    const ChartRecord& newest() const;

    Position begin() const;
    Position end() const { return Position{blocks.size(), 0}; }
    const ChartRecord& at(const Position& position) const { return blocks[position.block]->rows[position.slot]; }
    // The next newer row (end() after the newest).
    void next(Position& position) const {
        if (position.block >= blocks.size() || ++position.slot < blocks[position.block]->last)
            return;
        ++position.block;
        position.slot = position.block < blocks.size() ? blocks[position.block]->first : 0;
    }
    // The rows from the place to the newest of its block, oldest first and
    // side by side: their number (0 at end()).
    uint32_t runFrom(const Position& position, const ChartRecord*& rows) const {
        if (position.block >= blocks.size())
            return 0;
        const Block* block = blocks[position.block];
        rows = block->rows + position.slot;
        return block->last - position.slot;
    }
    // The next older row; false (unchanged) at the oldest.
    bool previous(Position& position) const;

    // The newest row whose key is at or below the key; end() when every
    // row's key is above it.
    Position atOrBelow(uint64_t key) const;
    // The row with exactly this key, or end().
    Position find(uint64_t key) const;
    // The oldest row whose key is at or above the key; end() when none is.
    Position atOrAbove(uint64_t key) const;
    // The smallest and largest value of the rows [from, to), values of
    // DBL_MAX (gaps) left out: {DBL_MAX, -DBL_MAX} when none counts. Whole
    // blocks are answered from a summary kept until the block changes, so
    // this costs the blocks and the rows of the two ends, not every row.
    void valueRange(Position from, Position to, double& minimum, double& maximum) const;

    // Puts the row at its place: true when it was added, false when a row
    // with its key was there and is replaced.
    bool put(const ChartRecord& row);
    void erase(const Position& position);

    // Bytes held by the blocks.
    size_t memoryBytes() const;

private:
    // A block starts small and doubles up to blockRows, so that a table of
    // a few rows holds little; its rows sit in the slots [first, last).
    struct Block {
        uint32_t capacity;
        uint32_t first;
        uint32_t last;
        ChartRecord* rows;
        // The block's value range, when `summarised`.
        bool summarised;
        double minimum;
        double maximum;
        uint32_t used() const { return last - first; }
    };

    // A new empty block at the index whose rows will grow from the slot
    // side: its front (a newer row follows) or its back (older rows come).
    void newBlock(size_t index, bool fillFromBack);
    void removeBlock(size_t index);
    // Doubles the block's room, its rows moving to the end that the next
    // row will not come from.
    void grow(Block* block, bool roomInFront);
    // Cuts a full block in two halves; the index is the first half's.
    void split(size_t index);
    // The first block whose newest row's key is at or above the key
    // (blocks.size() when none is).
    size_t blockFor(uint64_t key) const;
    // The first slot of the block whose row's key is above the key.
    static uint32_t upperSlot(const Block* block, uint64_t key);
    // Inserts the row before the slot (a slot in [first, last]).
    void insertAt(size_t index, uint32_t slot, const ChartRecord& row);

    vector<Block*> blocks;
    size_t count;
};
