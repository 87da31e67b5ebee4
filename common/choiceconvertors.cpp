#include "common/choiceconvertors.h"

#include "base/enum.h"
#include "base/event.h"
#include "base/formatstring.h"
#include "base/numbertext.h"
#include "base/object.h"
#include "core/refptr.h"

namespace {

const uint32_t noItem = 0xFFFFFFFFu;

uint32_t effectiveBase(uint32_t base) {
    return base == 2 || base == 8 || base == 16 ? base : 10;
}

// The base of the choice kinds: keeps the enumeration and turns its change
// notifications into firings of the convertor's own event source.
class ChoiceConvertor : public Convertor {
public:
    explicit ChoiceConvertor(IEnum* enumeration) : enumeration(enumeration), changed(new Dependee) {
        subscription = enumeration->subscribe(EnumCallback(this, &ChoiceConvertor::onEnumChange));
    }
    ~ChoiceConvertor() override { subscription = nullptr; }

    Dependee* getDependee() override { return changed.get(); }

protected:
    // The id of the first item named exactly so, by name; false when none.
    bool findByName(const string& text, uint32_t& id) {
        for (BaseObject* item = enumeration->next(nullptr); item; item = enumeration->next(item)) {
            if (enumeration->getName(item) == text) {
                id = item->getId();
                return true;
            }
        }
        return false;
    }
    // The id of the item named by the text: by name, or by its decimal id.
    bool findItem(const string& text, uint32_t& id) {
        if (findByName(text, id))
            return true;
        uint32_t number;
        if (parseUnsigned32(text, 10, number) && enumeration->get(number)) {
            id = number;
            return true;
        }
        return false;
    }
    bool hasItem(uint32_t id) { return enumeration->get(id) != nullptr; }

    RefPtr<IEnum> enumeration;

private:
    void onEnumChange(ListChange, BaseObject*) {
        RefPtr<Dependee> source(changed);
        source->fire();
    }

    RefPtr<Dependee> changed;
    RefPtr<Subscription> subscription;
};

class SelectionConvertor : public ChoiceConvertor {
public:
    SelectionConvertor(IEnum* enumeration, bool byId) : ChoiceConvertor(enumeration), byId(byId) {}

    IBase* getIface(uint32_t number) override {
        return number == IEnum::interfaceNumber ? static_cast<IBase*>(enumeration.get()) : nullptr;
    }
    string toString(const void* value) override { return enumeration->nameOf(*static_cast<const uint32_t*>(value)); }
    void fromString(void* value, const string& text) override {
        uint32_t id;
        if (findItem(text, id) || parseUnsigned32(text, 10, id))
            *static_cast<uint32_t*>(value) = id;
        else
            *static_cast<uint32_t*>(value) = noItem;
    }
    bool isValid(const string& text) override {
        uint32_t id;
        return findItem(text, id);
    }
    bool isSet(const void* value) override { return hasItem(*static_cast<const uint32_t*>(value)); }
    void reset(void* value) override { *static_cast<uint32_t*>(value) = 0; }
    string describe() override { return "selection"; }
    bool less(const void* first, const void* second) override {
        uint32_t a = *static_cast<const uint32_t*>(first);
        uint32_t b = *static_cast<const uint32_t*>(second);
        if (byId)
            return a < b;
        return enumeration->nameOf(a) < enumeration->nameOf(b);
    }

private:
    bool byId;
};

// A number shown by name where an item has it. The number part is read in
// the base it is written in, so that a value without an item reads back as
// itself even where its digits would name another item in decimal.
class EnumNumberConvertor : public ChoiceConvertor {
public:
    EnumNumberConvertor(IEnum* enumeration, uint32_t base, uint32_t minimum, uint32_t maximum, bool withName)
        : ChoiceConvertor(enumeration), base(effectiveBase(base)), minimum(minimum), maximum(maximum),
          withName(withName) {}

    string toString(const void* value) override {
        uint32_t number = *static_cast<const uint32_t*>(value);
        BaseObject* item = enumeration->get(number);
        if (withName)
            return item ? formatString("%u (%s)", number, enumeration->getName(item).c_str())
                        : formatNumber(number, 10);
        if (item)
            return enumeration->getName(item);
        // Binary writes 0 as nothing; the empty text would not read back.
        return number ? formatNumber(number, base) : string("0");
    }
    void fromString(void* value, const string& text) override {
        uint32_t number;
        if (parse(text, number))
            *static_cast<uint32_t*>(value) = number;
    }
    bool isValid(const string& text) override {
        uint32_t number;
        return parse(text, number);
    }
    bool isSet(const void* value) override { return *static_cast<const uint32_t*>(value) != 0; }
    void reset(void* value) override { *static_cast<uint32_t*>(value) = 0; }
    string describe() override { return "number"; }
    bool less(const void* first, const void* second) override {
        return *static_cast<const uint32_t*>(first) < *static_cast<const uint32_t*>(second);
    }

private:
    bool parse(const string& text, uint32_t& number) {
        if (findByName(text, number))
            return true;
        string digits = text;
        // The "6 (name)" form: the number before the name.
        if (withName) {
            size_t open = text.find(" (");
            if (open != string::npos && text.size() >= open + 3 && text[text.size() - 1] == ')')
                digits = text.substr(0, open);
        }
        if (!parseUnsigned32(digits, base, number))
            return false;
        return (number >= minimum && number <= maximum) || hasItem(number);
    }

    uint32_t base;
    uint32_t minimum;
    uint32_t maximum;
    bool withName;
};

class SetConvertor : public ChoiceConvertor {
public:
    explicit SetConvertor(IEnum* enumeration) : ChoiceConvertor(enumeration) {}

    string toString(const void* value) override {
        uint32_t mask = *static_cast<const uint32_t*>(value);
        string text;
        for (BaseObject* item = enumeration->next(nullptr); item; item = enumeration->next(item)) {
            uint32_t id = item->getId();
            if (id >= 32 || !(mask & (uint32_t(1) << id)))
                continue;
            if (!text.empty())
                text.append(" ");
            string name = enumeration->getName(item);
            text.append(name.empty() ? string("(unknown)") : name);
        }
        return text;
    }
    string describe() override { return "set"; }
    // By the mask alone: the members are single words.
    bool less(const void* first, const void* second) override {
        return *static_cast<const uint32_t*>(first) < *static_cast<const uint32_t*>(second);
    }
};

}  // namespace

RefPtr<Convertor> createSelectionConvertor(IEnum* enumeration) {
    return new SelectionConvertor(enumeration, false);
}

RefPtr<Convertor> createSelectionByIdConvertor(IEnum* enumeration) {
    return new SelectionConvertor(enumeration, true);
}

RefPtr<Convertor> createEnumNumberConvertor(const RefPtr<IEnum>& enumeration, uint32_t base, uint32_t minimum,
                                            uint32_t maximum) {
    return new EnumNumberConvertor(enumeration, base, minimum, maximum, false);
}

RefPtr<Convertor> createNumberNameConvertor(IEnum* enumeration) {
    return new EnumNumberConvertor(enumeration, 10, 0, 0xFFFFFFFFu, true);
}

RefPtr<Convertor> createSetConvertor(IEnum* enumeration) {
    return new SetConvertor(enumeration);
}
