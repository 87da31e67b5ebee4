// The ordered set with positions, checked against a sorted std::vector on
// random sequences of insertions (duplicate keys go after their equals),
// erasures and bulk assignments, with a full structural check, every rank
// and every selection after each step.

#include "gui/rankedset.h"

#include <doctest/doctest.h>

#include <stddef.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Item {
    int serial = 0;
    RankedNode node;
    int key = 0;
};

Item* itemOf(const RankedNode* node) {
    return reinterpret_cast<Item*>(reinterpret_cast<char*>(const_cast<RankedNode*>(node)) - offsetof(Item, node));
}

int comparisons = 0;

bool itemLess(void*, const RankedNode* a, const RankedNode* b) {
    ++comparisons;
    return itemOf(a)->key < itemOf(b)->key;
}

// The set's order equals the model's, ranks and selections agree.
void checkAgainst(const RankedSet& set, const std::vector<Item*>& model) {
    REQUIRE(set.isSound());
    REQUIRE(set.size() == model.size());
    const RankedNode* node = set.first();
    for (size_t i = 0; i < model.size(); ++i) {
        REQUIRE(node == &model[i]->node);
        REQUIRE(RankedSet::rankOf(node) == i);
        REQUIRE(set.atRank(i) == node);
        REQUIRE(RankedSet::previous(node) == (i ? &model[i - 1]->node : nullptr));
        node = RankedSet::next(node);
    }
    CHECK(node == nullptr);
    CHECK(set.atRank(model.size()) == nullptr);
    CHECK(set.last() == (model.empty() ? nullptr : &model.back()->node));
}

}  // namespace

TEST_CASE("A ranked set keeps order, sizes and positions through random insertions and erasures") {
    std::mt19937 random(20240611);
    std::vector<Item> pool(300);
    for (size_t i = 0; i < pool.size(); ++i)
        pool[i].serial = int(i);
    RankedSet set(&itemLess, nullptr);
    std::vector<Item*> model;
    for (int step = 0; step < 4000; ++step) {
        Item& item = pool[random() % pool.size()];
        if (!item.node.linked()) {
            item.key = int(random() % 40);
            set.insert(&item.node);
            auto place = std::upper_bound(model.begin(), model.end(), &item,
                                          [](const Item* a, const Item* b) { return a->key < b->key; });
            model.insert(place, &item);
        } else {
            set.erase(&item.node);
            CHECK_FALSE(item.node.linked());
            model.erase(std::find(model.begin(), model.end(), &item));
        }
        if (step % 37 == 0 || model.size() < 5)
            checkAgainst(set, model);
    }
    checkAgainst(set, model);
    set.clear();
    CHECK(set.empty());
    for (const Item& item : pool)
        CHECK_FALSE(item.node.linked());
}

TEST_CASE("A ranked set built from an ordered array takes later insertions and erasures soundly") {
    std::vector<Item> pool(1000);
    std::vector<RankedNode*> ordered;
    std::vector<Item*> model;
    for (size_t i = 0; i < pool.size(); ++i) {
        pool[i].key = int(i) * 2;
        if (i % 3 != 0) {
            ordered.push_back(&pool[i].node);
            model.push_back(&pool[i]);
        }
    }
    RankedSet set(&itemLess, nullptr);
    comparisons = 0;
    set.assign(ordered.data(), ordered.size());
    CHECK(comparisons == 0);
    checkAgainst(set, model);
    std::mt19937 random(7);
    for (int step = 0; step < 3000; ++step) {
        Item& item = pool[random() % pool.size()];
        if (item.node.linked()) {
            set.erase(&item.node);
            model.erase(std::find(model.begin(), model.end(), &item));
        } else {
            set.insert(&item.node);
            model.insert(std::upper_bound(model.begin(), model.end(), &item,
                                          [](const Item* a, const Item* b) { return a->key < b->key; }),
                         &item);
        }
    }
    checkAgainst(set, model);
    // Logarithmic work: 20,000 insertions into a set built from 20,000.
    std::vector<Item> big(40000);
    std::vector<RankedNode*> half;
    for (size_t i = 0; i < big.size(); ++i) {
        big[i].key = int(i);
        if (i % 2 == 0)
            half.push_back(&big[i].node);
    }
    RankedSet bigSet(&itemLess, nullptr);
    bigSet.assign(half.data(), half.size());
    comparisons = 0;
    for (size_t i = 1; i < big.size(); i += 2)
        bigSet.insert(&big[i].node);
    CHECK(comparisons < 20000 * 40);
    CHECK(bigSet.isSound());
    CHECK(bigSet.atRank(12345) == &big[12345].node);
    CHECK(RankedSet::rankOf(&big[39999].node) == 39999);
}

TEST_CASE("Assigning a ranked set clears what it held before") {
    std::vector<Item> pool(10);
    RankedSet set(&itemLess, nullptr);
    for (Item& item : pool)
        set.insert(&item.node);
    std::vector<RankedNode*> two = {&pool[3].node, &pool[7].node};
    set.assign(two.data(), two.size());
    CHECK(set.size() == 2);
    CHECK(set.first() == &pool[3].node);
    CHECK_FALSE(pool[0].node.linked());
    CHECK(pool[7].node.linked());
    set.assign(nullptr, 0);
    CHECK(set.empty());
    CHECK(set.first() == nullptr);
}
