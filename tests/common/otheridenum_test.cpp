#include <doctest/doctest.h>

#include "common/amap.h"
#include "common/otheridenum.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stddef.h>

namespace {

// A source object that refers to another type's object by id and shows its
// name.
class Referrer : public BaseObject {
public:
    Referrer(uint32_t objectId, uint32_t typeId, const char* typeName, uint32_t other = 0)
        : BaseObject(objectId), typeId(typeId), typeName(typeName), other(other) {}
    uint32_t typeId;
    string typeName;
    uint32_t other;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
const uint32_t referrerIdOffset = offsetof(Referrer, typeId);
const uint32_t referrerNameOffset = offsetof(Referrer, typeName);
const uint32_t referrerOtherOffset = offsetof(Referrer, other);
#pragma GCC diagnostic pop

struct Heard {
    ListChange code;
    uint32_t id;
    string name;
};

struct ReferrerFixture {
    RefPtr<AMap> source = new AMap;
    vector<Heard> heard;
    RefPtr<OtherIdEnum> enumeration;
    RefPtr<Subscription> subscription;

    void open() {
        enumeration = OtherIdEnum::get(source->enumeration(), referrerIdOffset, referrerNameOffset);
        subscription = enumeration->subscribe([this](ListChange code, BaseObject* item) {
            heard.push_back(Heard{code, item ? item->id : BaseObject::noId, item ? item->name : string()});
        });
    }
    Referrer* add(uint32_t objectId, uint32_t typeId, const char* name) {
        Referrer* object = new Referrer(objectId, typeId, name);
        source->insertObj(object);
        source->notify(ListChange::added, object);
        return object;
    }
    void remove(uint32_t objectId) {
        BaseObject* object = source->find(objectId);
        source->notify(ListChange::removed, object);
        source->removeObj(object);
    }
    vector<uint32_t> ids() {
        vector<uint32_t> result;
        for (BaseObject* item = enumeration->next(nullptr); item; item = enumeration->next(item))
            result.push_back(item->id);
        return result;
    }
};

}  // namespace

TEST_CASE("OtherIdEnum: built from the source, one item per distinct id in id order") {
    ReferrerFixture fixture;
    fixture.add(1, 30, "switch");
    fixture.add(2, 10, "router");
    fixture.add(3, 30, "switch (second name ignored)");
    fixture.open();
    CHECK(fixture.ids() == vector<uint32_t>{10, 30});
    CHECK(fixture.enumeration->get(30)->name == string("switch"));
    CHECK(fixture.enumeration->useCount(30) == 2);
    CHECK(fixture.enumeration->get(20) == nullptr);
    CHECK(fixture.enumeration->getParentId(fixture.enumeration->get(10)) == BaseObject::noId);
    CHECK(fixture.enumeration->getIface(IEnum::interfaceNumber) == fixture.enumeration.get());
}

TEST_CASE("OtherIdEnum: a shared id is removed with its last user") {
    ReferrerFixture fixture;
    fixture.open();
    fixture.add(1, 7, "printer");
    fixture.add(2, 7, "printer");
    REQUIRE(fixture.heard.size() == 1);
    CHECK(fixture.heard[0].code == ListChange::added);
    CHECK(fixture.enumeration->useCount(7) == 2);

    fixture.remove(1);
    CHECK(fixture.heard.size() == 1);
    CHECK(fixture.enumeration->get(7) != nullptr);

    fixture.remove(2);
    REQUIRE(fixture.heard.size() == 2);
    CHECK(fixture.heard[1].code == ListChange::removed);
    CHECK(fixture.heard[1].id == 7);
    CHECK(fixture.enumeration->get(7) == nullptr);
}

TEST_CASE("OtherIdEnum: changes are passed on only when the name changes") {
    ReferrerFixture fixture;
    fixture.open();
    Referrer* object = fixture.add(1, 4, "old");
    fixture.heard.clear();

    object->other = 99;
    fixture.source->notify(ListChange::changed, object);
    CHECK(fixture.heard.empty());

    object->typeName = "new";
    fixture.source->notify(ListChange::changed, object);
    REQUIRE(fixture.heard.size() == 1);
    CHECK(fixture.heard[0].code == ListChange::changed);
    CHECK(fixture.heard[0].name == string("new"));
    CHECK(fixture.enumeration->useCount(4) == 1);

    // A change for an id not seen yet is an add.
    object->typeId = 5;
    fixture.source->notify(ListChange::changed, object);
    REQUIRE(fixture.heard.size() == 2);
    CHECK(fixture.heard[1].code == ListChange::added);
    CHECK(fixture.heard[1].id == 5);

    // A second user of an id with another name renames the item.
    fixture.add(2, 5, "renamed");
    REQUIRE(fixture.heard.size() == 3);
    CHECK(fixture.heard[2].code == ListChange::changed);
    CHECK(fixture.enumeration->useCount(5) == 2);
}

TEST_CASE("OtherIdEnum: a reset of the source gives one reset and the source's ids") {
    ReferrerFixture fixture;
    fixture.add(1, 3, "a");
    fixture.open();
    fixture.source->clear();
    fixture.source->insertObj(new Referrer(5, 8, "b"));
    fixture.source->insertObj(new Referrer(6, 9, "c"));
    fixture.source->insertObj(new Referrer(7, 8, "b"));
    fixture.source->notify(ListChange::reset, nullptr);
    REQUIRE(fixture.heard.size() == 1);
    CHECK(fixture.heard[0].code == ListChange::reset);
    CHECK(fixture.ids() == vector<uint32_t>{8, 9});
    CHECK(fixture.enumeration->useCount(8) == 2);
}

TEST_CASE("OtherIdEnum: notifications without an object and removals of unknown ids are ignored") {
    ReferrerFixture fixture;
    fixture.add(1, 3, "a");
    fixture.open();
    fixture.source->notify(ListChange::added, nullptr);
    fixture.source->notify(ListChange::changed, nullptr);
    fixture.source->notify(ListChange::removed, nullptr);
    fixture.source->notify(ListChange::moved, fixture.source->find(1));
    Referrer stranger(9, 77, "x");
    fixture.source->notify(ListChange::removed, &stranger);
    CHECK(fixture.heard.empty());
    CHECK(fixture.ids() == vector<uint32_t>{3});
}

TEST_CASE("OtherIdEnum: shared per source and offsets while held, rebuilt afterwards") {
    RefPtr<AMap> source = new AMap;
    source->insertObj(new Referrer(1, 3, "a"));
    RefPtr<OtherIdEnum> first = OtherIdEnum::get(source->enumeration(), referrerIdOffset, referrerNameOffset);
    RefPtr<OtherIdEnum> second = OtherIdEnum::get(source->enumeration(), referrerIdOffset, referrerNameOffset);
    CHECK(first == second);
    RefPtr<OtherIdEnum> otherOffsets = OtherIdEnum::get(source->enumeration(), referrerOtherOffset, referrerNameOffset);
    CHECK(otherOffsets != first);
    otherOffsets = nullptr;

    first = nullptr;
    second = nullptr;
    // Not subscribed any more: the source can change unheard.
    CHECK_FALSE(source->hasListeners());
    source->insertObj(new Referrer(2, 4, "b"));
    RefPtr<OtherIdEnum> again = OtherIdEnum::get(source->enumeration(), referrerIdOffset, referrerNameOffset);
    CHECK(again->size() == 2);
}
