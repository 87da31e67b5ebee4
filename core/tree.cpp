// Red-black insertion and erasure on the shared node links, and the owning
// tree. Rotations and recolouring touch only bit 0 of a parent word; bit 1
// stays with its node wherever the node moves.

#include "core/tree.h"

#include "core/platform/platform.h"

#include <stdlib.h>

namespace tree_links {
namespace {

void setRoot(tree_node& header, tree_node* root) { header.setParent(root); }

void rotateLeft(tree_node* x, tree_node& header) {
    tree_node* y = x->right;
    x->right = y->left;
    if (y->left)
        y->left->setParent(x);
    tree_node* parent = x->parent();
    y->setParent(parent);
    if (x == header.parent())
        setRoot(header, y);
    else if (x == parent->left)
        parent->left = y;
    else
        parent->right = y;
    y->left = x;
    x->setParent(y);
}

void rotateRight(tree_node* x, tree_node& header) {
    tree_node* y = x->left;
    x->left = y->right;
    if (y->right)
        y->right->setParent(x);
    tree_node* parent = x->parent();
    y->setParent(parent);
    if (x == header.parent())
        setRoot(header, y);
    else if (x == parent->right)
        parent->right = y;
    else
        parent->left = y;
    y->right = x;
    x->setParent(y);
}

}  // namespace

void insertAndRebalance(bool left, tree_node* z, tree_node* y, tree_node& header) {
    z->parentWord = reinterpret_cast<uintptr_t>(y) | (z->parentWord & tree_node::flagBit) | tree_node::redBit;
    z->left = nullptr;
    z->right = nullptr;

    if (left) {
        y->left = z;
        if (y == &header) {
            setRoot(header, z);
            header.right = z;
        } else if (y == header.left) {
            header.left = z;
        }
    } else {
        y->right = z;
        if (y == header.right)
            header.right = z;
    }

    while (z != header.parent() && z->parent()->red()) {
        tree_node* parent = z->parent();
        tree_node* grandparent = parent->parent();
        if (parent == grandparent->left) {
            tree_node* uncle = grandparent->right;
            if (uncle && uncle->red()) {
                parent->setBlack();
                uncle->setBlack();
                grandparent->setRed();
                z = grandparent;
            } else {
                if (z == parent->right) {
                    z = parent;
                    rotateLeft(z, header);
                    parent = z->parent();
                }
                parent->setBlack();
                grandparent->setRed();
                rotateRight(grandparent, header);
            }
        } else {
            tree_node* uncle = grandparent->left;
            if (uncle && uncle->red()) {
                parent->setBlack();
                uncle->setBlack();
                grandparent->setRed();
                z = grandparent;
            } else {
                if (z == parent->left) {
                    z = parent;
                    rotateRight(z, header);
                    parent = z->parent();
                }
                parent->setBlack();
                grandparent->setRed();
                rotateLeft(grandparent, header);
            }
        }
    }
    header.parent()->setBlack();
}

void eraseAndRebalance(tree_node* z, tree_node& header) {
    tree_node* y = z;  // the node that leaves its position
    tree_node* x = nullptr;  // the node that takes y's old position
    tree_node* xParent = nullptr;

    if (!y->left) {
        x = y->right;
    } else if (!y->right) {
        x = y->left;
    } else {
        y = leftmostOf(y->right);  // z's successor
        x = y->right;
    }

    if (y != z) {
        // The successor takes z's place, links and colour.
        z->left->setParent(y);
        y->left = z->left;
        if (y != z->right) {
            xParent = y->parent();
            if (x)
                x->setParent(xParent);
            xParent->left = x;
            y->right = z->right;
            z->right->setParent(y);
        } else {
            xParent = y;
        }
        tree_node* zParent = z->parent();
        if (header.parent() == z)
            setRoot(header, y);
        else if (zParent->left == z)
            zParent->left = y;
        else
            zParent->right = y;
        y->setParent(zParent);
        // Exchange the colours only; the flag bits stay with their nodes.
        bool yRed = y->red();
        y->setColour(z->red());
        z->setColour(yRed);
        y = z;  // y now names the node that is actually removed
    } else {
        xParent = y->parent();
        if (x)
            x->setParent(xParent);
        if (header.parent() == z)
            setRoot(header, x);
        else if (xParent->left == z)
            xParent->left = x;
        else
            xParent->right = x;
        if (header.left == z)
            header.left = z->right ? leftmostOf(x) : xParent;
        if (header.right == z)
            header.right = z->left ? rightmostOf(x) : xParent;
    }

    if (y->red())
        return;

    while (x != header.parent() && (!x || !x->red())) {
        if (x == xParent->left) {
            tree_node* w = xParent->right;
            if (w->red()) {
                w->setBlack();
                xParent->setRed();
                rotateLeft(xParent, header);
                w = xParent->right;
            }
            if ((!w->left || !w->left->red()) && (!w->right || !w->right->red())) {
                w->setRed();
                x = xParent;
                xParent = xParent->parent();
            } else {
                if (!w->right || !w->right->red()) {
                    w->left->setBlack();
                    w->setRed();
                    rotateRight(w, header);
                    w = xParent->right;
                }
                w->setColour(xParent->red());
                xParent->setBlack();
                if (w->right)
                    w->right->setBlack();
                rotateLeft(xParent, header);
                break;
            }
        } else {
            tree_node* w = xParent->left;
            if (w->red()) {
                w->setBlack();
                xParent->setRed();
                rotateRight(xParent, header);
                w = xParent->left;
            }
            if ((!w->right || !w->right->red()) && (!w->left || !w->left->red())) {
                w->setRed();
                x = xParent;
                xParent = xParent->parent();
            } else {
                if (!w->left || !w->left->red()) {
                    w->right->setBlack();
                    w->setRed();
                    rotateLeft(w, header);
                    w = xParent->left;
                }
                w->setColour(xParent->red());
                xParent->setBlack();
                if (w->left)
                    w->left->setBlack();
                rotateRight(xParent, header);
                break;
            }
        }
    }
    if (x)
        x->setBlack();
}

}  // namespace tree_links

void* allocateTreeNode(size_t bytes) {
    void* block = malloc(bytes);
    if (!block)
        platform::fatal("tree node out of memory");
    return block;
}

void freeTreeNode(void* block) { free(block); }

tree::tree(LessFunction less, size_t keyOffset, uintptr_t user)
    : count(0), less(less), keyOffset(keyOffset), user(user) {
    header.parentWord = tree_node::redBit;
    header.left = &header;
    header.right = &header;
}

void tree::resetHeader() {
    header.setParent(nullptr);
    header.left = &header;
    header.right = &header;
}

tree_node* tree_links::next(const tree_node* node) {
    tree_node* x = const_cast<tree_node*>(node);
    if (x->right)
        return leftmostOf(x->right);
    tree_node* parent = x->parent();
    while (x == parent->right) {
        x = parent;
        parent = parent->parent();
    }
    // When the root is the rightmost node the climb passes through the
    // header (whose right is the root) and must stop there.
    if (x->right != parent)
        x = parent;
    return x;
}

tree_node* tree_links::prev(const tree_node* node) {
    tree_node* x = const_cast<tree_node*>(node);
    // The header is the only red node whose parent's parent is itself; an
    // empty tree's header has no parent but points at itself.
    if (x->red()) {
        tree_node* parent = x->parent();
        if (parent ? parent->parent() == x : x->left == x)
            return x->right;
    }
    if (x->left)
        return rightmostOf(x->left);
    tree_node* parent = x->parent();
    while (x == parent->left) {
        x = parent;
        parent = parent->parent();
    }
    return parent;
}

void tree::insert_node(bool hintLeft, tree_node* parent, tree_node* node) {
    if (!parent || !node) {
        platform::fatalUnlessHooked("ASSERT y && z failed in tree::insert_node");
        return;
    }
    bool left = hintLeft || parent == &header || keyLessNode(keyOf(node), parent);
    tree_links::insertAndRebalance(left, node, parent, header);
    ++count;
}

tree_insert_result tree::insertUnique(const void* key, NodeFactory factory, void* context) {
    Place place = uniquePlaceWith([&](const tree_node* node) { return keyLessNode(key, node); },
                                  [&](const tree_node* node) { return nodeLessKey(node, key); });
    if (!place.parent)
        return tree_insert_result{place.equal, false};
    tree_node* node = factory(context, key);
    insert_node(place.left, place.parent, node);
    return tree_insert_result{node, true};
}

tree_node* tree::insertAt(tree_node* hint, const void* key, NodeFactory factory, void* context) {
    Place place = hintPlaceWith(hint, [&](const tree_node* node) { return keyLessNode(key, node); },
                                [&](const tree_node* node) { return nodeLessKey(node, key); });
    if (!place.parent)
        return insertUnique(key, factory, context).node;
    tree_node* node = factory(context, key);
    insert_node(place.left, place.parent, node);
    return node;
}

void tree::erase(tree_node* node, NodeDestroyer destroyer, void* context) {
    tree_links::eraseAndRebalance(node, header);
    destroyer(context, node);
    --count;
}

bool tree::eraseKey(const void* key, NodeDestroyer destroyer, void* context) {
    tree_node* node = find(key);
    if (node == end())
        return false;
    erase(node, destroyer, context);
    return true;
}

tree_node* tree::lowerBound(const void* key) const {
    return lowerBoundWith([&](const tree_node* node) { return keyLessNode(key, node); },
                          [&](const tree_node* node) { return nodeLessKey(node, key); });
}

tree_node* tree::find(const void* key) const {
    return findWith([&](const tree_node* node) { return keyLessNode(key, node); },
                    [&](const tree_node* node) { return nodeLessKey(node, key); });
}

namespace {

// Right subtree first (recursively), then the node, then on down its left
// spine; the left child is read before the node goes.
void destroySubtree(tree_node* node, tree::NodeDestroyer destroyer, void* context) {
    while (node) {
        destroySubtree(node->right, destroyer, context);
        tree_node* left = node->left;
        destroyer(context, node);
        node = left;
    }
}

// The copy takes the source's colour and flag bits; its links are set here.
tree_node* cloneNode(const tree_node* source, tree_node* parent, tree::NodeCloner cloner, void* context) {
    tree_node* copy = cloner(context, source);
    copy->parentWord = reinterpret_cast<uintptr_t>(parent) | (source->parentWord & tree_node::bitMask);
    copy->left = nullptr;
    copy->right = nullptr;
    return copy;
}

tree_node* cloneSubtree(const tree_node* source, tree_node* parent, tree::NodeCloner cloner, void* context) {
    tree_node* top = cloneNode(source, parent, cloner, context);
    if (source->right)
        top->right = cloneSubtree(source->right, top, cloner, context);
    parent = top;
    source = source->left;
    while (source) {
        tree_node* copy = cloneNode(source, parent, cloner, context);
        parent->left = copy;
        if (source->right)
            copy->right = cloneSubtree(source->right, copy, cloner, context);
        parent = copy;
        source = source->left;
    }
    return top;
}

}  // namespace

void tree::clear(NodeDestroyer destroyer, void* context) {
    if (count == 0)
        return;
    destroySubtree(root(), destroyer, context);
    resetHeader();
    count = 0;
}

void tree::assign(const tree& other, NodeCloner cloner, NodeDestroyer destroyer, void* context) {
    if (&other == this)
        return;
    clear(destroyer, context);
    if (other.count == 0) {
        resetHeader();
        return;
    }
    tree_node* copy = cloneSubtree(other.root(), &header, cloner, context);
    header.setParent(copy);
    header.left = tree_links::leftmostOf(copy);
    header.right = tree_links::rightmostOf(copy);
    count = other.count;
}

void tree::repointToHeader() {
    if (tree_node* top = root()) {
        top->setParent(&header);
    } else {
        header.left = &header;
        header.right = &header;
    }
}

void tree::swap(tree& other) {
    size_t countSwap = count;
    count = other.count;
    other.count = countSwap;
    tree_node headerSwap = header;
    header = other.header;
    other.header = headerSwap;
    LessFunction lessSwap = less;
    less = other.less;
    other.less = lessSwap;
    size_t offsetSwap = keyOffset;
    keyOffset = other.keyOffset;
    other.keyOffset = offsetSwap;
    uintptr_t userSwap = user;
    user = other.user;
    other.user = userSwap;

    // Whatever pointed at the other header now belongs to this one.
    repointToHeader();
    other.repointToHeader();
}
