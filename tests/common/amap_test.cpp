#include "common/amap.h"
#include "common/typedmap.h"
#include "mirrorfixtures.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

struct Heard {
    ListChange code;
    BaseObject* object;
    bool findable;
};

std::vector<uint32_t> idsOf(const AMap& map) {
    std::vector<uint32_t> ids;
    for (BaseObject* object = map.next(nullptr); object; object = map.next(object))
        ids.push_back(object->id);
    return ids;
}

MirrorItem* item(uint32_t id, const char* name) {
    MirrorItem* object = new MirrorItem;
    object->id = id;
    object->name = name;
    return object;
}

}  // namespace

TEST_CASE("an unordered map walks its ids in unsigned order and finds by id and name") {
    AMap map;
    RefPtr<MirrorItem> high = item(0x80000000u, "high");
    map.insertObj(high);
    map.insertObj(item(2, "two"));
    map.insertObj(item(1, "one"));
    CHECK(idsOf(map) == std::vector<uint32_t>{1, 2, 0x80000000u});
    CHECK(map.find(2)->name == "two");
    CHECK(map.find(3) == nullptr);
    CHECK(map.findByName("high") == high.get());
    CHECK(map.findByName("high", 0x80000000u) == nullptr);
    CHECK(map.findByName("Two") == nullptr);
    CHECK(map.prev(nullptr) == nullptr);
    CHECK(map.enumeration()->get(1) == map.find(1));
    CHECK(map.enumeration()->next(map.find(2)) == high.get());

    CHECK(high->referenceCount() == 2);
    map.removeObj(high);
    CHECK(high->id == BaseObject::noId);
    CHECK(high->referenceCount() == 1);
    CHECK(idsOf(map) == std::vector<uint32_t>{1, 2});
}

TEST_CASE("an ordered map walks its order list both ways") {
    AMap map;
    map.setOrdered(true);
    std::vector<RefPtr<OrderedItem>> items;
    for (uint32_t id : {5u, 3u, 9u}) {
        OrderedItem* object = new OrderedItem;
        object->id = id;
        items.push_back(object);
        map.insertObj(object);
        map.linkLast(object);
    }
    CHECK(idsOf(map) == std::vector<uint32_t>{5, 3, 9});
    map.linkBefore(map.find(9), 5);
    CHECK(idsOf(map) == std::vector<uint32_t>{9, 5, 3});
    CHECK(map.prev(nullptr)->id == 3);
    CHECK(map.prev(map.find(9)) == nullptr);
    CHECK(map.prev(map.find(3))->id == 5);
    // An unknown successor, or the object itself, puts it last.
    map.linkBefore(map.find(9), 77);
    CHECK(idsOf(map) == std::vector<uint32_t>{5, 3, 9});
    map.unlinkOrder(map.find(3));
    map.removeObj(map.find(3));
    CHECK(idsOf(map) == std::vector<uint32_t>{5, 9});
}

TEST_CASE("listeners hear the codes the caller notifies, until their connection goes") {
    AMap map;
    std::vector<Heard> heard;
    RefPtr<Subscription> connection = map.enumeration()->subscribe([&](ListChange code, BaseObject* object) {
        heard.push_back({code, object, object && map.find(object->id) == object});
    });
    CHECK(map.enumeration()->subscribe(EnumCallback()) == nullptr);
    RefPtr<MirrorItem> one = item(1, "one");
    map.insertObj(one);
    map.notify(ListChange::added, one);
    map.notify(ListChange::removed, one);
    map.removeObj(one);
    map.notify(ListChange::reset, nullptr);
    REQUIRE(heard.size() == 3);
    CHECK(heard[0].code == ListChange::added);
    CHECK(heard[1].code == ListChange::removed);
    CHECK(heard[1].findable);
    CHECK(heard[2].object == nullptr);
    connection = nullptr;
    map.notify(ListChange::reset, nullptr);
    CHECK(heard.size() == 3);
}

TEST_CASE("a map that goes away leaves its objects with id -1 and its view answering nothing") {
    RefPtr<MirrorItem> kept = item(4, "kept");
    RefPtr<IEnum> view;
    {
        AMap map;
        map.insertObj(kept);
        map.insertObj(item(8, "other"));
        view = map.enumeration();
    }
    CHECK(kept->id == BaseObject::noId);
    CHECK(kept->referenceCount() == 1);
    CHECK(view->get(4) == nullptr);
    CHECK(view->next(nullptr) == nullptr);
}

TEST_CASE("a typed map numbers its objects after the largest id it holds") {
    TypedMap<MirrorItem> map;
    CHECK(map.type == "Mirror Test Item");
    std::vector<unsigned> codes;
    RefPtr<Subscription> connection =
        map.enumeration()->subscribe([&](ListChange code, BaseObject*) { codes.push_back(unsigned(code)); });
    RefPtr<MirrorItem> a = new MirrorItem, b = new MirrorItem, c = new MirrorItem;
    map.add(a);
    map.add(b);
    map.add(c);
    CHECK(idsOf(map) == std::vector<uint32_t>{1, 2, 3});
    map.remove(c);
    RefPtr<MirrorItem> d = new MirrorItem;
    map.add(d);
    CHECK(d->id == 3);
    map.removeById(1);
    map.removeById(2);
    map.removeById(42);
    RefPtr<MirrorItem> seven = item(7, "seven");
    map.add(seven);
    map.remove(d);
    RefPtr<MirrorItem> next = new MirrorItem;
    map.add(next);
    CHECK(next->id == 8);
    codes.clear();
    map.reset();
    CHECK(codes == std::vector<unsigned>{4});
    CHECK(map.empty());
}

TEST_CASE("a map is an Object List: its type name, descriptor and fields") {
    registerBaseObjectType();
    registerType<ObjectList>();
    TypedMap<MirrorItem> map;
    ObjectList* list = &map;
    CHECK(std::string(list->getTypeName()) == "AMap");
    CHECK(list->getObjectInterface() == ObjectList::descriptor());
    CHECK(list->getObjectInterface() != nullptr);
    CHECK(list->id == BaseObject::noId);
    CHECK(list->type == "Mirror Test Item");
    CHECK_FALSE(list->ordered);
    // Loading the fields cannot make a map of plain objects read them as
    // ordered ones.
    map.add(item(1, "one"));
    map.add(item(2, "two"));
    Message fields;
    fields.setBool("ordered", true);
    list->load(fields, 1);
    CHECK(list->ordered);
    CHECK_FALSE(map.isOrdered());
    CHECK(idsOf(map) == std::vector<uint32_t>{1, 2});
    AMap ordered;
    ordered.setOrdered(true);
    CHECK(ordered.ordered);
    CHECK(ordered.isOrdered());
}

TEST_CASE("an OrderObject keeps its place when assigned and leaves the order list when it goes") {
    AMap map;
    map.setOrdered(true);
    RefPtr<OrderedItem> kept = new OrderedItem;
    kept->id = 1;
    map.insertObj(kept);
    map.linkLast(kept);
    OrderedItem* doomed = new OrderedItem;
    doomed->id = 2;
    map.insertObj(doomed);
    map.linkLast(doomed);
    RefPtr<OrderedItem> last = new OrderedItem;
    last->id = 3;
    map.insertObj(last);
    map.linkLast(last);

    // A copy is in no list; assigning a copy keeps the target's place.
    OrderedItem copy = *kept;
    CHECK_FALSE(copy.orderLink.linked());
    copy.nextID = 3;
    copy.rank = 9;
    *kept = copy;
    CHECK(kept->rank == 9);
    CHECK(idsOf(map) == std::vector<uint32_t>{1, 2, 3});

    // The map's reference is the only one: removing it destroys the object,
    // which unlinks itself.
    map.removeObj(doomed);
    CHECK(idsOf(map) == std::vector<uint32_t>{1, 3});
    CHECK(map.prev(last) == kept.get());
}
