// Object filters: each kind accepts what it says, the composites ask their
// second part only when needed, and with caches installed equal filters are
// one object while in use and gone at their last release.

#include "common/objectfilter.h"
#include "mutableenum.h"

#include <doctest/doctest.h>

namespace {

// Counts the objects it is asked about; accepts as told.
class CountingFilter : public ObjectFilter {
public:
    explicit CountingFilter(bool answer) : answer(answer) {}
    bool matches(BaseObject*) override {
        ++asked;
        return answer;
    }
    bool answer;
    int asked = 0;
};

struct InstalledCaches {
    FilterCaches caches;
    FilterCaches* previous = setFilterCaches(&caches);
    ~InstalledCaches() { setFilterCaches(previous); }
};

}  // namespace

TEST_CASE("each filter kind accepts the objects it describes") {
    RefPtr<MutableEnum> devices = new MutableEnum;
    devices->add(new TestItem(1, "router"));
    devices->add(new TestItem(2, "switch"));
    RefPtr<ObjectFilter> isRouter = textMatchesFilter(nameOffset(), "^rout");

    TestItem service(10, "ping", 1, vector<uint32_t>{2, 5});
    TestItem other(11, "dns", 7, vector<uint32_t>{});
    struct Case {
        const char* name;
        RefPtr<ObjectFilter> filter;
        bool service;
        bool other;
    };
    Case cases[] = {
        {"field equals", fieldEqualsFilter(keyOffset(), 1), true, false},
        {"list contains", listContainsFilter(keysOffset(), 5), true, false},
        {"list contains, absent", listContainsFilter(keysOffset(), 3), false, false},
        {"text matches", textMatchesFilter(nameOffset(), "^p.n"), true, false},
        {"invalid pattern matches nothing", textMatchesFilter(nameOffset(), "("), false, false},
        {"not", notFilter(fieldEqualsFilter(keyOffset(), 1).get()), false, true},
        {"and", andFilter(fieldEqualsFilter(keyOffset(), 1).get(), textMatchesFilter(nameOffset(), "dns").get()),
         false, false},
        {"or", orFilter(fieldEqualsFilter(keyOffset(), 1).get(), textMatchesFilter(nameOffset(), "dns").get()), true,
         true},
        // service refers to device 1 (router), other to 7 (no such device).
        {"reference matches", referenceMatchesFilter(keyOffset(), devices.get(), isRouter.get()), true, false},
        {"reference to any item", referenceMatchesFilter(keyOffset(), devices.get(), nullptr), true, false},
        // service lists 2 (switch) and 5 (none): no router among them.
        {"any reference matches", anyReferenceMatchesFilter(keysOffset(), devices.get(), isRouter.get()), false,
         false},
        {"any reference to a switch",
         anyReferenceMatchesFilter(keysOffset(), devices.get(), textMatchesFilter(nameOffset(), "switch").get()),
         true, false},
    };
    for (Case& item : cases) {
        CAPTURE(item.name);
        CHECK(item.filter->matches(&service) == item.service);
        CHECK(item.filter->matches(&other) == item.other);
    }
}

TEST_CASE("and and or ask the second filter only when the first does not decide") {
    TestItem item(1, "x");
    RefPtr<CountingFilter> yes = new CountingFilter(true);
    RefPtr<CountingFilter> no = new CountingFilter(false);
    RefPtr<CountingFilter> second = new CountingFilter(true);
    CHECK_FALSE(andFilter(no.get(), second.get())->matches(&item));
    CHECK(orFilter(yes.get(), second.get())->matches(&item));
    CHECK(second->asked == 0);
    CHECK(andFilter(yes.get(), second.get())->matches(&item));
    CHECK_FALSE(orFilter(no.get(), no.get())->matches(&item));
    CHECK(second->asked == 1);
}

TEST_CASE("equal filters are one object while in use, and new after their last release") {
    InstalledCaches installed;
    RefPtr<ObjectFilter> first = fieldEqualsFilter(keyOffset(), 5);
    RefPtr<ObjectFilter> second = fieldEqualsFilter(keyOffset(), 5);
    CHECK(first == second);
    CHECK(fieldEqualsFilter(keyOffset(), 6).get() != first.get());
    CHECK(fieldEqualsFilter(keysOffset(), 5).get() != first.get());
    // Another kind with the same words is another filter.
    CHECK(listContainsFilter(keyOffset(), 5).get() != first.get());
    CHECK(installed.caches.fieldEqualsFilters.entryCount() == 1);

    RefPtr<ObjectFilter> text = textMatchesFilter(nameOffset(), "a");
    CHECK(textMatchesFilter(nameOffset(), "a").get() == text.get());
    CHECK(textMatchesFilter(nameOffset(), "b").get() != text.get());

    RefPtr<ObjectFilter> negated = notFilter(first.get());
    CHECK(notFilter(second.get()).get() == negated.get());

    first = nullptr;
    second = nullptr;
    // Still held by the not filter.
    CHECK(installed.caches.fieldEqualsFilters.entryCount() == 1);
    negated = nullptr;
    CHECK(installed.caches.notFilters.entryCount() == 0);
    CHECK(installed.caches.fieldEqualsFilters.entryCount() == 0);

    RefPtr<ObjectFilter> again = fieldEqualsFilter(keyOffset(), 5);
    CHECK(installed.caches.fieldEqualsFilters.entryCount() == 1);
    TestItem item(1, "x", 5);
    CHECK(again->matches(&item));
}

TEST_CASE("a registry on its own keys by words, then text, and empties at the last release") {
    FilterRegistry registry;
    FilterKey a{vector<uintptr_t>{1, 2}, string("x")};
    FilterKey b{vector<uintptr_t>{1, 2}, string("y")};
    FilterKey c{vector<uintptr_t>{1}, string("z")};
    CHECK(a < b);
    CHECK_FALSE(b < a);
    CHECK(c < a);
    FilterKey high{vector<uintptr_t>{~uintptr_t(0)}, string()};
    CHECK(a < high);  // unsigned words

    RefPtr<ObjectFilter> held = new CountingFilter(true);
    registry.add(a, held.get());
    RefPtr<ObjectFilter> other = new CountingFilter(false);
    registry.add(b, other.get());
    CHECK(registry.find(a) == held.get());
    CHECK(registry.find(b) == other.get());
    CHECK(registry.find(c) == nullptr);
    held = nullptr;
    CHECK(registry.find(a) == nullptr);
    CHECK(registry.entryCount() == 1);
    // A registry that dies first lets its filters live on with their users.
    FilterRegistry* early = new FilterRegistry;
    RefPtr<ObjectFilter> survivor = new CountingFilter(true);
    early->add(a, survivor.get());
    delete early;
    TestItem item(1, "x");
    CHECK(survivor->matches(&item));
}
