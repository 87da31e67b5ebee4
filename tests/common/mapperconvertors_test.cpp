// Mapper convertors: the objects that refer to an id, shown through another
// of their members; the multi mapper's table follows the enumeration.

#include "base/event.h"
#include "base/functionlistener.h"
#include "base/textconvertors.h"
#include "common/mapperconvertors.h"
#include "mutableenum.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// Maps 1 to 3 listing the devices they show (the keys), named m1 to m3.
RefPtr<MutableEnum> makeMaps() {
    RefPtr<MutableEnum> maps = new MutableEnum;
    maps->add(new TestItem(3, "m3", 0, vector<uint32_t>{10, 20}));
    maps->add(new TestItem(1, "m1", 0, vector<uint32_t>{10}));
    maps->add(new TestItem(2, "m2", 0, vector<uint32_t>{20, 30}));
    return maps;
}

}  // namespace

TEST_CASE("mappers show the objects that refer to an id") {
    RefPtr<MutableEnum> maps = makeMaps();
    for (bool multi : {false, true}) {
        CAPTURE(multi);
        RefPtr<Convertor> mapper =
            multi ? createMultiMapperConvertor(nullptr, maps.get(), keysOffset(), nameOffset(), createTextConvertor(),
                                               MapperArgs().keyIsList())
                  : createFastMapperConvertor(nullptr, maps.get(), keysOffset(), nameOffset(), createTextConvertor(),
                                              MapperArgs().keyIsList());
        uint32_t device = 10;
        CHECK(text(mapper->toString(&device)) == "m1, m3");
        device = 20;
        CHECK(text(mapper->toString(&device)) == "m2, m3");
        device = 40;
        CHECK(text(mapper->toString(&device)).empty());
        CHECK(mapper->isSet(&device));
        CHECK_FALSE(mapper->isValid("m1"));
        mapper->fromString(&device, "m1");
        CHECK(device == 0xFFFFFFFFu);
        CHECK_FALSE(mapper->isSet(&device));
        CHECK(text(mapper->describe()) == (multi ? "multi mapper" : "fast mapper"));
    }

    RefPtr<Convertor> lines = createFastMapperConvertor(nullptr, maps.get(), keysOffset(), nameOffset(),
                                                        createTextConvertor(), MapperArgs().multiline().keyIsList());
    uint32_t device = 20;
    CHECK(text(lines->toString(&device)) == "m2\r\nm3");

    // With a single key member.
    RefPtr<MutableEnum> services = new MutableEnum;
    services->add(new TestItem(1, "ping", 10));
    services->add(new TestItem(2, "dns", 11));
    services->add(new TestItem(3, "http", 10));
    RefPtr<Convertor> byKey = createMultiMapperConvertor(nullptr, services.get(), keyOffset(), nameOffset(),
                                                         createTextConvertor());
    device = 10;
    CHECK(text(byKey->toString(&device)) == "ping, http");
}

TEST_CASE("a multi mapper follows additions, changes, removals and resets, and fires") {
    RefPtr<MutableEnum> maps = makeMaps();
    RefPtr<Convertor> mapper = createMultiMapperConvertor(nullptr, maps.get(), keysOffset(), nameOffset(),
                                                          createTextConvertor(), MapperArgs().keyIsList());
    int fired = 0;
    RefPtr<EventListener> listener = new FunctionListener([&](IEvent*) { ++fired; });
    mapper->getDependee()->addListener(listener.get());
    uint32_t ten = 10, twenty = 20, thirty = 30;

    maps->remove(3);
    CHECK(text(mapper->toString(&ten)) == "m1");
    CHECK(text(mapper->toString(&twenty)) == "m2");
    CHECK(fired == 1);

    // A map that stops listing a device leaves that device's text.
    maps->change(2, [](TestItem& item) { item.keys = vector<uint32_t>{10}; });
    CHECK(text(mapper->toString(&ten)) == "m1, m2");
    CHECK(text(mapper->toString(&thirty)).empty());
    CHECK(text(mapper->toString(&twenty)).empty());
    CHECK(fired == 2);

    // A change that leaves the keys alone does not fire.
    maps->change(2, [](TestItem& item) { item.name = "m2b"; });
    CHECK(fired == 2);
    CHECK(text(mapper->toString(&ten)) == "m1, m2b");

    maps->add(new TestItem(4, "m4", 0, vector<uint32_t>{30, 30}));
    CHECK(text(mapper->toString(&thirty)) == "m4");
    CHECK(fired == 3);

    maps->resetWith([](map<uint32_t, RefPtr<TestItem>>& items) {
        items.clear();
        items[5] = new TestItem(5, "m5", 0, vector<uint32_t>{10});
    });
    CHECK(text(mapper->toString(&ten)) == "m5");
    CHECK(text(mapper->toString(&thirty)).empty());
    CHECK(fired == 4);
    mapper->getDependee()->removeListener(listener.get());
}

TEST_CASE("a multi mapper writes a separator for an object its enumeration no longer finds") {
    RefPtr<MutableEnum> maps = makeMaps();
    RefPtr<Convertor> mapper = createMultiMapperConvertor(nullptr, maps.get(), keysOffset(), nameOffset(),
                                                          createTextConvertor(), MapperArgs().keyIsList());
    // Gone without a notification.
    maps->items.erase(1);
    uint32_t ten = 10;
    CHECK(text(mapper->toString(&ten)) == "m3");
    maps->items.erase(3);
    CHECK(text(mapper->toString(&ten)).empty());
    maps->items[1] = new TestItem(1, "m1");
    maps->items[3] = new TestItem(3, "m3");
    maps->items.erase(3);
    CHECK(text(mapper->toString(&ten)) == "m1, ");
}

TEST_CASE("a multi mapper fires on every change of its source") {
    RefPtr<MutableEnum> maps = makeMaps();
    RefPtr<MutableEnum> names = new MutableEnum;
    RefPtr<Convertor> mapper = createMultiMapperConvertor(names.get(), maps.get(), keysOffset(), nameOffset(),
                                                          createTextConvertor(), MapperArgs().keyIsList());
    int fired = 0;
    RefPtr<EventListener> listener = new FunctionListener([&](IEvent*) { ++fired; });
    mapper->getDependee()->addListener(listener.get());
    names->add(new TestItem(1, "x"));
    names->change(1, [](TestItem& item) { item.name = "y"; });
    CHECK(fired == 2);
    mapper->getDependee()->removeListener(listener.get());
    mapper = nullptr;
    names->add(new TestItem(2, "z"));
    CHECK(fired == 2);
}

TEST_CASE("a fast mapper follows every change its enumeration announces") {
    RefPtr<MutableEnum> maps = makeMaps();
    RefPtr<Convertor> mapper = createFastMapperConvertor(maps.get(), maps.get(), keysOffset(), nameOffset(),
                                                         createTextConvertor(), MapperArgs().keyIsList());
    uint32_t ten = 10, thirty = 30;
    CHECK(text(mapper->toString(&ten)) == "m1, m3");
    maps->change(2, [](TestItem& item) { item.keys = vector<uint32_t>{10, 10}; });
    CHECK(text(mapper->toString(&ten)) == "m1, m2, m3");
    CHECK(text(mapper->toString(&thirty)).empty());
    maps->remove(1);
    CHECK(text(mapper->toString(&ten)) == "m2, m3");
    maps->add(new TestItem(4, "m4", 0, vector<uint32_t>{30}));
    CHECK(text(mapper->toString(&thirty)) == "m4");
    maps->resetWith([](map<uint32_t, RefPtr<TestItem>>& items) { items.erase(3); });
    CHECK(text(mapper->toString(&ten)) == "m2");
    // Gone without a notification: not shown, no separator.
    maps->items.erase(2);
    CHECK(text(mapper->toString(&ten)).empty());
    CHECK(mapper->getDependee() != nullptr);
}
