// The filtered view of an enumeration: its items, and the changes it passes
// on as its source changes.

#include "common/filteredenum.h"
#include "common/objectfilter.h"
#include "mutableenum.h"

#include <doctest/doctest.h>

#include <utility>
#include <vector>

namespace {

struct Recorder {
    std::vector<std::pair<unsigned, uint32_t>> calls;
    void record(ListChange code, BaseObject* object) {
        calls.push_back(std::make_pair(unsigned(code), object ? object->getId() : 0xFFFFFFFFu));
    }
};

std::vector<uint32_t> idsOf(IEnum* enumeration) {
    std::vector<uint32_t> ids;
    for (BaseObject* item = enumeration->next(nullptr); item; item = enumeration->next(item))
        ids.push_back(item->getId());
    return ids;
}

typedef std::vector<std::pair<unsigned, uint32_t>> Calls;

struct Fixture {
    RefPtr<MutableEnum> source = new MutableEnum;
    RefPtr<IEnum> view;
    Recorder recorder;
    RefPtr<Subscription> subscription;

    Fixture() {
        source->add(new TestItem(1, "a", 7));
        source->add(new TestItem(2, "b", 8));
        source->add(new TestItem(3, "c", 7));
        view = filterEnum(source.get(), fieldEqualsFilter(keyOffset(), 7).get());
        subscription = view->subscribe(EnumCallback(&recorder, &Recorder::record));
    }
};

}  // namespace

TEST_CASE("a view shows the matching items in the source's order") {
    Fixture f;
    CHECK(idsOf(f.view.get()) == std::vector<uint32_t>{1, 3});
    CHECK(f.view->get(1) == f.source->get(1));
    CHECK(f.view->get(2) == nullptr);
    CHECK(f.view->nameOf(3) == "c");
    CHECK(f.view->subscribe(EnumCallback()) == nullptr);
}

TEST_CASE("changes enter and leave the view") {
    Fixture f;
    // Starts to match: added.
    f.source->change(2, [](TestItem& item) { item.key = 7; });
    // Changes and still matches: changed.
    f.source->change(1, [](TestItem& item) { item.name = "a2"; });
    // Stops matching: removed, and no longer found.
    f.source->change(3, [](TestItem& item) { item.key = 9; });
    CHECK(f.view->get(3) == nullptr);
    // Unrelated changes and removals: nothing.
    f.source->change(3, [](TestItem& item) { item.name = "c2"; });
    f.source->remove(3);
    f.source->add(new TestItem(4, "d", 1));
    // A new matching item, then its removal.
    f.source->add(new TestItem(5, "e", 7));
    f.source->remove(5);
    CHECK(f.view->get(5) == nullptr);
    CHECK(f.recorder.calls == Calls{{0, 2}, {1, 1}, {2, 3}, {0, 5}, {2, 5}});
    CHECK(idsOf(f.view.get()) == std::vector<uint32_t>{1, 2});
}

TEST_CASE("a reset of the source collects the view again and passes one reset on") {
    Fixture f;
    f.source->resetWith([](map<uint32_t, RefPtr<TestItem>>& items) {
        items.erase(1);
        items[2]->key = 7;
        items[6] = new TestItem(6, "f", 7);
    });
    CHECK(f.recorder.calls == Calls{{4, 0xFFFFFFFFu}});
    CHECK(f.view->get(1) == nullptr);
    CHECK(f.view->get(2) != nullptr);
    CHECK(f.view->get(6) != nullptr);
    CHECK(static_cast<FilteredEnum*>(f.view.get())->matchedCount() == 3);
    // Codes other than reset without an object are ignored.
}

TEST_CASE("a new filter lets items in and out one by one, in the source's order, and keeps the rest") {
    Fixture f;
    f.source->add(new TestItem(4, "d", 8));
    f.source->add(new TestItem(5, "e", 7));
    f.recorder.calls.clear();
    FilteredEnum* view = static_cast<FilteredEnum*>(f.view.get());
    view->setFilter(fieldEqualsFilter(keyOffset(), 8).get());
    CHECK(f.recorder.calls == Calls{{2, 1}, {2, 3}, {2, 5}, {0, 2}, {0, 4}});
    CHECK(idsOf(view) == std::vector<uint32_t>{2, 4});
    CHECK(view->get(1) == nullptr);
    CHECK(view->get(4) != nullptr);

    // No filter: everything, and the source's changes pass as they come.
    f.recorder.calls.clear();
    view->setFilter(nullptr);
    CHECK(f.recorder.calls == Calls{{0, 1}, {0, 3}, {0, 5}});
    CHECK(idsOf(view) == std::vector<uint32_t>{1, 2, 3, 4, 5});
    CHECK(view->matchedCount() == 5);
    f.recorder.calls.clear();
    f.source->change(3, [](TestItem& item) { item.key = 1; });
    f.source->remove(4);
    CHECK(f.recorder.calls == Calls{{1, 3}, {2, 4}});
    CHECK(view->get(4) == nullptr);

    // The same filter again: nothing moves.
    view->setFilter(fieldEqualsFilter(keyOffset(), 7).get());
    f.recorder.calls.clear();
    view->setFilter(fieldEqualsFilter(keyOffset(), 7).get());
    CHECK(f.recorder.calls.empty());
    CHECK(idsOf(view) == std::vector<uint32_t>{1, 5});
}

TEST_CASE("a null filter gives the very source, and a view may be dropped from its own callback") {
    RefPtr<MutableEnum> source = new MutableEnum;
    CHECK(filterEnum(source.get(), nullptr).get() == source.get());

    source->add(new TestItem(1, "a", 7));
    RefPtr<IEnum> view = filterEnum(source.get(), fieldEqualsFilter(keyOffset(), 7).get());
    int calls = 0;
    RefPtr<Subscription> subscription = view->subscribe([&](ListChange, BaseObject*) {
        ++calls;
        view = nullptr;
    });
    source->add(new TestItem(2, "b", 7));
    CHECK(calls == 1);
    CHECK(view == nullptr);
    subscription = nullptr;
    source->add(new TestItem(3, "c", 7));
    CHECK(calls == 1);
}
