// Composite convertors: values spread over members of one object.

#include "base/numberconvertors.h"
#include "base/textconvertors.h"
#include "common/compositeconvertors.h"
#include "core/refptr.h"
#include "core/vector.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <stddef.h>

#include <string>

namespace {

struct Texts {
    string first;
    string second;
    string third;
};

struct NumberOrText {
    uint32_t number = 0;
    string text;
};

template <class C, class M>
size_t offsetIn(M C::*member) {
    static C probe;
    return size_t(reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe));
}

}  // namespace

TEST_CASE("a double field cuts at the first separator") {
    RefPtr<Convertor> field = createDoubleFieldConvertor(offsetIn(&Texts::first), createTextConvertor(),
                                                         offsetIn(&Texts::second), createTextConvertor(), " - ");
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    };
    const Case cases[] = {{"x - y", "x", "y"}, {"x", "x", ""}, {"x - y - z", "x", "y - z"}, {"", "", ""}};
    for (const Case& item : cases) {
        CAPTURE(item.text);
        Texts value{"old", "old", ""};
        CHECK(field->isValid(item.text));
        field->fromString(&value, item.text);
        CHECK(text(value.first) == item.first);
        CHECK(text(value.second) == item.second);
    }
    Texts value{"a", "", ""};
    CHECK(text(field->toString(&value)) == "a - ");
    CHECK(text(field->describe()) == "double field");

    // A member that rejects its part makes the whole text invalid.
    RefPtr<Convertor> numbers = createDoubleFieldConvertor(offsetIn(&NumberOrText::number), createNumberConvertor(),
                                                           offsetIn(&NumberOrText::text), createTextConvertor(), "/");
    CHECK(numbers->isValid("5/x"));
    CHECK_FALSE(numbers->isValid("x/5"));
}

TEST_CASE("a triple field is two double fields") {
    RefPtr<Convertor> field =
        createTripleFieldConvertor(offsetIn(&Texts::first), createTextConvertor(), offsetIn(&Texts::second),
                                   createTextConvertor(), offsetIn(&Texts::third), createTextConvertor(), ":");
    Texts value;
    field->fromString(&value, "a:b:c:d");
    CHECK(text(value.first) == "a");
    CHECK(text(value.second) == "b");
    CHECK(text(value.third) == "c:d");
    CHECK(text(field->toString(&value)) == "a:b:c:d");
    Texts a{"a", "b", "c"}, b{"a", "b", "d"};
    CHECK(field->less(&a, &b));
    CHECK_FALSE(field->less(&b, &a));
}

TEST_CASE("a pair field shows one text when both agree") {
    RefPtr<Convertor> paired = createPairFieldConvertor(offsetIn(&Texts::first), createTextConvertor(),
                                                      offsetIn(&Texts::second), createTextConvertor(), "/");
    Texts value{"a", "a", ""};
    CHECK(text(paired->toString(&value)) == "a");
    value.second = "b";
    CHECK(text(paired->toString(&value)) == "a/b");
    paired->fromString(&value, "c");
    CHECK(text(value.first) == "c");
    CHECK(text(value.second) == "c");
    paired->reset(&value);
    CHECK_FALSE(paired->isSet(&value));
}

TEST_CASE("an or convertor puts a text into the member that accepts it and clears the other") {
    RefPtr<Convertor> either = createOrConvertor(offsetIn(&NumberOrText::number), createNumberConvertor(),
                                                 offsetIn(&NumberOrText::text), createTextConvertor());
    CHECK(text(either->describe()) ==
          "decimal number in range [0;-1] or text with number of symbols in range [0;-1]");
    NumberOrText value;
    either->fromString(&value, "12");
    CHECK(value.number == 12);
    CHECK(text(either->toString(&value)) == "12");
    either->fromString(&value, "abc");
    CHECK(text(value.text) == "abc");
    // The number typed before must not show in place of the text.
    CHECK(value.number == 0);
    CHECK(text(either->toString(&value)) == "abc");
    either->fromString(&value, "7");
    CHECK(text(value.text).empty());
    CHECK(either->isValid("anything"));
}

TEST_CASE("alternatives show the first member that is set") {
    vector<size_t> offsets{offsetIn(&NumberOrText::number), offsetIn(&NumberOrText::text)};
    vector<RefPtr<Convertor>> convertors{createNumberConvertor(), createTextConvertor()};
    RefPtr<Convertor> alternatives = createAlternativesConvertor(offsets, convertors);
    NumberOrText value;
    CHECK(text(alternatives->toString(&value)).empty());
    CHECK_FALSE(alternatives->isSet(&value));
    value.text = "name";
    CHECK(text(alternatives->toString(&value)) == "name");
    alternatives->fromString(&value, "42");
    CHECK(value.number == 42);
    CHECK(text(value.text).empty());
    alternatives->fromString(&value, "host");
    CHECK(value.number == 0);
    CHECK(text(alternatives->toString(&value)) == "host");
    alternatives->reset(&value);
    CHECK_FALSE(alternatives->isSet(&value));
}

TEST_CASE("a special value has its own text, and a function convertor orders by its function") {
    RefPtr<Convertor> special = createSpecialValueConvertor(createNumberConvertor(), 0xFFFFFFFFu, "none");
    uint32_t value = 0xFFFFFFFFu;
    CHECK(text(special->toString(&value)) == "none");
    value = 5;
    CHECK(text(special->toString(&value)) == "5");
    CHECK_FALSE(special->isValid("5"));
    special->fromString(&value, "7");
    CHECK(value == 5);

    RefPtr<Convertor> byText = createFunctionConvertor(
        [](const void* v) { return *static_cast<const uint32_t*>(v) == 1 ? string("b") : string("a"); });
    uint32_t one = 1, two = 2;
    CHECK(text(byText->toString(&one)) == "b");
    CHECK(byText->less(&two, &one));
    RefPtr<Convertor> byNumber =
        createFunctionConvertor([](const void*) { return string("same"); },
                                [](const void* a, const void* b) {
                                    return *static_cast<const uint32_t*>(a) < *static_cast<const uint32_t*>(b);
                                });
    CHECK(byNumber->less(&one, &two));
    CHECK(text(byNumber->describe()) == "convertor");
}
