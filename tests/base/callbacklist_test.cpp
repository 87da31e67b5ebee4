// CallbackList: connections are called in order, may connect and disconnect
// (themselves included) during a walk, and list and connections may die in
// either order.

#include "base/callbacklist.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// Not defined anywhere: the list only passes the pointer along.
BaseObject* const someObject = reinterpret_cast<BaseObject*>(uintptr_t(0x1000));

struct Log {
    std::vector<std::string> calls;
    void add(const std::string& name, ListChange code) { calls.push_back(name + ":" + std::to_string(unsigned(code))); }
};

}  // namespace

TEST_CASE("connections are called in connection order with the code and the object") {
    RefPtr<CallbackList> list;
    CallbackList::create(list);
    REQUIRE(list);
    CHECK(list->referenceCount() == 1);
    Log log;
    BaseObject* seen = nullptr;
    RefPtr<CallbackConnection> first = list->connect([&](ListChange code, BaseObject* object) {
        log.add("first", code);
        seen = object;
    });
    RefPtr<CallbackConnection> second = list->connect([&](ListChange code, BaseObject*) { log.add("second", code); });
    CHECK(first->referenceCount() == 1);  // the list does not hold its connections
    list->emit(ListChange::removed, someObject);
    list->emit(ListChange::reset, nullptr);
    CHECK(log.calls == std::vector<std::string>{"first:2", "second:2", "first:4", "second:4"});
    CHECK(seen == nullptr);
}

TEST_CASE("an empty callback connects nothing; a list with no connections emits nothing") {
    RefPtr<CallbackList> list;
    CallbackList::create(list);
    CHECK(list->connect(EnumCallback()) == nullptr);
    CHECK(list->empty());
    list->emit(ListChange::added, someObject);
    CHECK(list->referenceCount() == 1);
}

TEST_CASE("releasing a connection disconnects it") {
    RefPtr<CallbackList> list;
    CallbackList::create(list);
    int calls = 0;
    RefPtr<CallbackConnection> connection = list->connect([&](ListChange, BaseObject*) { ++calls; });
    list->emit(ListChange::changed, nullptr);
    connection = nullptr;
    CHECK(list->empty());
    list->emit(ListChange::changed, nullptr);
    CHECK(calls == 1);
}

TEST_CASE("a connection released during its own call finishes it, leaves, and the walk goes on") {
    RefPtr<CallbackList> list;
    CallbackList::create(list);
    Log log;
    RefPtr<CallbackConnection> first, second, third;
    first = list->connect([&](ListChange code, BaseObject*) { log.add("first", code); });
    second = list->connect([&](ListChange code, BaseObject*) {
        second = nullptr;  // the last outside reference
        // Still running on a live connection: its captures are intact.
        log.add("second", code);
    });
    third = list->connect([&](ListChange code, BaseObject*) { log.add("third", code); });
    list->emit(ListChange::added, nullptr);
    CHECK(list->size() == 2);
    list->emit(ListChange::changed, nullptr);
    CHECK(log.calls == std::vector<std::string>{"first:0", "second:0", "third:0", "first:1", "third:1"});
}

TEST_CASE("a connection released before the walk reaches it is not called") {
    RefPtr<CallbackList> list;
    CallbackList::create(list);
    Log log;
    RefPtr<CallbackConnection> first, second, third;
    first = list->connect([&](ListChange code, BaseObject*) {
        log.add("first", code);
        second = nullptr;
    });
    second = list->connect([&](ListChange code, BaseObject*) { log.add("second", code); });
    third = list->connect([&](ListChange code, BaseObject*) { log.add("third", code); });
    list->emit(ListChange::moved, nullptr);
    CHECK(log.calls == std::vector<std::string>{"first:3", "third:3"});
}

TEST_CASE("a connection made during a walk is called in the same walk, after the others") {
    RefPtr<CallbackList> list;
    CallbackList::create(list);
    Log log;
    RefPtr<CallbackConnection> first, second, late;
    first = list->connect([&](ListChange code, BaseObject*) {
        log.add("first", code);
        if (!late)
            late = list->connect([&](ListChange code, BaseObject*) { log.add("late", code); });
    });
    second = list->connect([&](ListChange code, BaseObject*) { log.add("second", code); });
    list->emit(ListChange::added, nullptr);
    CHECK(log.calls == std::vector<std::string>{"first:0", "second:0", "late:0"});
}

TEST_CASE("a callback that drops the last reference to the list: the walk ends safely") {
    RefPtr<CallbackList> list;
    CallbackList::create(list);
    Log log;
    RefPtr<CallbackConnection> first, second;
    first = list->connect([&](ListChange code, BaseObject*) {
        log.add("first", code);
        list = nullptr;
    });
    second = list->connect([&](ListChange code, BaseObject*) { log.add("second", code); });
    CallbackList* raw = list.get();
    raw->emit(ListChange::added, nullptr);
    CHECK_FALSE(list);
    CHECK(log.calls == std::vector<std::string>{"first:0", "second:0"});
    // The list is gone; its connections were detached and die on their own.
    CHECK_FALSE(first->connected());
    CHECK_FALSE(second->connected());
}

TEST_CASE("nested emits call every connection in each") {
    RefPtr<CallbackList> list;
    CallbackList::create(list);
    Log log;
    RefPtr<CallbackConnection> first, second;
    first = list->connect([&](ListChange code, BaseObject*) {
        log.add("first", code);
        if (code == ListChange::added)
            list->emit(ListChange::changed, nullptr);
    });
    second = list->connect([&](ListChange code, BaseObject*) {
        log.add("second", code);
        if (code == ListChange::changed)
            first = nullptr;  // released inside the nested walk, while the outer one stands on it
    });
    list->emit(ListChange::added, nullptr);
    CHECK(log.calls == std::vector<std::string>{"first:0", "first:1", "second:1", "second:0"});
    CHECK(list->size() == 1);
}

TEST_CASE("list and connections die in either order") {
    int calls = 0;
    RefPtr<CallbackConnection> kept;
    {
        RefPtr<CallbackList> list;
        CallbackList::create(list);
        kept = list->connect([&](ListChange, BaseObject*) { ++calls; });
        RefPtr<CallbackConnection> gone = list->connect([&](ListChange, BaseObject*) { ++calls; });
        CHECK(list->size() == 2);
    }
    CHECK_FALSE(kept->connected());
    kept = nullptr;  // unlinking a detached connection changes nothing
    CHECK(calls == 0);
}

TEST_CASE("create gives a fresh list to a holder that held one before") {
    RefPtr<CallbackList> list;
    CallbackList::create(list);
    RefPtr<CallbackList> other = list;
    CallbackList::create(list);
    CHECK(list.get() != other.get());
    CHECK(other->referenceCount() == 1);  // the old one was released, not leaked
}
