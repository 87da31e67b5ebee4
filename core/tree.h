#pragma once
// The red-black tree under every ordered container. `tree` owns its nodes and
// makes, copies and destroys them through callbacks; `sectree_base`
// (sectree.h) links nodes that its elements embed. Both share the node links
// and the successor, predecessor and rebalancing steps defined here.

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

// The three words at the start of every node. The parent word carries two
// flag bits below the pointer (nodes are at least 8-byte aligned): bit 0 is
// the colour (1 red), bit 1 belongs to the node's owner and survives every
// tree operation.
struct alignas(8) tree_node {
    uintptr_t parentWord;
    tree_node* left;
    tree_node* right;

    static const uintptr_t redBit = 1;
    static const uintptr_t flagBit = 2;
    static const uintptr_t bitMask = 3;

    tree_node* parent() const { return reinterpret_cast<tree_node*>(parentWord & ~bitMask); }
    void setParent(tree_node* node) { parentWord = reinterpret_cast<uintptr_t>(node) | (parentWord & bitMask); }
    bool red() const { return parentWord & redBit; }
    void setRed() { parentWord |= redBit; }
    void setBlack() { parentWord &= ~redBit; }
    void setColour(bool isRed) { parentWord = (parentWord & ~redBit) | (isRed ? redBit : 0); }
    // The owner's bit.
    bool flag() const { return parentWord & flagBit; }
    void setFlag(bool on) { parentWord = (parentWord & ~flagBit) | (on ? flagBit : 0); }
};

struct tree_insert_result {
    tree_node* node;
    bool inserted;
};

// Steps shared by both trees. The header is the end position: its parent
// word holds the root, its left and right the leftmost and rightmost nodes.
namespace tree_links {

// Links `node` as a child of `parent` on the given side, red and with its
// own flag bit kept, and restores the colouring. `parent`
// is the header when the tree is empty.
void insertAndRebalance(bool left, tree_node* node, tree_node* parent, tree_node& header);
// Unlinks `node`, restoring the colouring and the leftmost and rightmost.
void eraseAndRebalance(tree_node* node, tree_node& header);

inline tree_node* leftmostOf(tree_node* node) {
    while (node->left)
        node = node->left;
    return node;
}
inline tree_node* rightmostOf(tree_node* node) {
    while (node->right)
        node = node->right;
    return node;
}

// In-order successor and predecessor; the header's predecessor is the
// rightmost node.
tree_node* next(const tree_node* node);
tree_node* prev(const tree_node* node);

// Searches on a tree given by its header. `keyLess(node)` answers whether
// the key orders before the node's key, `nodeLess(node)` the reverse.
template <class KeyLess, class NodeLess>
tree_node* lowerBound(const tree_node& header, KeyLess, NodeLess nodeLess) {
    tree_node* result = const_cast<tree_node*>(&header);
    tree_node* node = header.parent();
    while (node) {
        if (!nodeLess(node)) {
            result = node;
            node = node->left;
        } else {
            node = node->right;
        }
    }
    return result;
}

// Where a new node goes: its parent and side, or (parent null) the node
// that already holds an equal key.
struct Place {
    tree_node* parent;
    tree_node* equal;
    bool left;
};

// The lower bound together with the null link where the descent fell off,
// which is where a key that is not present belongs.
struct BoundPlace {
    tree_node* bound;
    Place place;
};

template <class NodeLess>
BoundPlace lowerBoundPlace(const tree_node& header, NodeLess nodeLess) {
    tree_node* bound = const_cast<tree_node*>(&header);
    tree_node* parent = bound;
    tree_node* node = header.parent();
    bool left = true;
    while (node) {
        parent = node;
        left = !nodeLess(node);
        if (left) {
            bound = node;
            node = node->left;
        } else {
            node = node->right;
        }
    }
    return BoundPlace{bound, Place{parent, nullptr, left}};
}

template <class KeyLess, class NodeLess>
tree_node* find(const tree_node& header, KeyLess keyLess, NodeLess nodeLess) {
    tree_node* found = lowerBound(header, keyLess, nodeLess);
    return found == &header || keyLess(found) ? const_cast<tree_node*>(&header) : found;
}

// The walk of a unique insertion: down from the root to a leaf, then one
// look at the predecessor decides whether the key is already there.
template <class KeyLess, class NodeLess>
Place uniquePlace(const tree_node& header, KeyLess keyLess, NodeLess nodeLess) {
    tree_node* parent = const_cast<tree_node*>(&header);
    tree_node* node = header.parent();
    bool wentLeft = true;
    while (node) {
        parent = node;
        wentLeft = keyLess(node);
        node = wentLeft ? node->left : node->right;
    }
    tree_node* before = parent;
    if (wentLeft) {
        if (parent == header.left)
            return Place{parent, nullptr, true};
        before = prev(parent);
    }
    if (nodeLess(before))
        return Place{parent, nullptr, wentLeft};
    return Place{nullptr, before, false};
}

// The walk of an insertion that keeps equal keys: after all present ones.
template <class KeyLess>
Place equalPlace(const tree_node& header, KeyLess keyLess) {
    tree_node* parent = const_cast<tree_node*>(&header);
    tree_node* node = header.parent();
    bool wentLeft = true;
    while (node) {
        parent = node;
        wentLeft = keyLess(node);
        node = wentLeft ? node->left : node->right;
    }
    return Place{parent, nullptr, wentLeft};
}

// An insertion next to a hint: at the end, before the leftmost, or between
// the hint and its predecessor. A null parent means the hint does not fit
// and the full walk must decide.
template <class KeyLess, class NodeLess>
Place hintPlace(const tree_node& header, tree_node* hint, KeyLess keyLess, NodeLess nodeLess) {
    if (hint == &header) {
        if (header.parent() && nodeLess(header.right))
            return Place{header.right, nullptr, false};
    } else if (hint == header.left) {
        if (keyLess(hint))
            return Place{hint, nullptr, true};
    } else {
        tree_node* before = prev(hint);
        if (nodeLess(before) && keyLess(hint)) {
            if (!before->right)
                return Place{before, nullptr, false};
            return Place{hint, nullptr, true};
        }
    }
    return Place{nullptr, nullptr, false};
}

}  // namespace tree_links

class tree {
public:
    typedef bool (*LessFunction)(uintptr_t user, const void* first, const void* second);
    // Makes a node for the key, with its links left to the tree (only the
    // flag bit of the parent word is looked at).
    typedef tree_node* (*NodeFactory)(void* context, const void* key);
    typedef void (*NodeDestroyer)(void* context, tree_node* node);
    // Copies a node's payload; the tree gives the copy the source's colour
    // and flag bit and links it.
    typedef tree_node* (*NodeCloner)(void* context, const tree_node* node);

    tree(LessFunction less, size_t keyOffset, uintptr_t user = 0);
    tree(const tree&) = delete;
    tree& operator=(const tree&) = delete;

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    tree_node* begin() const { return header.left; }
    tree_node* end() const { return const_cast<tree_node*>(&header); }
    tree_node* root() const { return header.parent(); }
    tree_node* leftmost() const { return header.left; }
    tree_node* rightmost() const { return header.right; }
    const void* keyOf(const tree_node* node) const { return reinterpret_cast<const char*>(node) + keyOffset; }
    LessFunction lessFunction() const { return less; }
    uintptr_t userValue() const { return user; }

    tree_insert_result insertUnique(const void* key, NodeFactory factory, void* context = nullptr);
    tree_node* insertAt(tree_node* hint, const void* key, NodeFactory factory, void* context = nullptr);
    // Links a made node under `parent`: to the left when `hintLeft` is set,
    // when `parent` is the header, or when the node's key orders first.
    void insert_node(bool hintLeft, tree_node* parent, tree_node* node);
    void erase(tree_node* node, NodeDestroyer destroyer, void* context = nullptr);
    bool eraseKey(const void* key, NodeDestroyer destroyer, void* context = nullptr);
    void clear(NodeDestroyer destroyer, void* context = nullptr);
    tree_node* find(const void* key) const;
    tree_node* lowerBound(const void* key) const;
    void swap(tree& other);
    void assign(const tree& other, NodeCloner cloner, NodeDestroyer destroyer, void* context = nullptr);

    static tree_node* next(const tree_node* node) { return tree_links::next(node); }
    static tree_node* prev(const tree_node* node) { return tree_links::prev(node); }

    // The searches of the typed layers, with comparisons they can inline
    // (see tree_links above).
    template <class KeyLess, class NodeLess>
    tree_node* lowerBoundWith(KeyLess keyLess, NodeLess nodeLess) const {
        return tree_links::lowerBound(header, keyLess, nodeLess);
    }
    template <class KeyLess, class NodeLess>
    tree_node* findWith(KeyLess keyLess, NodeLess nodeLess) const {
        return tree_links::find(header, keyLess, nodeLess);
    }
    typedef tree_links::Place Place;
    template <class KeyLess, class NodeLess>
    Place uniquePlaceWith(KeyLess keyLess, NodeLess nodeLess) const {
        return tree_links::uniquePlace(header, keyLess, nodeLess);
    }
    template <class KeyLess, class NodeLess>
    Place hintPlaceWith(tree_node* hint, KeyLess keyLess, NodeLess nodeLess) const {
        return tree_links::hintPlace(header, hint, keyLess, nodeLess);
    }
    // Links a node at a place found above.
    void link(const Place& place, tree_node* node) {
        tree_links::insertAndRebalance(place.left, node, place.parent, header);
        ++count;
    }

private:
    bool keyLessNode(const void* key, const tree_node* node) const { return less(user, key, keyOf(node)); }
    bool nodeLessKey(const tree_node* node, const void* key) const { return less(user, keyOf(node), key); }
    void resetHeader();
    void repointToHeader();

    size_t count;
    tree_node header;
    LessFunction less;
    size_t keyOffset;
    uintptr_t user;
};

// Iteration in key order over a tree whose positions are nodes; the value
// seen lies at a fixed distance from the node (a node's payload, or the
// element a node is embedded in).
template <class Value, ptrdiff_t Offset>
class tree_iterator {
public:
    tree_iterator() : node(nullptr) {}
    explicit tree_iterator(const tree_node* node) : node(const_cast<tree_node*>(node)) {}
    // A mutable iterator converts to a constant one.
    template <class Other, class = typename std::enable_if<std::is_convertible<Other*, Value*>::value>::type>
    tree_iterator(const tree_iterator<Other, Offset>& other) : node(other.position()) {}

    tree_node* position() const { return node; }
    Value& operator*() const { return *reinterpret_cast<Value*>(reinterpret_cast<char*>(node) + Offset); }
    Value* operator->() const { return &**this; }
    tree_iterator& operator++() {
        node = tree::next(node);
        return *this;
    }
    tree_iterator& operator--() {
        node = tree::prev(node);
        return *this;
    }
    tree_iterator operator++(int) {
        tree_iterator old = *this;
        node = tree::next(node);
        return old;
    }
    tree_iterator operator--(int) {
        tree_iterator old = *this;
        node = tree::prev(node);
        return old;
    }
    friend bool operator==(const tree_iterator& first, const tree_iterator& second) {
        return first.node == second.node;
    }
    friend bool operator!=(const tree_iterator& first, const tree_iterator& second) {
        return first.node != second.node;
    }

private:
    tree_node* node;
};

// Heap blocks of nodes: a failed allocation ends the process.
void* allocateTreeNode(size_t bytes);
void freeTreeNode(void* block);
