#pragma once
// The intrusive red-black tree: elements embed their node and stay owned by
// whoever owns them; the tree only links them, so an element can sit in
// several ordered indexes without any allocation and leave them from its
// destructor.

#include "core/tree.h"

#include <stddef.h>

// A node embedded in an element. All three words are zero while it is in no
// tree, which is what every insertion checks. A copy of an element is in no
// tree, and a node leaves its tree when it is destroyed.
struct sectree_node : tree_node {
    sectree_node() {
        parentWord = 0;
        left = nullptr;
        right = nullptr;
    }
    sectree_node(const sectree_node&) : sectree_node() {}
    sectree_node& operator=(const sectree_node&) { return *this; }
    inline ~sectree_node();

    bool linked() const { return parentWord != 0; }
};

class sectree_base {
public:
    // True when the first node orders before the second.
    typedef bool (*LessFunction)(const tree_node* first, const tree_node* second);

    explicit sectree_base(LessFunction less);
    // Nodes still linked are cleared, so that their elements can still
    // leave safely later.
    ~sectree_base() { clear(); }
    sectree_base(const sectree_base&) = delete;
    sectree_base& operator=(const sectree_base&) = delete;

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    tree_node* begin() const { return header.left; }
    tree_node* end() const { return const_cast<tree_node*>(&header); }
    tree_node* root() const { return header.parent(); }
    tree_node* leftmost() const { return header.left; }
    tree_node* rightmost() const { return header.right; }
    LessFunction lessFunction() const { return less; }

    // Links a clear node under `parent` (left when `hintLeft` is set, when
    // `parent` is the header or when the node orders first). A node that is
    // not clear is a fatal error; answers whether the node was linked.
    bool insert_node(bool hintLeft, tree_node* parent, tree_node* node);
    // Inserts unless an equal node is present; answers that one or the new.
    tree_insert_result insert_unique(tree_node* node);
    // Inserts always, after every node with an equal key.
    tree_node* insert_equal(tree_node* node);
    // Unlinks the node and clears it; nothing is freed.
    void erase_node(tree_node* node);
    // Takes the node out of whatever tree holds it; a clear node stays as
    // it is.
    static void unlink(tree_node* node);
    // Clears every node (nothing is freed) and empties the tree.
    void clear();
    // Exchanges the nodes of two trees of the same order without touching
    // any but the roots: a large index handed over whole, to be emptied
    // later.
    void swap(sectree_base& other);
    // The first node that orders after the given one, or the end.
    tree_node* upper_bound(const tree_node* node) const;
    // The first node that does not order before the given one, or the end.
    tree_node* lower_bound(const tree_node* node) const;
    // A node equal to the given one, or the end.
    tree_node* find(const tree_node* node) const;

    static tree_node* next(const tree_node* node) { return tree_links::next(node); }
    static tree_node* prev(const tree_node* node) { return tree_links::prev(node); }

protected:
    // The typed layer's own walks, with a comparison it can inline.
    bool linkAt(const tree_links::Place& place, tree_node* node);
    const tree_node& headerNode() const { return header; }

private:
    // First, so that the address of the header is the address of the tree.
    tree_node header;
    size_t count;
    LessFunction less;
};

inline sectree_node::~sectree_node() {
    if (linked())
        sectree_base::unlink(this);
}

// The typed layer: T embeds a `sectree_node` at NodeOffset (offsetof of the
// member) and `Less()(a, b)` orders two elements. Searches by another key
// kind K need `Less()(const K&, const T&)` and `Less()(const T&, const K&)`.
template <class T, size_t NodeOffset, class Less>
class sectree : public sectree_base {
public:
    typedef tree_iterator<T, -ptrdiff_t(NodeOffset)> iterator;
    struct InsertResult {
        tree_node* node;
        size_t offset;
        bool inserted;
        T* element() const { return elementOf(node); }
    };

    sectree() : sectree_base(&lessNodes) {}

    static T* elementOf(const tree_node* node) {
        return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<tree_node*>(node)) - NodeOffset);
    }
    static sectree_node* nodeOf(const T* element) {
        return reinterpret_cast<sectree_node*>(reinterpret_cast<char*>(const_cast<T*>(element)) + NodeOffset);
    }

    iterator begin() const { return iterator(sectree_base::begin()); }
    iterator end() const { return iterator(sectree_base::end()); }
    T* first() const { return empty() ? nullptr : elementOf(leftmost()); }
    T* last() const { return empty() ? nullptr : elementOf(rightmost()); }

    // Inserts unless an equal element is present; the result names the
    // present or the inserted node.
    InsertResult insert(T* element) {
        tree_links::Place place = tree_links::uniquePlace(headerNode(), keyLess(*element), nodeLess(*element));
        if (!place.parent)
            return InsertResult{place.equal, NodeOffset, false};
        tree_node* node = nodeOf(element);
        return InsertResult{node, NodeOffset, linkAt(place, node)};
    }
    // Inserts after every equal element.
    void insertEqual(T* element) { linkAt(tree_links::equalPlace(headerNode(), keyLess(*element)), nodeOf(element)); }
    void erase(T* element) { erase_node(nodeOf(element)); }
    static void unlink(T* element) { sectree_base::unlink(nodeOf(element)); }

    template <class K>
    T* find(const K& key) const {
        tree_node* found = tree_links::find(headerNode(), keyLess(key), nodeLess(key));
        return found == sectree_base::end() ? nullptr : elementOf(found);
    }
    template <class K>
    iterator lowerBound(const K& key) const {
        return iterator(tree_links::lowerBound(headerNode(), keyLess(key), nodeLess(key)));
    }
    template <class K>
    iterator upperBound(const K& key) const {
        // The first element the key orders before.
        tree_node* result = sectree_base::end();
        tree_node* node = root();
        while (node) {
            if (Less()(key, *elementOf(node))) {
                result = node;
                node = node->left;
            } else {
                node = node->right;
            }
        }
        return iterator(result);
    }

private:
    static bool lessNodes(const tree_node* first, const tree_node* second) {
        return Less()(*elementOf(first), *elementOf(second));
    }
    template <class K>
    static auto keyLess(const K& key) {
        return [&key](const tree_node* node) { return Less()(key, *elementOf(node)); };
    }
    template <class K>
    static auto nodeLess(const K& key) {
        return [&key](const tree_node* node) { return Less()(*elementOf(node), key); };
    }
};
