// Maps and sets over the key kinds that own something: texts and counted
// pointers. Copies must be deep, and every node must give back what it holds.

#include "core/map.h"
#include "core/set.h"

#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

struct AliveCounted : RefCounted {
    explicit AliveCounted(int* alive) : alive(alive) { ++*alive; }
    ~AliveCounted() override { --*alive; }
    int* alive;
};

std::vector<string> keysOf(const map<string, string>& m) {
    std::vector<string> keys;
    for (const auto& node : m)
        keys.push_back(node.key);
    return keys;
}

}  // namespace

TEST_CASE("text keys order by signed bytes: the empty text, then non-ASCII, then ASCII") {
    map<string, string> m;
    const char* keys[] = {"zebra", "\xC3\xA4pfel", "apple", "", "app", "\xE2\x82\xAC"};
    for (const char* key : keys)
        m[key] = key;
    std::vector<string> expected = {"", "\xC3\xA4pfel", "\xE2\x82\xAC", "app", "apple", "zebra"};
    CHECK(keysOf(m) == expected);
    CHECK(m.find("app") != m.end());
    CHECK(m.find("ap") == m.end());
    CHECK(m.lowerBound("ap")->key == "app");
}

TEST_CASE("a copied map of texts is deep and equal until one side changes") {
    map<string, string> original;
    for (int index = 0; index < 40; ++index) {
        string key("key");
        key.push_back(char('A' + index));
        original[key] = key + "-value";
    }
    map<string, string> copy(original);
    CHECK(copy == original);
    copy["keyB"] += "!";
    CHECK(copy != original);
    CHECK(original["keyB"] == "keyB-value");
    copy = original;
    CHECK(copy == original);
    CHECK(original.erase("keyC"));
    CHECK_FALSE(original.erase("keyC"));
    CHECK(copy != original);
    CHECK(copy.size() == original.size() + 1);
    // Same count, different value, and same count, different key.
    map<string, string> a, b;
    a["x"] = "1";
    b["x"] = "2";
    CHECK(a != b);
    b.clear();
    b["y"] = "1";
    CHECK(a != b);
}

TEST_CASE("sets and maps of counted pointers hold one reference per node") {
    int alive = 0;
    {
        RefPtr<AliveCounted> first = new AliveCounted(&alive);
        RefPtr<AliveCounted> second = new AliveCounted(&alive);
        set<RefPtr<AliveCounted>> s;
        CHECK(s.insert(first).inserted);
        CHECK(first->referenceCount() == 2);
        CHECK_FALSE(s.insert(first).inserted);
        CHECK(first->referenceCount() == 2);
        s.insert(second);
        {
            set<RefPtr<AliveCounted>> copy(s);
            CHECK(first->referenceCount() == 3);
        }
        CHECK(first->referenceCount() == 2);
        CHECK(s.erase(first));
        CHECK(first->referenceCount() == 1);

        // A node can hold the last reference; erasing it deletes the object.
        s.insert(new AliveCounted(&alive));
        CHECK(alive == 3);
        map<RefPtr<AliveCounted>, string> named;
        named[first] = "first";
        named[second] = "second";
        CHECK(second->referenceCount() == 3);
        named.clear();
        CHECK(second->referenceCount() == 2);
        named[second] = "again";
    }
    CHECK(alive == 0);
}

TEST_CASE("a map from numbers to counted pointers releases on erase and overwrite") {
    int alive = 0;
    map<unsigned, RefPtr<AliveCounted>> m;
    m[1] = new AliveCounted(&alive);
    m[2] = new AliveCounted(&alive);
    CHECK(alive == 2);
    m[1] = new AliveCounted(&alive);
    CHECK(alive == 2);
    m.erase(2);
    CHECK(alive == 1);
    map<unsigned, RefPtr<AliveCounted>> other;
    other.swap(m);
    CHECK(m.empty());
    CHECK(other[1]->referenceCount() == 1);
    other.clear();
    CHECK(alive == 0);
}

TEST_CASE("a moved map takes the nodes over and leaves an empty, usable source") {
    map<string, string> source;
    source["a"] = "1";
    source["b"] = "2";
    map<string, string> moved(static_cast<map<string, string>&&>(source));
    CHECK(moved.size() == 2);
    CHECK(source.empty());
    CHECK(source.begin() == source.end());
    source["c"] = "3";
    map<string, string> target;
    target["old"] = "x";
    target = static_cast<map<string, string>&&>(moved);
    CHECK(keysOf(target) == std::vector<string>{"a", "b"});
    CHECK(moved.empty());
    set<string> names;
    names.insert("n");
    set<string> other(static_cast<set<string>&&>(names));
    CHECK(names.empty());
    CHECK(other.contains("n"));
}
