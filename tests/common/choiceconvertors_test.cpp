// Choice convertors: names of items for ids and numbers, bit sets, and the
// redraw event when the enumeration changes.

#include "common/choiceconvertors.h"
#include "base/enum.h"
#include "base/event.h"
#include "base/functionlistener.h"
#include "mutableenum.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>

namespace {

const MapEntry interfaces[] = {{1, "eth0"}, {2, "eth1"}, {6, "ethernet-csmacd"}, {0, nullptr}};
const MapEntry bits[] = {{0, "a"}, {3, "d"}, {4, ""}, {0, nullptr}};

}  // namespace

TEST_CASE("a selection shows item names and reads names and ids") {
    RefPtr<Convertor> selection = createSelectionConvertor(getEnum(interfaces));
    uint32_t value = 2;
    CHECK(text(selection->toString(&value)) == "eth1");
    CHECK(selection->isSet(&value));

    struct Case {
        const char* text;
        bool valid;
        uint32_t stored;
    };
    const Case cases[] = {
        {"eth1", true, 2}, {"2", true, 2}, {"7", false, 7}, {"foo", false, 0xFFFFFFFFu},
        {"", false, 0xFFFFFFFFu}, {"eth", false, 0xFFFFFFFFu},
    };
    for (const Case& item : cases) {
        CAPTURE(item.text);
        CHECK(selection->isValid(item.text) == item.valid);
        uint32_t stored = 99;
        selection->fromString(&stored, item.text);
        CHECK(stored == item.stored);
    }
    value = 7;
    CHECK(text(selection->toString(&value)).empty());
    CHECK_FALSE(selection->isSet(&value));
    selection->reset(&value);
    CHECK(value == 0);
    CHECK(selection->getIface(IEnum::interfaceNumber) == getEnum(interfaces));
    CHECK(text(selection->describe()) == "selection");
}

TEST_CASE("selections order by name or by id") {
    const MapEntry table[] = {{1, "zeta"}, {2, "alpha"}, {0, nullptr}};
    RefPtr<IEnum> items = new ArrayEnum(table);
    RefPtr<Convertor> byName = createSelectionConvertor(items.get());
    RefPtr<Convertor> byId = createSelectionByIdConvertor(items.get());
    uint32_t one = 1, two = 2;
    CHECK(byName->less(&two, &one));
    CHECK_FALSE(byName->less(&one, &two));
    CHECK(byId->less(&one, &two));
    CHECK(byId->getIface(IEnum::interfaceNumber) == items.get());
}

TEST_CASE("an enumeration number shows names where items exist and numbers in the base elsewhere") {
    RefPtr<Convertor> number = createEnumNumberConvertor(getEnum(interfaces), 10, 0, 300);
    uint32_t value = 6;
    CHECK(text(number->toString(&value)) == "ethernet-csmacd");
    value = 7;
    CHECK(text(number->toString(&value)) == "7");
    CHECK(number->isValid("300"));
    CHECK_FALSE(number->isValid("301"));
    CHECK_FALSE(number->isValid("-1"));
    CHECK_FALSE(number->isValid("12abc"));
    number->fromString(&value, "eth1");
    CHECK(value == 2);

    // In hexadecimal, 16 is written "10" and must not come back as item 10
    // or as decimal ten.
    const MapEntry ten[] = {{10, "ten"}, {0, nullptr}};
    RefPtr<IEnum> tenEnum = new ArrayEnum(ten);
    RefPtr<Convertor> hex = createEnumNumberConvertor(tenEnum.get(), 16, 0, 0xFFFFFFFFu);
    value = 16;
    CHECK(text(hex->toString(&value)) == "10");
    uint32_t back = 0;
    hex->fromString(&back, "10");
    CHECK(back == 16);

    // Binary writes 0 as "0", which reads back.
    RefPtr<Convertor> binary = createEnumNumberConvertor(tenEnum.get(), 2, 0, 0xFFFFFFFFu);
    value = 0;
    CHECK(text(binary->toString(&value)) == "0");
    back = 5;
    binary->fromString(&back, "0");
    CHECK(back == 0);
}

TEST_CASE("a number-name shows the number with the name and reads that form back") {
    RefPtr<Convertor> numberName = createNumberNameConvertor(getEnum(interfaces));
    uint32_t value = 6;
    CHECK(text(numberName->toString(&value)) == "6 (ethernet-csmacd)");
    uint32_t back = 0;
    CHECK(numberName->isValid("6 (ethernet-csmacd)"));
    numberName->fromString(&back, "6 (ethernet-csmacd)");
    CHECK(back == 6);
    value = 9;
    CHECK(text(numberName->toString(&value)) == "9");
    CHECK(numberName->isValid("eth0"));
    CHECK_FALSE(numberName->isValid("x (eth0)"));
}

TEST_CASE("a set shows the names of its bits in the enumeration's order") {
    RefPtr<Convertor> set = createSetConvertor(getEnum(bits));
    struct Case {
        uint32_t mask;
        const char* shown;
    };
    const Case cases[] = {{9, "a d"}, {2, ""}, {0x19, "a d (unknown)"}, {0, ""}, {0xFFFFFFFFu, "a d (unknown)"}};
    for (const Case& item : cases) {
        CAPTURE(item.mask);
        CHECK(text(set->toString(&item.mask)) == item.shown);
    }
    CHECK_FALSE(set->isValid("a d"));
    uint32_t mask = 9;
    set->fromString(&mask, "a");
    CHECK(mask == 9);
    CHECK(set->isSet(&mask));
    CHECK(set->getIface(IEnum::interfaceNumber) == nullptr);
}

TEST_CASE("a choice fires its event when the enumeration changes") {
    RefPtr<MutableEnum> items = new MutableEnum;
    items->add(new TestItem(1, "one"));
    RefPtr<Convertor> selection = createSelectionConvertor(items.get());
    int fired = 0;
    RefPtr<EventListener> listener = new FunctionListener([&](IEvent*) { ++fired; });
    selection->getDependee()->addListener(listener.get());
    items->change(1, [](TestItem& item) { item.name = "uno"; });
    uint32_t value = 1;
    CHECK(text(selection->toString(&value)) == "uno");
    items->add(new TestItem(2, "two"));
    CHECK(fired == 2);
    selection->getDependee()->removeListener(listener.get());
    // The enumeration may outlive the convertor: no call after it is gone.
    selection = nullptr;
    items->add(new TestItem(3, "three"));
    CHECK(fired == 2);
}
