// The related-object counter over small changing enumerations: names with
// counts, colours, the notifications of each change, the three matchers and
// their filters, and that a change of the counted objects costs a lookup per
// object rather than a walk of every value.

#include "client/framework/relatedcounter.h"
#include "common/filteredenum.h"
#include "common/mutableenum.h"

#include <doctest/doctest.h>

#include <utility>
#include <vector>

namespace {

// Values whose walks are counted.
class CountingEnum : public MutableEnum {
public:
    BaseObject* next(BaseObject* item) override {
        ++walkSteps;
        return MutableEnum::next(item);
    }
    size_t walkSteps = 0;
};

struct Recorder {
    std::vector<std::pair<unsigned, uint32_t>> calls;
    void onChange(ListChange code, BaseObject* item) {
        calls.emplace_back(unsigned(code), item ? item->getId() : BaseObject::noId);
    }
};

RefPtr<CountingEnum> makeValues() {
    RefPtr<CountingEnum> values = new CountingEnum;
    values->add(new TestItem(10, "Router"));
    values->add(new TestItem(20, "Switch"));
    values->add(new TestItem(30, "Printer"));
    return values;
}

}  // namespace

TEST_CASE("RelatedCounter: names carry the counts, unused values are grey") {
    RefPtr<CountingEnum> values = makeValues();
    RefPtr<MutableEnum> objects = new MutableEnum;
    for (uint32_t id = 1; id <= 3; ++id)
        objects->add(new TestItem(id, "r", 10));
    objects->add(new TestItem(4, "nothing", 99));
    RefPtr<RelatedCounter> counter = createRelatedCounter(objects.get(), keyOffset(), values.get(), false);
    CHECK(counter->getName(values->get(10)) == "Router -- 3");
    CHECK(counter->getTextColor(values->get(10)) == values->getTextColor(values->get(10)));
    CHECK(counter->getName(values->get(20)) == "Switch");
    CHECK(counter->getTextColor(values->get(20)) == Color::fromRgb(200, 200, 200));
    // The object without a known value is counted under -1, which no item shows.
    CHECK(counter->countOf(BaseObject::noId) == 1);
    // Every other operation is the value enumeration's.
    CHECK(counter->next(nullptr) == values->get(10));
    CHECK(counter->get(30) == values->get(30));
}

TEST_CASE("RelatedCounter: object changes notify the values whose counts moved") {
    RefPtr<CountingEnum> values = makeValues();
    RefPtr<MutableEnum> objects = new MutableEnum;
    objects->add(new TestItem(1, "a", 10));
    objects->add(new TestItem(2, "b", 10));
    RefPtr<RelatedCounter> counter = createRelatedCounter(objects.get(), keyOffset(), values.get(), false);
    Recorder recorder;
    RefPtr<Subscription> subscription = counter->subscribe(EnumCallback(&recorder, &Recorder::onChange));
    CHECK(counter->subscribe(EnumCallback()) == nullptr);

    struct Step {
        const char* what;
        void (*act)(MutableEnum&);
        std::vector<std::pair<unsigned, uint32_t>> calls;
        uint32_t router, sw;
    } steps[] = {
        {"value moves", [](MutableEnum& o) { o.change(1, [](TestItem& i) { i.key = 20; }); }, {{1, 10}, {1, 20}}, 1, 1},
        {"value kept", [](MutableEnum& o) { o.change(1, [](TestItem& i) { i.name = "renamed"; }); }, {}, 1, 1},
        {"added", [](MutableEnum& o) { o.add(new TestItem(3, "c", 20)); }, {{1, 20}}, 1, 2},
        {"removed", [](MutableEnum& o) { o.remove(2); }, {{1, 10}}, 0, 2},
        {"to no value", [](MutableEnum& o) { o.change(3, [](TestItem& i) { i.key = 77; }); }, {{1, 20}}, 0, 1},
        {"reset", [](MutableEnum& o) { o.resetWith([](map<uint32_t, RefPtr<TestItem>>& items) { items.clear(); }); },
         {{4, BaseObject::noId}}, 0, 0},
    };
    for (Step& step : steps) {
        CAPTURE(step.what);
        recorder.calls.clear();
        step.act(*objects);
        CHECK(recorder.calls == step.calls);
        CHECK(counter->countOf(10) == step.router);
        CHECK(counter->countOf(20) == step.sw);
    }
}

TEST_CASE("RelatedCounter: value changes are passed on only while there are objects") {
    RefPtr<CountingEnum> values = makeValues();
    RefPtr<RelatedCounter> counter = createRelatedCounter(nullptr, keyOffset(), values.get(), false);
    Recorder recorder;
    RefPtr<Subscription> subscription = counter->subscribe(EnumCallback(&recorder, &Recorder::onChange));
    values->add(new TestItem(40, "Camera"));
    CHECK(recorder.calls.empty());

    RefPtr<MutableEnum> objects = new MutableEnum;
    objects->add(new TestItem(1, "cam", 50));
    objects->add(new TestItem(2, "router", 10));
    counter->setObjects(objects.get());
    CHECK(recorder.calls == std::vector<std::pair<unsigned, uint32_t>>{{4, BaseObject::noId}});
    CHECK(counter->countOf(BaseObject::noId) == 1);

    SUBCASE("a new value takes the objects that carry it") {
        recorder.calls.clear();
        values->add(new TestItem(50, "Webcam"));
        CHECK(recorder.calls == std::vector<std::pair<unsigned, uint32_t>>{{0, 50}});
        CHECK(counter->getName(values->get(50)) == "Webcam -- 1");
        CHECK(counter->countOf(BaseObject::noId) == 0);
    }
    SUBCASE("a leaving value passes its objects on and keeps the other counts") {
        recorder.calls.clear();
        values->remove(10);
        CHECK(recorder.calls.back() == std::make_pair(2u, uint32_t(10)));
        CHECK(counter->countOf(10) == 0);
        CHECK(counter->countOf(BaseObject::noId) == 2);
    }
    SUBCASE("no objects any more empties the counts and resets") {
        recorder.calls.clear();
        counter->setObjects(nullptr);
        CHECK(recorder.calls == std::vector<std::pair<unsigned, uint32_t>>{{4, BaseObject::noId}});
        CHECK(counter->countOf(10) == 0);
        recorder.calls.clear();
        values->add(new TestItem(60, "Phone"));
        CHECK(recorder.calls.empty());
    }
}

TEST_CASE("RelatedCounter: the filters of the three matchers admit exactly the carriers") {
    RefPtr<CountingEnum> values = makeValues();
    RefPtr<MutableEnum> objects = new MutableEnum;
    objects->add(new TestItem(1, "a", 10, vector<uint32_t>{30, 20}));
    objects->add(new TestItem(2, "b", 20, vector<uint32_t>{10}));
    objects->add(new TestItem(3, "c", 20, vector<uint32_t>{}));

    RefPtr<RelatedCounter> plain = createRelatedCounter(objects.get(), keyOffset(), values.get(), false);
    plain->select(20);
    RefPtr<IEnum> admitted = filterEnum(objects.get(), plain->getFilter());
    CHECK(admitted->get(1) == nullptr);
    CHECK(admitted->get(2) != nullptr);
    CHECK(admitted->get(3) != nullptr);

    // A list member is counted under its first value in the value order.
    RefPtr<RelatedCounter> listed = createRelatedCounter(objects.get(), keysOffset(), values.get(), true);
    CHECK(listed->countOf(20) == 1);
    CHECK(listed->countOf(30) == 0);
    CHECK(listed->countOf(10) == 1);
    CHECK(listed->countOf(BaseObject::noId) == 1);
    listed->select(30);
    admitted = filterEnum(objects.get(), listed->getFilter());
    CHECK(admitted->get(1) != nullptr);
    CHECK(admitted->get(2) == nullptr);

    // Indirect: an object's key names a holder whose key is the value.
    RefPtr<MutableEnum> holders = new MutableEnum;
    holders->add(new TestItem(10, "holder of router", 10));
    holders->add(new TestItem(20, "holder of printer", 30));
    RefPtr<MutableEnum> pointing = new MutableEnum;
    pointing->add(new TestItem(1, "x", 10));
    pointing->add(new TestItem(2, "y", 20));
    pointing->add(new TestItem(3, "unknown holder", 99));
    RefPtr<RelatedCounter> indirect = createRelatedCounter(nullptr, keyOffset(), values.get(), false);
    indirect->addIndirection(keyOffset(), holders.get());
    indirect->setObjects(pointing.get());
    CHECK(indirect->countOf(10) == 1);
    CHECK(indirect->countOf(30) == 1);
    CHECK(indirect->countOf(BaseObject::noId) == 1);
    indirect->select(30);
    admitted = filterEnum(pointing.get(), indirect->getFilter());
    CHECK(admitted->get(2) != nullptr);
    CHECK(admitted->get(1) == nullptr);
    CHECK(admitted->get(3) == nullptr);
}

TEST_CASE("RelatedCounter: counting looks an object's value up instead of walking every value") {
    RefPtr<CountingEnum> values = new CountingEnum;
    for (uint32_t id = 1; id <= 200; ++id)
        values->add(new TestItem(id, "value"));
    RefPtr<MutableEnum> objects = new MutableEnum;
    for (uint32_t id = 1; id <= 2000; ++id)
        objects->add(new TestItem(id, "object", id % 250));
    RefPtr<RelatedCounter> counter = createRelatedCounter(nullptr, keyOffset(), values.get(), false);
    values->walkSteps = 0;
    counter->setObjects(objects.get());
    CHECK(values->walkSteps == 0);
    CHECK(counter->countOf(1) == 8);
    CHECK(counter->countOf(BaseObject::noId) == 400);
    objects->change(1, [](TestItem& item) { item.key = 2; });
    objects->add(new TestItem(5000, "new", 3));
    CHECK(values->walkSteps == 0);
    CHECK(counter->countOf(2) == 9);
    CHECK(counter->countOf(3) == 9);
}

TEST_CASE("RelatedCounter: the counters of one table count their objects in one walk, each as alone") {
    RefPtr<CountingEnum> values = makeValues();
    RefPtr<CountingEnum> objects = new CountingEnum;
    objects->add(new TestItem(1, "a", 10, vector<uint32_t>{30, 20}));
    objects->add(new TestItem(2, "b", 20, vector<uint32_t>{10}));
    objects->add(new TestItem(3, "c", 20, vector<uint32_t>{}));
    objects->add(new TestItem(4, "d", 99, vector<uint32_t>{99, 30}));
    RefPtr<RelatedCounter> plain = createRelatedCounter(nullptr, keyOffset(), values.get(), false);
    RefPtr<RelatedCounter> listed = createRelatedCounter(nullptr, keysOffset(), values.get(), true);
    Recorder plainCalls;
    Recorder listedCalls;
    RefPtr<Subscription> plainSubscription = plain->subscribe(EnumCallback(&plainCalls, &Recorder::onChange));
    RefPtr<Subscription> listedSubscription = listed->subscribe(EnumCallback(&listedCalls, &Recorder::onChange));
    vector<RefPtr<RelatedCounter>> both;
    both.push_back(plain);
    both.push_back(listed);
    objects->walkSteps = 0;
    RelatedCounter::setObjectsOfAll(both, objects.get());
    // Four objects and the null after the last.
    CHECK(objects->walkSteps == 5);
    const std::vector<std::pair<unsigned, uint32_t>> reset{{4, BaseObject::noId}};
    CHECK(plainCalls.calls == reset);
    CHECK(listedCalls.calls == reset);
    for (RelatedCounter* counter : {plain.get(), listed.get()}) {
        RefPtr<RelatedCounter> alone = createRelatedCounter(
            objects.get(), counter == plain.get() ? keyOffset() : keysOffset(), values.get(), counter == listed.get());
        for (uint32_t value : {10u, 20u, 30u, BaseObject::noId})
            CHECK(counter->countOf(value) == alone->countOf(value));
    }
    CHECK(listed->countOf(30) == 1);
    CHECK(listed->countOf(BaseObject::noId) == 1);
    // Both follow the objects' changes from then on.
    objects->change(3, [](TestItem& item) { item.key = 10; });
    CHECK(plain->countOf(10) == 2);
    RelatedCounter::setObjectsOfAll(both, nullptr);
    CHECK(plain->countOf(10) == 0);
    CHECK(listed->countOf(30) == 0);
    // A table without filters walks nothing.
    objects->walkSteps = 0;
    RelatedCounter::setObjectsOfAll(vector<RefPtr<RelatedCounter>>(), objects.get());
    CHECK(objects->walkSteps == 0);
}
