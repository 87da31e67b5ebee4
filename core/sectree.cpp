// The intrusive tree over the shared red-black steps of tree.cpp.

#include "core/sectree.h"

#include "core/platform/platform.h"

namespace {

void clearWords(tree_node* node) {
    node->parentWord = 0;
    node->left = nullptr;
    node->right = nullptr;
}

// Same order as the owning tree's clear: right subtree, the node, then on
// down the left spine, reading the left child before clearing the node.
void clearSubtree(tree_node* node) {
    while (node) {
        clearSubtree(node->right);
        tree_node* left = node->left;
        clearWords(node);
        node = left;
    }
}

}  // namespace

sectree_base::sectree_base(LessFunction less) : count(0), less(less) {
    static_assert(offsetof(sectree_base, header) == 0, "a node finds its tree through the header");
    header.parentWord = tree_node::redBit;
    header.left = &header;
    header.right = &header;
}

bool sectree_base::linkAt(const tree_links::Place& place, tree_node* node) {
    if (node->parentWord || node->left || node->right) {
        platform::fatalUnlessHooked("sectree_base::insert_node not clear");
        return false;
    }
    tree_links::insertAndRebalance(place.left, node, place.parent, header);
    ++count;
    return true;
}

bool sectree_base::insert_node(bool hintLeft, tree_node* parent, tree_node* node) {
    bool left = hintLeft || parent == &header || less(node, parent);
    return linkAt(tree_links::Place{parent, nullptr, left}, node);
}

tree_insert_result sectree_base::insert_unique(tree_node* node) {
    tree_links::Place place =
        tree_links::uniquePlace(header, [&](const tree_node* other) { return less(node, other); },
                                [&](const tree_node* other) { return less(other, node); });
    if (!place.parent)
        return tree_insert_result{place.equal, false};
    bool inserted = linkAt(place, node);
    return tree_insert_result{node, inserted};
}

tree_node* sectree_base::insert_equal(tree_node* node) {
    linkAt(tree_links::equalPlace(header, [&](const tree_node* other) { return less(node, other); }), node);
    return node;
}

void sectree_base::erase_node(tree_node* node) {
    tree_links::eraseAndRebalance(node, header);
    --count;
    clearWords(node);
}

void sectree_base::unlink(tree_node* node) {
    if (!node->parentWord) {
        clearWords(node);
        return;
    }
    // Climb to the root: the only node whose parent's parent is itself. Its
    // parent is the header, which is the tree.
    tree_node* child = node;
    tree_node* parent = node->parent();
    while (parent->parent() != child) {
        child = parent;
        parent = parent->parent();
    }
    reinterpret_cast<sectree_base*>(parent)->erase_node(node);
}

void sectree_base::clear() {
    clearSubtree(header.parent());
    header.setParent(nullptr);
    header.left = &header;
    header.right = &header;
    count = 0;
}

void sectree_base::swap(sectree_base& other) {
    if (&other == this)
        return;
    if (other.less != less) {
        platform::fatalUnlessHooked("sectree_base::swap of trees of different orders");
        return;
    }
    tree_node* root = header.parent();
    tree_node* otherRoot = other.header.parent();
    tree_node* leftmost = header.left;
    tree_node* rightmost = header.right;
    // An empty tree's ends are its own header.
    header.left = otherRoot ? other.header.left : &header;
    header.right = otherRoot ? other.header.right : &header;
    other.header.left = root ? leftmost : &other.header;
    other.header.right = root ? rightmost : &other.header;
    header.setParent(otherRoot);
    other.header.setParent(root);
    // A root finds its tree through its parent, the header.
    if (otherRoot)
        otherRoot->setParent(&header);
    if (root)
        root->setParent(&other.header);
    size_t held = count;
    count = other.count;
    other.count = held;
}

tree_node* sectree_base::upper_bound(const tree_node* node) const {
    tree_node* result = end();
    tree_node* other = root();
    while (other) {
        if (less(node, other)) {
            result = other;
            other = other->left;
        } else {
            other = other->right;
        }
    }
    return result;
}

tree_node* sectree_base::lower_bound(const tree_node* node) const {
    return tree_links::lowerBound(header, [&](const tree_node* other) { return less(node, other); },
                                  [&](const tree_node* other) { return less(other, node); });
}

tree_node* sectree_base::find(const tree_node* node) const {
    return tree_links::find(header, [&](const tree_node* other) { return less(node, other); },
                            [&](const tree_node* other) { return less(other, node); });
}
