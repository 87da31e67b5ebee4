#include "common/compositeconvertors.h"

#include "base/combineddependee.h"
#include "base/event.h"
#include "core/refptr.h"

namespace {

// A member of the value: its offset and its convertor.
struct Member {
    size_t offset;
    RefPtr<Convertor> convertor;

    const void* of(const void* value) const { return static_cast<const char*>(value) + offset; }
    void* of(void* value) const { return static_cast<char*>(value) + offset; }
    string text(const void* value) const { return convertor->toString(of(value)); }
    bool isSet(const void* value) const { return convertor->isSet(of(value)); }
    void reset(void* value) const { convertor->reset(of(value)); }
    void read(void* value, const string& text) const { convertor->fromString(of(value), text); }
    bool accepts(const string& text) const { return convertor->isValid(text); }
    // -1, 0 or 1 by the member's order.
    int compare(const void* first, const void* second) const {
        if (convertor->less(of(first), of(second)))
            return -1;
        return convertor->less(of(second), of(first)) ? 1 : 0;
    }
};

// The combined event source of the members, kept by the convertor.
RefPtr<Dependee> combineMembers(const vector<Member>& members) {
    RefPtr<Dependee> combined;
    for (size_t i = 0; i < members.size(); ++i)
        combined = combineDependees(combined.get(), members[i].convertor->getDependee());
    return combined;
}

// Cuts at the first separator; false when there is none.
bool cutAtSeparator(const string& text, const string& separator, string& first, string& second) {
    size_t at = separator.empty() ? string::npos : text.find(separator);
    if (at == string::npos)
        return false;
    first = text.substr(0, at);
    second = text.substr(at + separator.size());
    return true;
}

class TwoMembers : public Convertor {
public:
    TwoMembers(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
               const RefPtr<Convertor>& convertor2) {
        members.push_back(Member{offset1, convertor1});
        members.push_back(Member{offset2, convertor2});
        events = combineMembers(members);
    }
    Dependee* getDependee() override { return events.get(); }

protected:
    const Member& first() const { return members[0]; }
    const Member& second() const { return members[1]; }
    bool lessByMembers(const void* a, const void* b) const {
        int order = first().compare(a, b);
        return order ? order < 0 : second().compare(a, b) < 0;
    }

    vector<Member> members;
    RefPtr<Dependee> events;
};

class DoubleFieldConvertor : public TwoMembers {
public:
    DoubleFieldConvertor(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
                         const RefPtr<Convertor>& convertor2, const string& separator)
        : TwoMembers(offset1, convertor1, offset2, convertor2), separator(separator) {}

    string toString(const void* value) override {
        return first().text(value) + separator + second().text(value);
    }
    void fromString(void* value, const string& text) override {
        string part1, part2;
        split(text, part1, part2);
        first().read(value, part1);
        second().read(value, part2);
    }
    bool isValid(const string& text) override {
        string part1, part2;
        split(text, part1, part2);
        return first().accepts(part1) && second().accepts(part2);
    }
    bool isSet(const void* value) override { return first().isSet(value) || second().isSet(value); }
    void reset(void*) override {}
    string describe() override { return "double field"; }
    bool less(const void* a, const void* b) override { return lessByMembers(a, b); }

private:
    void split(const string& text, string& part1, string& part2) const {
        if (!cutAtSeparator(text, separator, part1, part2)) {
            part1 = text;
            part2 = string();
        }
    }

    string separator;
};

class PairFieldConvertor : public TwoMembers {
public:
    PairFieldConvertor(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
                       const RefPtr<Convertor>& convertor2, const string& separator)
        : TwoMembers(offset1, convertor1, offset2, convertor2), separator(separator) {}

    string toString(const void* value) override {
        string text1 = first().text(value);
        string text2 = second().text(value);
        return text1 == text2 ? text1 : text1 + separator + text2;
    }
    void fromString(void* value, const string& text) override {
        string part1, part2;
        split(text, part1, part2);
        first().read(value, part1);
        second().read(value, part2);
    }
    bool isValid(const string& text) override {
        string part1, part2;
        split(text, part1, part2);
        return first().accepts(part1) && second().accepts(part2);
    }
    bool isSet(const void* value) override { return first().isSet(value) || second().isSet(value); }
    void reset(void* value) override {
        first().reset(value);
        second().reset(value);
    }
    string describe() override { return first().convertor->describe(); }
    bool less(const void* a, const void* b) override { return lessByMembers(a, b); }

private:
    void split(const string& text, string& part1, string& part2) const {
        if (!cutAtSeparator(text, separator, part1, part2))
            part1 = part2 = text;
    }

    string separator;
};

class OrConvertor : public TwoMembers {
public:
    OrConvertor(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
                const RefPtr<Convertor>& convertor2)
        : TwoMembers(offset1, convertor1, offset2, convertor2) {}

    string toString(const void* value) override {
        string text1 = first().text(value);
        if (first().isSet(value) && first().accepts(text1))
            return text1;
        string text2 = second().text(value);
        return second().accepts(text2) ? text2 : text1;
    }
    // The member not written is reset: left as it was, it could show
    // instead of what was typed.
    void fromString(void* value, const string& text) override {
        if (first().accepts(text)) {
            first().read(value, text);
            second().reset(value);
        } else {
            second().read(value, text);
            first().reset(value);
        }
    }
    bool isValid(const string& text) override { return first().accepts(text) || second().accepts(text); }
    bool isSet(const void* value) override { return first().isSet(value) || second().isSet(value); }
    void reset(void* value) override {
        first().reset(value);
        second().reset(value);
    }
    string describe() override {
        return first().convertor->describe() + " or " + second().convertor->describe();
    }
    // Values held in member 1 before those held in member 2, each group in
    // its member's order: comparing one value's member 1 with the other's
    // member 2 would not be an order.
    bool less(const void* a, const void* b) override {
        bool inFirstA = first().isSet(a);
        bool inFirstB = first().isSet(b);
        if (inFirstA != inFirstB)
            return inFirstA;
        return inFirstA ? first().compare(a, b) < 0 : second().compare(a, b) < 0;
    }
};

class AlternativesConvertor : public Convertor {
public:
    AlternativesConvertor(const vector<size_t>& offsets, const vector<RefPtr<Convertor>>& convertors) {
        for (size_t i = 0; i < offsets.size() && i < convertors.size(); ++i)
            members.push_back(Member{offsets[i], convertors[i]});
        events = combineMembers(members);
    }

    string toString(const void* value) override {
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].isSet(value))
                return members[i].text(value);
        return string();
    }
    void fromString(void* value, const string& text) override {
        for (size_t i = 0; i < members.size(); ++i) {
            if (!members[i].accepts(text))
                continue;
            for (size_t j = 0; j < members.size(); ++j)
                if (j != i)
                    members[j].reset(value);
            members[i].read(value, text);
            return;
        }
    }
    bool isValid(const string& text) override {
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].accepts(text))
                return true;
        return false;
    }
    bool isSet(const void* value) override {
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].isSet(value))
                return true;
        return false;
    }
    // Every member: with only the first reset another could still be set.
    void reset(void* value) override {
        for (size_t i = 0; i < members.size(); ++i)
            members[i].reset(value);
    }
    string describe() override { return members.empty() ? string() : members[0].convertor->describe(); }
    Dependee* getDependee() override { return events ? events.get() : Convertor::getDependee(); }

private:
    vector<Member> members;
    RefPtr<Dependee> events;
};

class SpecialValueConvertor : public Convertor {
public:
    SpecialValueConvertor(const RefPtr<Convertor>& inner, uint32_t special, const string& text)
        : inner(inner), special(special), text(text) {}

    string toString(const void* value) override {
        return *static_cast<const uint32_t*>(value) == special ? text : inner->toString(value);
    }
    bool isSet(const void* value) override { return inner->isSet(value); }
    void reset(void* value) override { inner->reset(value); }
    string describe() override { return inner->describe(); }
    Dependee* getDependee() override { return inner->getDependee(); }
    bool less(const void* first, const void* second) override { return inner->less(first, second); }

private:
    RefPtr<Convertor> inner;
    uint32_t special;
    string text;
};

class FunctionConvertor : public Convertor {
public:
    FunctionConvertor(const ValueTextFunction& text, const ValueOrderFunction& order) : text(text), order(order) {}

    string toString(const void* value) override { return text ? text(value) : string(); }
    string describe() override { return "convertor"; }
    bool less(const void* first, const void* second) override {
        return order ? order(first, second) : Convertor::less(first, second);
    }

private:
    ValueTextFunction text;
    ValueOrderFunction order;
};

}  // namespace

RefPtr<Convertor> createDoubleFieldConvertor(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
                                             const RefPtr<Convertor>& convertor2, const string& separator) {
    return new DoubleFieldConvertor(offset1, convertor1, offset2, convertor2, separator);
}

RefPtr<Convertor> createTripleFieldConvertor(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
                                             const RefPtr<Convertor>& convertor2, size_t offset3,
                                             const RefPtr<Convertor>& convertor3, const string& separator) {
    // The inner pair sits at the value pointer itself: its offsets are the
    // members' own.
    Convertor* rest = new DoubleFieldConvertor(offset2, convertor2, offset3, convertor3, separator);
    return new DoubleFieldConvertor(offset1, convertor1, 0, rest, separator);
}

RefPtr<Convertor> createPairFieldConvertor(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
                                           const RefPtr<Convertor>& convertor2, const string& separator) {
    return new PairFieldConvertor(offset1, convertor1, offset2, convertor2, separator);
}

RefPtr<Convertor> createOrConvertor(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
                                    const RefPtr<Convertor>& convertor2) {
    return new OrConvertor(offset1, convertor1, offset2, convertor2);
}

RefPtr<Convertor> createAlternativesConvertor(const vector<size_t>& offsets,
                                              const vector<RefPtr<Convertor>>& convertors) {
    return new AlternativesConvertor(offsets, convertors);
}

RefPtr<Convertor> createSpecialValueConvertor(const RefPtr<Convertor>& inner, uint32_t special, const string& text) {
    return new SpecialValueConvertor(inner, special, text);
}

RefPtr<Convertor> createFunctionConvertor(const ValueTextFunction& text, const ValueOrderFunction& order) {
    return new FunctionConvertor(text, order);
}
