#include "base/booleanconvertors.h"

namespace {

bool read(const void* value) {
    return *static_cast<const unsigned char*>(value) != 0;
}

class BooleanConvertor : public Convertor {
public:
    BooleanConvertor(const string& trueText, const string& falseText) : trueText(trueText), falseText(falseText) {}

    string toString(const void* value) override { return read(value) ? trueText : falseText; }
    void fromString(void* value, const string& text) override {
        *static_cast<unsigned char*>(value) = text == trueText ? 1 : 0;
    }
    bool isValid(const string& text) override { return text == trueText || text == falseText; }
    string describe() override { return "boolean"; }
    bool less(const void* first, const void* second) override { return !read(first) && read(second); }

private:
    string trueText;
    string falseText;
};

}  // namespace

RefPtr<Convertor> createBooleanConvertor(const string& trueText, const string& falseText) {
    return new BooleanConvertor(trueText, falseText);
}

RefPtr<Convertor> createNegatedBooleanConvertor() {
    return new BooleanConvertor("no", "yes");
}

RefPtr<Convertor> createFlagConvertor() {
    return new BooleanConvertor("!", "");
}
