// The owning red-black tree and its typed maps and sets, checked against the
// standard containers on random operation sequences with a full structural
// check after every step, plus the edge cases of positions and insertion.

#include "core/map.h"
#include "core/set.h"
#include "core/tree.h"

#include "core/platform/platform.h"
#include "core/tree_invariants.h"
#include "fatalrecorder.h"

#include <doctest/doctest.h>

#include <string.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A node of the untyped tests: the owner's flag bit is set on odd keys, so
// the check can tell that rotations, erasures and copies keep it.
struct TestNode {
    tree_node links;
    unsigned key;
    unsigned value;
};

TestNode* nodeOf(tree_node* node) { return reinterpret_cast<TestNode*>(node); }
const TestNode* nodeOf(const tree_node* node) { return reinterpret_cast<const TestNode*>(node); }

struct Factory {
    int made = 0;
    int destroyed = 0;
    unsigned nextValue = 1;
    bool flagsKept = true;
};

// Junk in the links shows that the tree sets them itself.
tree_node* const junk = reinterpret_cast<tree_node*>(uintptr_t(0xdeadbee8));

tree_node* makeNode(void* context, const void* key) {
    Factory& factory = *static_cast<Factory*>(context);
    TestNode* node = new TestNode;
    node->key = *static_cast<const unsigned*>(key);
    node->value = factory.nextValue++;
    node->links.parentWord = reinterpret_cast<uintptr_t>(junk) | ((node->key & 1) ? tree_node::flagBit : 0);
    node->links.left = junk;
    node->links.right = junk;
    ++factory.made;
    return &node->links;
}

tree_node* cloneNode(void* context, const tree_node* source) {
    Factory& factory = *static_cast<Factory*>(context);
    TestNode* node = new TestNode(*nodeOf(source));
    node->links.left = junk;
    node->links.right = junk;
    ++factory.made;
    return &node->links;
}

void destroyNode(void* context, tree_node* node) {
    Factory& factory = *static_cast<Factory*>(context);
    if (node->flag() != bool(nodeOf(node)->key & 1))
        factory.flagsKept = false;
    ++factory.destroyed;
    delete nodeOf(node);
}

bool keyBefore(const tree_node* first, const tree_node* second) { return nodeOf(first)->key < nodeOf(second)->key; }
bool flagMatchesKey(const tree_node* node) { return node->flag() == bool(nodeOf(node)->key & 1); }

tree makeTree() { return tree(&keyOrderLess<unsigned>, offsetof(TestNode, key)); }

// The tree in order as (key, value) pairs, after the structural check.
std::vector<std::pair<unsigned, unsigned>> contents(const tree& t) {
    std::vector<std::pair<unsigned, unsigned>> pairs;
    for (const tree_node* node : tree_invariants::check(*t.end(), t.size(), keyBefore, true, flagMatchesKey))
        pairs.emplace_back(nodeOf(node)->key, nodeOf(node)->value);
    return pairs;
}

std::vector<std::pair<unsigned, unsigned>> contents(const std::map<unsigned, unsigned>& model) {
    return std::vector<std::pair<unsigned, unsigned>>(model.begin(), model.end());
}

// The elements of any container that walks with begin and end.
template <class Container>
auto toVector(const Container& container) {
    std::vector<typename std::decay<decltype(*container.begin())>::type> values;
    for (const auto& value : container)
        values.push_back(value);
    return values;
}

tree_node* nodeAt(const tree& t, size_t index) {
    tree_node* node = t.begin();
    while (index--)
        node = tree::next(node);
    return node;
}

}  // namespace

TEST_CASE("random operations on two trees match std::map, and every step leaves a sound tree") {
    struct Run {
        unsigned seed;
        unsigned keyRange;
        int steps;
    } runs[] = {{1, 8, 3000}, {2, 40, 4000}, {3, 200, 5000}, {4, 1000, 5000}, {5, 1u << 31, 3000}};
    for (const Run& run : runs) {
        CAPTURE(run.seed);
        std::mt19937 random(run.seed);
        auto pick = [&](unsigned bound) { return unsigned(random() % bound); };
        Factory factory;
        tree trees[2] = {makeTree(), makeTree()};
        std::map<unsigned, unsigned> models[2];
        // The header's own flag bit is the owner's too.
        trees[0].end()->setFlag(true);
        trees[1].end()->setFlag(true);

        for (int step = 0; step < run.steps; ++step) {
            CAPTURE(step);
            int side = pick(2);
            tree& t = trees[side];
            std::map<unsigned, unsigned>& model = models[side];
            unsigned key = pick(run.keyRange);
            int operation = pick(100);
            if (operation < 30) {
                int madeBefore = factory.made;
                tree_insert_result result = t.insertUnique(&key, &makeNode, &factory);
                CHECK(result.inserted == (model.count(key) == 0));
                CHECK(factory.made - madeBefore == (result.inserted ? 1 : 0));
                REQUIRE(nodeOf(result.node)->key == key);
                model.emplace(key, nodeOf(result.node)->value);
            } else if (operation < 50) {
                // Good hints, near misses and plain wrong ones.
                tree_node* hint;
                switch (pick(5)) {
                case 0: hint = t.end(); break;
                case 1: hint = t.begin(); break;
                case 2: hint = t.lowerBound(&key); break;
                case 3: hint = t.lowerBound(&key) == t.end() ? t.end() : tree::next(t.lowerBound(&key)); break;
                default: hint = t.empty() ? t.end() : nodeAt(t, pick(unsigned(t.size()))); break;
                }
                int madeBefore = factory.made;
                tree_node* node = t.insertAt(hint, &key, &makeNode, &factory);
                CHECK(factory.made - madeBefore == (model.count(key) ? 0 : 1));
                REQUIRE(nodeOf(node)->key == key);
                model.emplace(key, nodeOf(node)->value);
            } else if (operation < 62) {
                if (!t.empty()) {
                    tree_node* node = nodeAt(t, pick(unsigned(t.size())));
                    model.erase(nodeOf(node)->key);
                    t.erase(node, &destroyNode, &factory);
                }
            } else if (operation < 72) {
                CHECK(t.eraseKey(&key, &destroyNode, &factory) == (model.erase(key) == 1));
            } else if (operation < 82) {
                tree_node* found = t.find(&key);
                auto expected = model.find(key);
                if (expected == model.end()) {
                    CHECK(found == t.end());
                } else {
                    REQUIRE(found != t.end());
                    CHECK(nodeOf(found)->key == key);
                    CHECK(nodeOf(found)->value == expected->second);
                }
            } else if (operation < 92) {
                tree_node* bound = t.lowerBound(&key);
                auto expected = model.lower_bound(key);
                if (expected == model.end())
                    CHECK(bound == t.end());
                else
                    CHECK((bound != t.end() && nodeOf(bound)->key == expected->first));
            } else if (operation < 95) {
                tree& source = trees[pick(2)];
                t.assign(source, &cloneNode, &destroyNode, &factory);
                model = models[&source - trees];
            } else if (operation < 98) {
                trees[0].swap(trees[1]);
                models[0].swap(models[1]);
            } else if (operation < 99 || t.size() > 2 * run.keyRange) {
                t.clear(&destroyNode, &factory);
                model.clear();
            }
            for (int which = 0; which < 2; ++which) {
                CAPTURE(which);
                REQUIRE(contents(trees[which]) == contents(models[which]));
                REQUIRE(trees[which].end()->flag());
            }
            REQUIRE(factory.made - factory.destroyed == int(trees[0].size() + trees[1].size()));
        }
        trees[0].clear(&destroyNode, &factory);
        trees[1].clear(&destroyNode, &factory);
        CHECK(factory.made == factory.destroyed);
        CHECK(factory.flagsKept);
    }
}

TEST_CASE("a large tree built by ascending, descending and random keys stays sound and balanced") {
    Factory factory;
    tree t = makeTree();
    std::mt19937 random(7);
    std::map<unsigned, unsigned> model;
    for (unsigned key = 0; key < 3000; ++key)
        model.emplace(key, nodeOf(t.insertAt(t.end(), &key, &makeNode, &factory))->value);
    for (unsigned key = 10000; key > 6000; --key)
        model.emplace(key, nodeOf(t.insertAt(t.begin(), &key, &makeNode, &factory))->value);
    for (int i = 0; i < 20000; ++i) {
        unsigned key = random() % 20000;
        if (random() % 3 == 0)
            t.eraseKey(&key, &destroyNode, &factory), model.erase(key);
        else
            model.emplace(key, nodeOf(t.insertUnique(&key, &makeNode, &factory).node)->value);
    }
    CHECK(contents(t) == contents(model));
    // Red-black height bound: at most twice log2(n + 1).
    int height = 0;
    for (tree_node* node = t.begin(); node != t.end(); node = tree::next(node)) {
        int depth = 0;
        for (tree_node* up = node; up != t.end(); up = up->parent())
            ++depth;
        height = depth > height ? depth : height;
    }
    int limit = 0;
    for (size_t n = t.size() + 1; n > 1; n >>= 1)
        ++limit;
    CHECK(height <= 2 * (limit + 1));
    t.clear(&destroyNode, &factory);
    CHECK(factory.made == factory.destroyed);
}

TEST_CASE("an empty tree: searches give the end, clear destroys nothing, prev of the end is the end") {
    Factory factory;
    tree t = makeTree();
    unsigned key = 5;
    CHECK(t.find(&key) == t.end());
    CHECK(t.lowerBound(&key) == t.end());
    CHECK(t.begin() == t.end());
    CHECK(tree::prev(t.end()) == t.end());
    CHECK_FALSE(t.eraseKey(&key, &destroyNode, &factory));
    t.clear(&destroyNode, &factory);
    CHECK(factory.destroyed == 0);
    CHECK(contents(t).empty());
}

TEST_CASE("prev of the end is the rightmost node and next of the rightmost is the end") {
    Factory factory;
    tree t = makeTree();
    for (unsigned count = 1; count <= 6; ++count) {
        CAPTURE(count);
        unsigned key = count * 10;
        t.insertUnique(&key, &makeNode, &factory);
        CHECK(tree::prev(t.end()) == t.rightmost());
        CHECK(nodeOf(t.rightmost())->key == key);
        CHECK(tree::next(t.rightmost()) == t.end());
    }
    // A root that is the rightmost, with only a left child.
    tree small = makeTree();
    for (unsigned key : {20u, 10u}) {
        small.insertUnique(&key, &makeNode, &factory);
    }
    CHECK(tree::next(small.root()) == small.end());
    CHECK(tree::prev(small.end()) == small.root());
    t.clear(&destroyNode, &factory);
    small.clear(&destroyNode, &factory);
}

TEST_CASE("inserting a present key neither calls the factory nor inserts, and answers the present node") {
    Factory factory;
    tree t = makeTree();
    unsigned key = 42;
    tree_insert_result first = t.insertUnique(&key, &makeNode, &factory);
    CHECK(first.inserted);
    for (tree_node* hint : {t.end(), t.begin(), first.node}) {
        tree_insert_result again = t.insertUnique(&key, &makeNode, &factory);
        CHECK_FALSE(again.inserted);
        CHECK(again.node == first.node);
        CHECK(t.insertAt(hint, &key, &makeNode, &factory) == first.node);
    }
    CHECK(factory.made == 1);
    CHECK(t.size() == 1);
    t.clear(&destroyNode, &factory);
}

TEST_CASE("insert_node with a missing parent or node stops with the assertion text") {
    FatalRecorder recorder;
    Factory factory;
    tree t = makeTree();
    unsigned key = 1;
    tree_node* node = makeNode(&factory, &key);
    t.insert_node(false, nullptr, node);
    REQUIRE(lastFatal != nullptr);
    CHECK(strstr(lastFatal, "y && z") != nullptr);
    lastFatal = nullptr;
    t.insert_node(true, t.end(), nullptr);
    REQUIRE(lastFatal != nullptr);
    CHECK(strstr(lastFatal, "y && z") != nullptr);
    CHECK(t.empty());
    // With both present the node goes in.
    t.insert_node(false, t.end(), node);
    CHECK(contents(t).size() == 1);
    t.clear(&destroyNode, &factory);
}

TEST_CASE("swapping an empty and a full tree moves the nodes and both iterate") {
    Factory factory;
    tree full = makeTree();
    tree empty = makeTree();
    std::map<unsigned, unsigned> model;
    for (unsigned key : {5u, 3u, 9u, 1u, 7u})
        model.emplace(key, nodeOf(full.insertUnique(&key, &makeNode, &factory).node)->value);
    empty.swap(full);
    CHECK(contents(empty) == contents(model));
    CHECK(contents(full).empty());
    CHECK(full.begin() == full.end());
    CHECK(tree::prev(empty.end()) == empty.rightmost());
    // Both keep working after the swap.
    unsigned key = 4;
    model.emplace(key, nodeOf(empty.insertUnique(&key, &makeNode, &factory).node)->value);
    full.insertUnique(&key, &makeNode, &factory);
    CHECK(contents(empty) == contents(model));
    CHECK(contents(full).size() == 1);
    empty.clear(&destroyNode, &factory);
    full.clear(&destroyNode, &factory);
    CHECK(factory.made == factory.destroyed);
}

TEST_CASE("assign copies structure, colours and flags, and assigning a tree to itself keeps it") {
    Factory factory;
    tree source = makeTree();
    for (unsigned key = 0; key < 50; ++key)
        source.insertUnique(&key, &makeNode, &factory);
    tree copy = makeTree();
    unsigned stale = 99;
    copy.insertUnique(&stale, &makeNode, &factory);
    copy.assign(source, &cloneNode, &destroyNode, &factory);
    CHECK(contents(copy) == contents(source));
    // Same shape and colours, node by node.
    for (tree_node *a = source.begin(), *b = copy.begin(); a != source.end(); a = tree::next(a), b = tree::next(b)) {
        CHECK(a->red() == b->red());
        CHECK(bool(a->left) == bool(b->left));
        CHECK(bool(a->right) == bool(b->right));
    }
    int made = factory.made;
    copy.assign(copy, &cloneNode, &destroyNode, &factory);
    CHECK(factory.made == made);
    CHECK(contents(copy) == contents(source));
    tree empty = makeTree();
    copy.assign(empty, &cloneNode, &destroyNode, &factory);
    CHECK(contents(copy).empty());
    source.clear(&destroyNode, &factory);
    CHECK(factory.made == factory.destroyed);
}

TEST_CASE("clear hands every node to the destroyer, right subtree before its node, then the left spine") {
    Factory factory;
    tree t = makeTree();
    for (unsigned key = 1; key <= 7; ++key)
        t.insertUnique(&key, &makeNode, &factory);
    static std::vector<unsigned> order;
    order.clear();
    t.clear([](void* context, tree_node* node) {
        order.push_back(nodeOf(node)->key);
        destroyNode(context, node);
    }, &factory);
    // Keys 1..7 in ascending insertion give root 2 with 1 on the left and
    // 4 (3, 6 (5, 7)) on the right.
    CHECK(order == std::vector<unsigned>{7, 6, 5, 4, 3, 2, 1});
    CHECK(t.empty());
    CHECK(t.begin() == t.end());
    CHECK(t.end()->red());
}

// Typed layers.

namespace {

template <class K, class V>
std::vector<std::pair<K, V>> mapContents(const map<K, V>& m) {
    auto before = [](const tree_node* a, const tree_node* b) {
        return KeyOrder<K>::less(map<K, V>::nodeOf(a)->key, map<K, V>::nodeOf(b)->key);
    };
    auto flagOk = [](const tree_node* node) {
        return node->flag() == bool(map<unsigned, unsigned>::nodeOf(node)->key % 3 == 0);
    };
    tree_invariants::check(*m.core().end(), m.size(), before, true, flagOk);
    std::vector<std::pair<K, V>> pairs;
    for (const auto& node : m)
        pairs.emplace_back(node.key, node.value);
    return pairs;
}

// Keys divisible by 3 carry the owner's bit in the maps below.
void markFlag(map<unsigned, unsigned>::iterator position) {
    position->links.setFlag(position->key % 3 == 0);
}

}  // namespace

TEST_CASE("random operations on maps match std::map") {
    for (unsigned seed : {11u, 12u, 13u}) {
        CAPTURE(seed);
        std::mt19937 random(seed);
        unsigned range = seed == 11 ? 16 : seed == 12 ? 150 : 3000;
        map<unsigned, unsigned> maps[2];
        std::map<unsigned, unsigned> models[2];
        for (int step = 0; step < 4000; ++step) {
            CAPTURE(step);
            int side = random() % 2;
            map<unsigned, unsigned>& m = maps[side];
            std::map<unsigned, unsigned>& model = models[side];
            unsigned key = random() % range;
            int operation = random() % 100;
            if (operation < 35) {
                size_t before = m.size();
                bool present = m.contains(key);
                unsigned& value = m[key];
                CHECK(m.size() == before + (present ? 0 : 1));
                CHECK(value == model[key]);
                value += step;
                model[key] += step;
                markFlag(m.find(key));
            } else if (operation < 50) {
                auto result = m.insert(key, step);
                CHECK(result.inserted == model.emplace(key, step).second);
                CHECK(result.position->value == model[key]);
                markFlag(result.position);
            } else if (operation < 62) {
                CHECK(m.erase(key) == (model.erase(key) == 1));
            } else if (operation < 70) {
                auto position = m.lowerBound(key);
                auto expected = model.lower_bound(key);
                if (position != m.end()) {
                    auto following = m.erase(position);
                    expected = model.erase(expected);
                    CHECK((following == m.end()) == (expected == model.end()));
                    if (following != m.end())
                        CHECK(following->key == expected->first);
                } else {
                    CHECK(expected == model.end());
                }
            } else if (operation < 85) {
                auto found = static_cast<const map<unsigned, unsigned>&>(m).find(key);
                auto expected = model.find(key);
                CHECK((found == m.end()) == (expected == model.end()));
                if (found != m.end())
                    CHECK(found->value == expected->second);
            } else if (operation < 90) {
                map<unsigned, unsigned> copy(maps[1 - side]);
                m = copy;
                model = models[1 - side];
            } else if (operation < 95) {
                maps[0].swap(maps[1]);
                models[0].swap(models[1]);
            } else if (operation < 97 || m.size() > 2 * range) {
                m.clear();
                model.clear();
            }
            for (int which = 0; which < 2; ++which)
                REQUIRE(mapContents(maps[which]) ==
                        std::vector<std::pair<unsigned, unsigned>>(models[which].begin(), models[which].end()));
        }
    }
}

TEST_CASE("map operator[] inserts exactly one default node for a new key and nothing for a present one") {
    map<unsigned, unsigned> m;
    m[5] = 50;
    m[1] = 10;
    CHECK(m[5] == 50);
    CHECK(m.size() == 2);
    CHECK(m[3] == 0);
    CHECK(m.size() == 3);
    CHECK(m[3] == 0);
    CHECK(m.size() == 3);
    std::vector<unsigned> keys;
    for (auto& node : m)
        keys.push_back(node.key);
    CHECK(keys == std::vector<unsigned>{1, 3, 5});
}

TEST_CASE("32-bit keys order unsigned, so -1 goes last") {
    map<int, int> m;
    for (int key : {-1, 0, 7, -2, 3})
        m[key] = key;
    std::vector<int> keys;
    for (auto& node : m)
        keys.push_back(node.key);
    CHECK(keys == std::vector<int>{0, 3, 7, -2, -1});
}

TEST_CASE("maps are equal with the same pairs in order") {
    map<unsigned, unsigned> a, b;
    a[1] = 1;
    a[2] = 2;
    b[2] = 2;
    CHECK(a != b);
    b[1] = 1;
    CHECK(a == b);
    b[1] = 3;
    CHECK(a != b);
}

TEST_CASE("random operations on sets match std::set") {
    std::mt19937 random(21);
    set<unsigned> s;
    std::set<unsigned> model;
    for (int step = 0; step < 5000; ++step) {
        CAPTURE(step);
        unsigned key = random() % 300;
        int operation = random() % 10;
        if (operation < 5) {
            auto result = s.insert(key);
            CHECK(result.inserted == model.insert(key).second);
            CHECK(*result.position == key);
        } else if (operation < 8) {
            CHECK(s.erase(key) == (model.erase(key) == 1));
        } else if (operation < 9) {
            auto bound = s.lowerBound(key);
            auto expected = model.lower_bound(key);
            CHECK((bound == s.end()) == (expected == model.end()));
            if (bound != s.end())
                CHECK(*bound == *expected);
            CHECK((s.find(key) != s.end()) == (model.count(key) == 1));
        } else {
            set<unsigned> copy(s);
            s.clear();
            s = copy;
        }
        auto before = [](const tree_node* a, const tree_node* b) {
            return set<unsigned>::nodeOf(a)->key < set<unsigned>::nodeOf(b)->key;
        };
        tree_invariants::check(*s.core().end(), s.size(), before, true, [](const tree_node*) { return true; });
        REQUIRE(toVector(s) == std::vector<unsigned>(model.begin(), model.end()));
    }
}

TEST_CASE("set of pointers orders by address") {
    int cells[4];
    set<int*> s;
    for (int index : {2, 0, 3, 1, 2})
        s.insert(&cells[index]);
    CHECK(s.size() == 4);
    std::vector<int*> order = toVector(s);
    CHECK(order == std::vector<int*>{&cells[0], &cells[1], &cells[2], &cells[3]});
}

TEST_CASE("map operator[] builds the same tree as insertAt at the lower bound") {
    std::mt19937 random(61);
    Factory factory;
    tree t = makeTree();
    map<unsigned, unsigned> m;
    for (int step = 0; step < 3000; ++step) {
        unsigned key = random() % 2000;
        t.insertAt(t.lowerBound(&key), &key, &makeNode, &factory);
        m[key];
    }
    REQUIRE(t.size() == m.size());
    tree_node* a = t.begin();
    for (auto position = m.begin(); position != m.end(); ++position, a = tree::next(a)) {
        tree_node* b = position.position();
        REQUIRE(nodeOf(a)->key == position->key);
        CHECK(a->red() == b->red());
        CHECK(bool(a->left) == bool(b->left));
        CHECK(bool(a->right) == bool(b->right));
    }
    t.clear(&destroyNode, &factory);
}
