// The intrusive tree, checked against std::multiset on random operation
// sequences over a pool of elements shared by two trees, with a full
// structural check after every step, plus clearing, unlinking and the
// insertion check of nodes that are not clear.

#include "core/sectree.h"

#include "core/platform/platform.h"
#include "core/tree_invariants.h"
#include "fatalrecorder.h"

#include <doctest/doctest.h>

#include <string.h>

#include <iterator>
#include <random>
#include <set>
#include <vector>

namespace {

struct Item {
    unsigned serial = 0;  // keeps the node away from the start of the element
    sectree_node node;
    unsigned key = 0;
};

struct ItemLess {
    bool operator()(const Item& a, const Item& b) const { return a.key < b.key; }
    bool operator()(unsigned key, const Item& item) const { return key < item.key; }
    bool operator()(const Item& item, unsigned key) const { return item.key < key; }
};

typedef sectree<Item, offsetof(Item, node), ItemLess> ItemTree;

struct ByKey {
    bool operator()(const Item* a, const Item* b) const { return a->key < b->key; }
};
typedef std::multiset<Item*, ByKey> Model;

bool isClear(const Item& item) {
    return item.node.parentWord == 0 && item.node.left == nullptr && item.node.right == nullptr;
}

std::vector<const Item*> checked(const ItemTree& t) {
    auto before = [](const tree_node* a, const tree_node* b) {
        return ItemTree::elementOf(a)->key < ItemTree::elementOf(b)->key;
    };
    std::vector<const Item*> items;
    for (const tree_node* node : tree_invariants::check(*t.sectree_base::end(), t.size(), before, false,
                                                        [](const tree_node* node) { return !node->flag(); }))
        items.push_back(ItemTree::elementOf(node));
    return items;
}

std::vector<const Item*> ordered(const Model& model) { return std::vector<const Item*>(model.begin(), model.end()); }

}  // namespace

TEST_CASE("random operations on two intrusive trees match std::multiset, equal keys after present ones") {
    struct Run {
        unsigned seed;
        unsigned keyRange;
        unsigned poolSize;
    } runs[] = {{31, 4, 40}, {32, 30, 100}, {33, 1000, 240}, {34, 1u << 30, 160}};
    for (const Run& run : runs) {
        CAPTURE(run.seed);
        std::mt19937 random(run.seed);
        auto pick = [&](unsigned bound) { return unsigned(random() % bound); };
        std::vector<Item> pool(run.poolSize);
        std::vector<int> where(run.poolSize, -1);  // which tree holds the item
        ItemTree trees[2];
        Model models[2];
        for (unsigned index = 0; index < run.poolSize; ++index)
            pool[index].serial = index;

        for (int step = 0; step < 4000; ++step) {
            CAPTURE(step);
            unsigned index = pick(run.poolSize);
            Item& item = pool[index];
            int side = pick(2);
            ItemTree& t = trees[side];
            sectree_base& base = t;  // the untyped core under the same tree
            Model& model = models[side];
            bool untyped = pick(2) == 0;
            int operation = pick(100);
            if (operation < 25) {
                if (where[index] < 0) {
                    item.key = pick(run.keyRange);
                    bool present = model.count(&item) != 0;
                    tree_node* node = nullptr;
                    bool inserted;
                    if (untyped) {
                        tree_insert_result result = base.insert_unique(&item.node);
                        node = result.node;
                        inserted = result.inserted;
                    } else {
                        ItemTree::InsertResult result = t.insert(&item);
                        CHECK(result.offset == offsetof(Item, node));
                        node = result.node;
                        inserted = result.inserted;
                    }
                    CHECK(inserted == !present);
                    if (inserted) {
                        CHECK(node == &item.node);
                        model.insert(&item);
                        where[index] = side;
                    } else {
                        // The last of the equal keys, next to where it would go.
                        CHECK(ItemTree::elementOf(node) == *std::prev(model.upper_bound(&item)));
                        CHECK(isClear(item));
                    }
                }
            } else if (operation < 50) {
                if (where[index] < 0) {
                    item.key = pick(run.keyRange);
                    if (untyped)
                        CHECK(t.insert_equal(&item.node) == &item.node);
                    else
                        t.insertEqual(&item);
                    model.insert(&item);
                    where[index] = side;
                }
            } else if (operation < 62) {
                if (where[index] >= 0) {
                    ItemTree& holder = trees[where[index]];
                    Model& holderModel = models[where[index]];
                    for (auto position = holderModel.lower_bound(&item);; ++position) {
                        if (*position == &item) {
                            holderModel.erase(position);
                            break;
                        }
                    }
                    if (untyped)
                        holder.erase_node(&item.node);
                    else
                        holder.erase(&item);
                    where[index] = -1;
                    CHECK(isClear(item));
                }
            } else if (operation < 74) {
                // Found from the node alone, whichever tree holds it.
                if (where[index] >= 0) {
                    Model& holderModel = models[where[index]];
                    for (auto position = holderModel.lower_bound(&item);; ++position) {
                        if (*position == &item) {
                            holderModel.erase(position);
                            break;
                        }
                    }
                    where[index] = -1;
                }
                if (untyped)
                    sectree_base::unlink(&item.node);
                else
                    ItemTree::unlink(&item);
                CHECK(isClear(item));
            } else if (operation < 84) {
                // upper_bound of any element, in the tree or not.
                Item probe;
                probe.key = where[index] < 0 ? pick(run.keyRange) : item.key;
                auto expected = model.upper_bound(&probe);
                tree_node* bound = untyped ? base.upper_bound(&probe.node) : t.upperBound(probe.key).position();
                if (expected == model.end())
                    CHECK(bound == base.end());
                else
                    CHECK(bound == &(*expected)->node);
            } else if (operation < 94) {
                // lower_bound and find give the first of the equal keys.
                Item probe;
                probe.key = pick(run.keyRange);
                auto expected = model.lower_bound(&probe);
                tree_node* bound = untyped ? base.lower_bound(&probe.node) : t.lowerBound(probe.key).position();
                tree_node* found = untyped ? base.find(&probe.node) : base.end();
                Item* typedFound = t.find(probe.key);
                if (expected == model.end()) {
                    CHECK(bound == base.end());
                } else {
                    CHECK(bound == &(*expected)->node);
                }
                bool present = expected != model.end() && (*expected)->key == probe.key;
                CHECK(typedFound == (present ? *expected : nullptr));
                if (untyped)
                    CHECK(found == (present ? &(*expected)->node : base.end()));
            } else if (operation < 96) {
                t.clear();
                for (Item* held : model)
                    where[held->serial] = -1;
                model.clear();
            }
            for (int which = 0; which < 2; ++which) {
                CAPTURE(which);
                REQUIRE(checked(trees[which]) == ordered(models[which]));
                CHECK(trees[which].first() == (models[which].empty() ? nullptr : *models[which].begin()));
            }
            unsigned clearUnlessHeld = 0;
            for (unsigned other = 0; other < run.poolSize; ++other)
                clearUnlessHeld += isClear(pool[other]) == (where[other] < 0);
            REQUIRE(clearUnlessHeld == run.poolSize);
        }
        trees[0].clear();
        trees[1].clear();
    }
}

TEST_CASE("insert_equal keeps three equal keys in insertion order, and upper_bound goes past them") {
    Item items[5];
    ItemTree t;
    unsigned keys[] = {5, 3, 5, 7, 5};
    for (int index = 0; index < 5; ++index) {
        items[index].serial = index;
        items[index].key = keys[index];
        t.insertEqual(&items[index]);
    }
    std::vector<const Item*> expected = {&items[1], &items[0], &items[2], &items[4], &items[3]};
    CHECK(checked(t) == expected);
    CHECK(t.upper_bound(&items[2].node) == &items[3].node);
    CHECK(t.upperBound(3u).position() == &items[0].node);
    CHECK(t.find(5u) == &items[0]);
    // A unique insertion of an equal key answers the last present one.
    Item extra;
    extra.key = 5;
    ItemTree::InsertResult result = t.insert(&extra);
    CHECK_FALSE(result.inserted);
    CHECK(result.element() == &items[4]);
    CHECK(isClear(extra));
}

TEST_CASE("inserting a node that is not clear stops with its text and leaves both trees as they were") {
    FatalRecorder recorder;
    Item items[3];
    ItemTree first, second;
    for (int index = 0; index < 3; ++index) {
        items[index].key = index;
        first.insert(&items[index]);
    }
    struct Attempt {
        const char* name;
        bool (*insert)(ItemTree&, Item&);
    } attempts[] = {
        {"insert_unique", [](ItemTree& t, Item& item) { return t.insert_unique(&item.node).inserted; }},
        {"insert", [](ItemTree& t, Item& item) { return t.insert(&item).inserted; }},
        {"insert_equal", [](ItemTree& t, Item& item) { return t.insert_equal(&item.node), true; }},
        {"insert_node", [](ItemTree& t, Item& item) { return t.insert_node(false, t.end().position(), &item.node); }},
    };
    for (const Attempt& attempt : attempts) {
        CAPTURE(attempt.name);
        lastFatal = nullptr;
        attempt.insert(second, items[1]);
        REQUIRE(lastFatal != nullptr);
        CHECK(strcmp(lastFatal, "sectree_base::insert_node not clear") == 0);
        CHECK(checked(second).empty());
        CHECK(checked(first).size() == 3);
    }
    // Only the left link set is not clear either.
    Item stray;
    stray.node.left = &items[0].node;
    lastFatal = nullptr;
    second.insert_equal(&stray.node);
    CHECK(lastFatal != nullptr);
    stray.node.left = nullptr;

    // After erase_node or unlink the node can go in again.
    lastFatal = nullptr;
    first.erase_node(&items[1].node);
    CHECK(second.insert(&items[1]).inserted);
    sectree_base::unlink(&items[1].node);
    CHECK(first.insert(&items[1]).inserted);
    CHECK(lastFatal == nullptr);
    CHECK(checked(first).size() == 3);
    CHECK(checked(second).empty());
}

TEST_CASE("unlink of a node in no tree changes nothing") {
    Item lone;
    ItemTree t;
    Item member;
    t.insert(&member);
    sectree_base::unlink(&lone.node);
    CHECK(isClear(lone));
    CHECK(checked(t).size() == 1);
    // Unlinking the root of a one-node tree empties it.
    sectree_base::unlink(&member.node);
    CHECK(checked(t).empty());
    CHECK(isClear(member));
}

TEST_CASE("clear clears every node and frees nothing; the nodes can be inserted again") {
    std::vector<Item> items(50);
    ItemTree t;
    for (unsigned index = 0; index < items.size(); ++index) {
        items[index].key = (index * 7) % 50;
        t.insert(&items[index]);
    }
    t.clear();
    CHECK(checked(t).empty());
    for (const Item& item : items)
        CHECK(isClear(item));
    for (Item& item : items)
        CHECK(t.insert(&item).inserted);
    CHECK(checked(t).size() == items.size());
    t.clear();
}

TEST_CASE("swap exchanges the nodes of two trees; each element then leaves the tree it is in") {
    struct Case {
        const char* name;
        unsigned firstCount;
        unsigned secondCount;
    };
    const Case cases[] = {
        {"both filled", 40, 3}, {"the first empty", 0, 7}, {"the second empty", 9, 0}, {"both empty", 0, 0},
        {"one node each", 1, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::vector<Item> firstItems(c.firstCount), secondItems(c.secondCount);
        ItemTree first, second;
        for (unsigned index = 0; index < c.firstCount; ++index) {
            firstItems[index].key = (index * 7) % 41;
            first.insert(&firstItems[index]);
        }
        for (unsigned index = 0; index < c.secondCount; ++index) {
            secondItems[index].key = 100 + index;
            second.insert(&secondItems[index]);
        }
        first.swap(second);
        REQUIRE(checked(first).size() == c.secondCount);
        REQUIRE(checked(second).size() == c.firstCount);
        for (const Item* item : checked(first))
            CHECK(item->key >= 100);
        for (const Item* item : checked(second))
            CHECK(item->key < 100);
        // Back again, then the other way round: nothing is lost or doubled.
        second.swap(first);
        CHECK(checked(first).size() == c.firstCount);
        first.swap(second);
        first.swap(first);
        CHECK(checked(first).size() == c.secondCount);
        // An element finds its new tree when it leaves.
        if (c.firstCount) {
            sectree_base::unlink(&firstItems[0].node);
            CHECK(isClear(firstItems[0]));
            CHECK(checked(second).size() == c.firstCount - 1);
        }
        // Both still take new elements in order.
        Item late;
        late.key = 50;
        CHECK(second.insert(&late).inserted);
        CHECK(checked(second).size() == c.firstCount + (c.firstCount ? 0 : 1));
        second.clear();
        first.clear();
        for (const Item& item : firstItems)
            CHECK(isClear(item));
        for (const Item& item : secondItems)
            CHECK(isClear(item));
    }
}

TEST_CASE("swap of trees of two orders stops with its text and changes neither") {
    struct Reversed {
        bool operator()(const Item& a, const Item& b) const { return a.key > b.key; }
    };
    FatalRecorder recorder;
    Item one, two;
    one.key = 1;
    two.key = 2;
    ItemTree ascending;
    sectree<Item, offsetof(Item, node), Reversed> descending;
    ascending.insert(&one);
    descending.insert(&two);
    lastFatal = nullptr;
    ascending.swap(descending);
    REQUIRE(lastFatal != nullptr);
    CHECK(strcmp(lastFatal, "sectree_base::swap of trees of different orders") == 0);
    CHECK(ascending.first() == &one);
    CHECK(descending.first() == &two);
    ascending.clear();
    descending.clear();
}

TEST_CASE("an element leaves its tree when it is destroyed, and a copy of it is in no tree") {
    ItemTree t;
    Item kept;
    kept.key = 1;
    t.insert(&kept);
    {
        Item temporary;
        temporary.key = 2;
        t.insert(&temporary);
        Item copy(temporary);
        CHECK(isClear(copy));
        CHECK(checked(t).size() == 2);
    }
    CHECK(checked(t).size() == 1);
    CHECK(t.first() == &kept);
    t.clear();
}

TEST_CASE("a tree that goes away clears its nodes, so their elements can still leave safely") {
    Item outlives[3];
    {
        ItemTree t;
        for (int index = 0; index < 3; ++index) {
            outlives[index].key = index;
            t.insert(&outlives[index]);
        }
    }
    for (Item& item : outlives) {
        CHECK(isClear(item));
        sectree_base::unlink(&item.node);
    }
}

TEST_CASE("a large intrusive tree of timers in due order: insert_equal, then take the first until empty") {
    std::mt19937 random(41);
    std::vector<Item> items(20000);
    ItemTree t;
    for (Item& item : items) {
        item.key = random() % 5000;
        t.insertEqual(&item);
    }
    checked(t);
    unsigned last = 0;
    size_t taken = 0;
    while (Item* first = t.first()) {
        CHECK(first->key >= last);
        last = first->key;
        t.erase(first);
        if (++taken % 4999 == 0)
            checked(t);
    }
    CHECK(taken == items.size());
}
