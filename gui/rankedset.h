#pragma once
// An ordered set of elements that knows each element's position: the rows
// a table shows, where the scroll position is an index, the row under the
// mouse is found by index and a row's index tells how far to scroll to it.
// Elements embed a RankedNode and stay owned by their owner; the set only
// links them. A treap: each node carries the size of its subtree, so rank
// and select take O(log n), as do insertion and erasure. Priorities come
// from a generator of the set's own, so a run is reproducible.
//
// The comparison may look at anything of its elements, as long as it is a
// strict weak order over the elements linked at the time of a search.

#include <stddef.h>
#include <stdint.h>

struct RankedNode {
    RankedNode* parent;
    RankedNode* left;
    RankedNode* right;
    // Nodes in the subtree rooted here, this one included; 0 while the node
    // is in no set.
    uint32_t size;
    uint32_t priority;

    RankedNode() : parent(nullptr), left(nullptr), right(nullptr), size(0), priority(0) {}
    // A copy is in no set.
    RankedNode(const RankedNode&) : RankedNode() {}
    RankedNode& operator=(const RankedNode&) { return *this; }

    bool linked() const { return size != 0; }
};

class RankedSet {
public:
    // True when the first node orders before the second.
    typedef bool (*LessFunction)(void* context, const RankedNode* first, const RankedNode* second);

    RankedSet(LessFunction less, void* context);
    // Nodes still linked are cleared.
    ~RankedSet() { clear(); }
    RankedSet(const RankedSet&) = delete;
    RankedSet& operator=(const RankedSet&) = delete;

    size_t size() const { return root ? root->size : 0; }
    bool empty() const { return root == nullptr; }
    // Changes with every insertion, erasure, clear and assignment: what was
    // learnt of the positions still holds while it stays the same.
    uint32_t version() const { return changes; }

    // Links a node that is in no set, after every node that does not order
    // after it.
    void insert(RankedNode* node);
    // Unlinks a node of this set and clears it.
    void erase(RankedNode* node);
    // Clears every node; O(n).
    void clear();
    // Clears the set and links the nodes, which must already be in order,
    // in O(n).
    void assign(RankedNode* const* ordered, size_t count);

    RankedNode* first() const;
    RankedNode* last() const;
    // Neighbours in order; null past either end.
    static RankedNode* next(const RankedNode* node);
    static RankedNode* previous(const RankedNode* node);

    // The position of a linked node (0 for the first).
    static size_t rankOf(const RankedNode* node);
    // The node at the position, or null when the position is not below the
    // size.
    RankedNode* atRank(size_t rank) const;

    // Checks the links, sizes, heap order and the order of the elements
    // (tests); answers whether all hold.
    bool isSound() const;

private:
    void rotateUp(RankedNode* node);
    void replaceChild(RankedNode* parent, RankedNode* from, RankedNode* to);
    RankedNode* build(RankedNode* const* ordered, size_t count, RankedNode* parent, uint32_t depth);
    uint32_t nextPriority();
    bool checkSubtree(const RankedNode* node, const RankedNode* parent, uint32_t& count) const;

    RankedNode* root;
    LessFunction less;
    void* context;
    uint32_t seed;
    uint32_t changes;
};
