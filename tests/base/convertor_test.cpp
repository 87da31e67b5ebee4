// What every convertor inherits: a kind that overrides nothing shows the
// empty text, accepts nothing, is always set and orders by text; one
// instance serves many values.

#include "base/convertor.h"
#include "base/nulldependee.h"
#include "base/numberconvertors.h"
#include "base/textconvertors.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <stdint.h>

namespace {

// Shows the value modulo 10: different values, equal texts.
class LastDigit : public Convertor {
public:
    string toString(const void* value) override {
        char digit[2] = {char('0' + *static_cast<const uint32_t*>(value) % 10), 0};
        return digit;
    }
};

}  // namespace

TEST_CASE("the base convertor") {
    RefPtr<Convertor> convertor = new Convertor;
    uint32_t value = 5;
    CHECK(convertor->toString(&value) == "");
    CHECK_FALSE(convertor->isValid(""));
    CHECK_FALSE(convertor->isValid("5"));
    convertor->fromString(&value, "7");
    CHECK(value == 5);
    CHECK(convertor->isSet(&value));
    convertor->reset(&value);
    CHECK(value == 5);
    string text = "500";
    CHECK_FALSE(convertor->normalize(text));
    CHECK(text == "500");
    CHECK(convertor->describe() == "convertor");
    CHECK(convertor->getDependee() == getNullDependee());
    CHECK(convertor->getIface(20) == nullptr);
}

TEST_CASE("the base order is by text") {
    RefPtr<Convertor> convertor = new LastDigit;
    uint32_t a = 12, b = 3, c = 22;
    CHECK(convertor->less(&a, &b));  // "2" < "3" although 12 > 3
    CHECK_FALSE(convertor->less(&a, &c));
    CHECK_FALSE(convertor->less(&c, &a));  // equal texts compare equal
}

TEST_CASE("compare answers the order of less in one call, ties as 0") {
    RefPtr<Convertor> base = new LastDigit;
    uint32_t a = 12, b = 3, c = 22;
    CHECK(base->compare(&a, &b) < 0);
    CHECK(base->compare(&b, &a) > 0);
    CHECK(base->compare(&a, &c) == 0);
    // The text kinds answer it themselves, in the same order as `less`.
    RefPtr<Convertor> text = createTextConvertor();
    const char* texts[] = {"", "a", "ab", "b", "\xc3\xa9", "device-00017.example.net", "device-0001\xc3\xa9"};
    for (const char* x : texts) {
        for (const char* y : texts) {
            CAPTURE(x);
            CAPTURE(y);
            string first = x;
            string second = y;
            int compared = text->compare(&first, &second);
            CHECK((compared < 0) == text->less(&first, &second));
            CHECK((compared > 0) == text->less(&second, &first));
        }
    }
}

TEST_CASE("a display-only kind rejects even its own text") {
    RefPtr<Convertor> convertor = new LastDigit;
    uint32_t value = 4;
    string own = convertor->toString(&value);
    CHECK_FALSE(convertor->isValid(own));
    convertor->fromString(&value, own);
    CHECK(value == 4);
}

TEST_CASE("one instance renders each value it is given") {
    struct Object {
        uint32_t first;
        uint32_t second;
    } object{7, 42};
    RefPtr<Convertor> shared = createNumberConvertor();
    CHECK(shared->toString(&object.first) == "7");
    CHECK(shared->toString(&object.second) == "42");
    shared->fromString(&object.second, "43");
    CHECK(object.first == 7);
    CHECK(object.second == 43);
}
