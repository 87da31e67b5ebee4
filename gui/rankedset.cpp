#include "gui/rankedset.h"

namespace {

inline uint32_t sizeOf(const RankedNode* node) {
    return node ? node->size : 0;
}

inline void resize(RankedNode* node) {
    node->size = 1 + sizeOf(node->left) + sizeOf(node->right);
}

void reset(RankedNode* node) {
    node->parent = nullptr;
    node->left = nullptr;
    node->right = nullptr;
    node->size = 0;
    node->priority = 0;
}

RankedNode* leftmost(RankedNode* node) {
    while (node->left)
        node = node->left;
    return node;
}

RankedNode* rightmost(RankedNode* node) {
    while (node->right)
        node = node->right;
    return node;
}

}  // namespace

RankedSet::RankedSet(LessFunction less, void* context)
    : root(nullptr), less(less), context(context), seed(2463534242u), changes(0) {}

uint32_t RankedSet::nextPriority() {
    // xorshift32: cheap, and the same sequence in every run.
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
}

void RankedSet::replaceChild(RankedNode* parent, RankedNode* from, RankedNode* to) {
    if (!parent)
        root = to;
    else if (parent->left == from)
        parent->left = to;
    else
        parent->right = to;
}

void RankedSet::rotateUp(RankedNode* node) {
    RankedNode* parent = node->parent;
    RankedNode* grandparent = parent->parent;
    if (node == parent->left) {
        parent->left = node->right;
        if (node->right)
            node->right->parent = parent;
        node->right = parent;
    } else {
        parent->right = node->left;
        if (node->left)
            node->left->parent = parent;
        node->left = parent;
    }
    parent->parent = node;
    node->parent = grandparent;
    replaceChild(grandparent, parent, node);
    resize(parent);
    resize(node);
}

void RankedSet::insert(RankedNode* node) {
    ++changes;
    node->left = nullptr;
    node->right = nullptr;
    node->size = 1;
    node->priority = nextPriority();
    RankedNode* parent = nullptr;
    RankedNode* at = root;
    bool left = false;
    while (at) {
        ++at->size;
        parent = at;
        left = less(context, node, at);
        at = left ? at->left : at->right;
    }
    node->parent = parent;
    if (!parent)
        root = node;
    else if (left)
        parent->left = node;
    else
        parent->right = node;
    while (node->parent && node->parent->priority < node->priority)
        rotateUp(node);
}

void RankedSet::erase(RankedNode* node) {
    ++changes;
    // Down to a node with at most one child, then spliced out.
    while (node->left && node->right)
        rotateUp(node->left->priority > node->right->priority ? node->left : node->right);
    RankedNode* child = node->left ? node->left : node->right;
    RankedNode* parent = node->parent;
    replaceChild(parent, node, child);
    if (child)
        child->parent = parent;
    for (RankedNode* above = parent; above; above = above->parent)
        --above->size;
    reset(node);
}

void RankedSet::clear() {
    ++changes;
    RankedNode* node = root;
    while (node) {
        if (node->left) {
            node = node->left;
        } else if (node->right) {
            node = node->right;
        } else {
            RankedNode* parent = node->parent;
            if (parent) {
                if (parent->left == node)
                    parent->left = nullptr;
                else
                    parent->right = nullptr;
            }
            reset(node);
            node = parent;
        }
    }
    root = nullptr;
}

RankedNode* RankedSet::build(RankedNode* const* ordered, size_t count, RankedNode* parent, uint32_t depth) {
    if (count == 0)
        return nullptr;
    size_t middle = count / 2;
    RankedNode* node = ordered[middle];
    node->parent = parent;
    node->size = uint32_t(count);
    // Halving per level keeps the heap order and leaves room for the random
    // priorities of later insertions at every depth.
    node->priority = depth < 32 ? 0xFFFFFFFFu >> depth : 0;
    node->left = build(ordered, middle, node, depth + 1);
    node->right = build(ordered + middle + 1, count - middle - 1, node, depth + 1);
    return node;
}

void RankedSet::assign(RankedNode* const* ordered, size_t count) {
    clear();
    root = build(ordered, count, nullptr, 0);
}

RankedNode* RankedSet::first() const {
    return root ? leftmost(root) : nullptr;
}

RankedNode* RankedSet::last() const {
    return root ? rightmost(root) : nullptr;
}

RankedNode* RankedSet::next(const RankedNode* node) {
    if (node->right)
        return leftmost(node->right);
    while (node->parent && node == node->parent->right)
        node = node->parent;
    return node->parent;
}

RankedNode* RankedSet::previous(const RankedNode* node) {
    if (node->left)
        return rightmost(node->left);
    while (node->parent && node == node->parent->left)
        node = node->parent;
    return node->parent;
}

size_t RankedSet::rankOf(const RankedNode* node) {
    size_t rank = sizeOf(node->left);
    for (; node->parent; node = node->parent) {
        if (node == node->parent->right)
            rank += sizeOf(node->parent->left) + 1;
    }
    return rank;
}

RankedNode* RankedSet::atRank(size_t rank) const {
    RankedNode* node = root;
    while (node) {
        size_t before = sizeOf(node->left);
        if (rank < before) {
            node = node->left;
        } else if (rank == before) {
            return node;
        } else {
            rank -= before + 1;
            node = node->right;
        }
    }
    return nullptr;
}

bool RankedSet::checkSubtree(const RankedNode* node, const RankedNode* parent, uint32_t& count) const {
    if (!node) {
        count = 0;
        return true;
    }
    if (node->parent != parent)
        return false;
    if (parent && parent->priority < node->priority)
        return false;
    uint32_t leftCount;
    uint32_t rightCount;
    if (!checkSubtree(node->left, node, leftCount) || !checkSubtree(node->right, node, rightCount))
        return false;
    count = leftCount + rightCount + 1;
    return node->size == count;
}

bool RankedSet::isSound() const {
    uint32_t count;
    if (!checkSubtree(root, nullptr, count))
        return false;
    const RankedNode* before = nullptr;
    for (const RankedNode* node = first(); node; node = next(node)) {
        if (before && less(context, node, before))
            return false;
        before = node;
    }
    return true;
}
