#include "base/numberconvertors.h"

#include "base/formatstring.h"
#include "base/numbertext.h"
#include "base/version.h"
#include "core/vector.h"

#include <stdio.h>

namespace {

uint32_t effectiveBase(uint32_t base) {
    return base == 2 || base == 8 || base == 16 ? base : 10;
}

const char* baseName(uint32_t base) {
    switch (base) {
    case 2:
        return "binary";
    case 8:
        return "octal";
    case 16:
        return "hexadecimal";
    default:
        return "decimal";
    }
}

uint32_t readU32(const void* value) {
    return *static_cast<const uint32_t*>(value);
}

class NumberConvertor : public Convertor {
public:
    NumberConvertor(uint32_t base, uint32_t minimum, uint32_t maximum, uint32_t unset)
        : base(effectiveBase(base)),
          minimum(minimum),
          maximum(maximum),
          unset(unset == 0xFFFFFFFFu ? minimum : unset) {}

    string toString(const void* value) override {
        uint32_t number = readU32(value);
        if (number == unset) {
            if (number < minimum)
                number = minimum;
            if (number > maximum)
                number = maximum;
        }
        return formatNumber(number, base);
    }
    void fromString(void* value, const string& text) override {
        uint32_t number;
        if (parse(text, number))
            *static_cast<uint32_t*>(value) = number;
    }
    bool isValid(const string& text) override {
        uint32_t number;
        return parse(text, number) && number >= minimum && number <= maximum;
    }
    bool isSet(const void* value) override { return readU32(value) != unset; }
    void reset(void* value) override { *static_cast<uint32_t*>(value) = unset; }
    bool normalize(string& text) override {
        // Only a number is pulled into range; anything else stays for
        // isValid to reject. A number too large for 32 bits counts as above
        // the maximum.
        uint64_t number = 0;
        if (!text.empty()) {
            bool overflow;
            const char* end = scanUnsigned(text.begin(), text.end(), base, number, overflow);
            if (end == text.begin() || end != text.end())
                return false;
        }
        uint32_t result;
        if (minimum <= 9 && number < minimum)
            result = minimum;
        else if (number > maximum)
            result = maximum;
        else
            return false;
        text = formatNumber(result, base);
        return true;
    }
    string describe() override {
        return formatString("%s %s [%d;%d]", baseName(base), "number in range", int32_t(minimum), int32_t(maximum));
    }
    bool less(const void* first, const void* second) override { return readU32(first) < readU32(second); }
    bool orderDigest(const void* value, uint64_t& digest) override {
        digest = readU32(value);
        return true;
    }

private:
    bool parse(const string& text, uint32_t& number) const {
        if (text.empty()) {
            number = 0;
            return true;
        }
        return parseUnsigned32(text, base, number);
    }

    uint32_t base;
    uint32_t minimum;
    uint32_t maximum;
    uint32_t unset;
};

class IntegerConvertor : public Convertor {
public:
    IntegerConvertor(int32_t minimum, int32_t maximum, int32_t unset)
        : minimum(minimum), maximum(maximum), unset(unset == INT32_MAX ? minimum : unset) {}

    string toString(const void* value) override {
        int32_t number = read(value);
        if (number == unset) {
            if (number < minimum)
                number = minimum;
            if (number > maximum)
                number = maximum;
        }
        return intToString(number);
    }
    void fromString(void* value, const string& text) override {
        int32_t number;
        if (parseSigned32(text, number))
            *static_cast<int32_t*>(value) = number;
    }
    bool isValid(const string& text) override {
        int32_t number;
        return parseSigned32(text, number) && number >= minimum && number <= maximum;
    }
    bool isSet(const void* value) override { return read(value) != unset; }
    void reset(void* value) override { *static_cast<int32_t*>(value) = unset; }
    string describe() override { return formatString("%s [%d;%d]", "integer in range", minimum, maximum); }
    bool less(const void* first, const void* second) override { return read(first) < read(second); }
    bool orderDigest(const void* value, uint64_t& digest) override {
        digest = uint32_t(read(value));
        return true;
    }

private:
    static int32_t read(const void* value) { return *static_cast<const int32_t*>(value); }

    int32_t minimum;
    int32_t maximum;
    int32_t unset;
};

class U64Convertor : public Convertor {
public:
    string toString(const void* value) override { return u64ToString(read(value)); }
    void fromString(void* value, const string& text) override {
        uint64_t number;
        if (parseUnsigned64(text, 10, number))
            *static_cast<uint64_t*>(value) = number;
    }
    bool isValid(const string& text) override {
        uint64_t number;
        return parseUnsigned64(text, 10, number);
    }
    bool isSet(const void* value) override { return read(value) != 0; }
    void reset(void* value) override { *static_cast<uint64_t*>(value) = 0; }
    string describe() override { return "number"; }
    bool less(const void* first, const void* second) override { return read(first) < read(second); }

private:
    static uint64_t read(const void* value) { return *static_cast<const uint64_t*>(value); }
};

class FixedPointConvertor : public Convertor {
public:
    explicit FixedPointConvertor(uint32_t divisor) : divisor(divisor) {}

    string toString(const void* value) override { return formatFixedPoint(read(value), divisor); }
    void fromString(void* value, const string& text) override {
        int32_t number;
        if (parseFixedPoint(text, divisor, number))
            *static_cast<int32_t*>(value) = number;
    }
    bool isValid(const string& text) override {
        int32_t number;
        return parseFixedPoint(text, divisor, number);
    }
    string describe() override { return "fixed point decimal"; }
    bool less(const void* first, const void* second) override { return read(first) < read(second); }

private:
    static int32_t read(const void* value) { return *static_cast<const int32_t*>(value); }

    uint32_t divisor;
};

class RangeConvertor : public Convertor {
public:
    RangeConvertor(uint32_t base, uint32_t minimum, uint32_t maximum)
        : base(effectiveBase(base)), minimum(minimum), maximum(maximum) {}

    string toString(const void* value) override {
        const uint32_t* pair = static_cast<const uint32_t*>(value);
        return formatRange(pair[0], pair[1]);
    }
    void fromString(void* value, const string& text) override {
        uint32_t low, high;
        if (parseNumberRange(text, base, low, high)) {
            uint32_t* pair = static_cast<uint32_t*>(value);
            pair[0] = low;
            pair[1] = high;
        }
    }
    bool isValid(const string& text) override {
        uint32_t low, high;
        return parseNumberRange(text, base, low, high) && low <= high && low >= minimum && high <= maximum;
    }
    bool isSet(const void* value) override {
        const uint32_t* pair = static_cast<const uint32_t*>(value);
        return pair[0] != minimum || pair[1] != maximum;
    }
    void reset(void* value) override {
        uint32_t* pair = static_cast<uint32_t*>(value);
        pair[0] = minimum;
        pair[1] = maximum;
    }
    string describe() override {
        return formatString("%s [%d;%d]", "range in", int32_t(minimum), int32_t(maximum));
    }
    bool less(const void* first, const void* second) override {
        const uint32_t* a = static_cast<const uint32_t*>(first);
        const uint32_t* b = static_cast<const uint32_t*>(second);
        return a[0] != b[0] ? a[0] < b[0] : a[1] < b[1];
    }

private:
    // In the base the text is read in; 0 as "0" even in binary.
    string formatRange(uint32_t low, uint32_t high) const {
        if (base == 16 || base == 10)
            return formatNumberRange(low, high, base);
        string text = numberText(low);
        if (low != high)
            text += "-" + numberText(high);
        return text;
    }
    string numberText(uint32_t number) const { return number ? formatNumber(number, base) : string("0"); }

    uint32_t base;
    uint32_t minimum;
    uint32_t maximum;
};

bool isListBlank(char c) {
    return c == ' ' || c == '\t';
}

// Walks "n, n ,n": calls `read` on each number's text (without the blanks
// after it). False when a piece is empty or `read` refuses one.
template <class Read>
bool forEachListPiece(const string& text, Read read) {
    const char* at = text.begin();
    const char* last = text.end();
    for (;;) {
        const char* start = at;
        while (at < last && *at != ',' && !isListBlank(*at))
            ++at;
        if (at == start || !read(start, at))
            return false;
        while (at < last && isListBlank(*at))
            ++at;
        if (at == last)
            return true;
        if (*at != ',')
            return false;
        ++at;
        while (at < last && isListBlank(*at))
            ++at;
    }
}

template <class T>
bool lessLists(const vector<T>& a, const vector<T>& b) {
    size_t count = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < count; ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return a.size() < b.size();
}

class NumberListConvertor : public Convertor {
public:
    NumberListConvertor(uint32_t minimumCount, uint32_t maximumCount, uint32_t base, uint32_t minimum, uint32_t maximum)
        : minimumCount(minimumCount), maximumCount(maximumCount), base(effectiveBase(base)), minimum(minimum),
          maximum(maximum) {}

    string toString(const void* value) override {
        const vector<uint32_t>& list = *static_cast<const vector<uint32_t>*>(value);
        string text;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i)
                text += ',';
            text += list[i] ? formatNumber(list[i], base) : string("0");
        }
        return text;
    }
    void fromString(void* value, const string& text) override {
        vector<uint32_t> list;
        if (parse(text, list))
            static_cast<vector<uint32_t>*>(value)->swap(list);
    }
    bool isValid(const string& text) override {
        vector<uint32_t> list;
        if (!parse(text, list) || list.size() < minimumCount || list.size() > maximumCount)
            return false;
        for (uint32_t number : list)
            if (number < minimum || number > maximum)
                return false;
        return true;
    }
    bool isSet(const void* value) override { return !static_cast<const vector<uint32_t>*>(value)->empty(); }
    void reset(void* value) override { static_cast<vector<uint32_t>*>(value)->clear(); }
    string describe() override {
        return formatString("%s [%u;%u] %s [%u;%u]", "list of numbers in range", minimum, maximum,
                            "with number of elements in range", minimumCount, maximumCount);
    }
    bool less(const void* first, const void* second) override {
        return lessLists(*static_cast<const vector<uint32_t>*>(first), *static_cast<const vector<uint32_t>*>(second));
    }

private:
    bool parse(const string& text, vector<uint32_t>& list) const {
        if (text.empty())
            return true;
        return forEachListPiece(text, [&](const char* first, const char* last) {
            uint32_t number;
            if (!parseUnsigned32(first, last, base, number))
                return false;
            list.push_back(number);
            return true;
        });
    }

    uint32_t minimumCount;
    uint32_t maximumCount;
    uint32_t base;
    uint32_t minimum;
    uint32_t maximum;
};

class IntegerListConvertor : public Convertor {
public:
    IntegerListConvertor(uint32_t minimumCount, uint32_t maximumCount, int32_t minimum, int32_t maximum)
        : minimumCount(minimumCount), maximumCount(maximumCount), minimum(minimum), maximum(maximum) {}

    string toString(const void* value) override {
        const vector<int32_t>& list = *static_cast<const vector<int32_t>*>(value);
        string text;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i)
                text += ',';
            text += intToString(list[i]);
        }
        return text;
    }
    void fromString(void* value, const string& text) override {
        vector<int32_t> list;
        if (parse(text, list))
            static_cast<vector<int32_t>*>(value)->swap(list);
    }
    bool isValid(const string& text) override {
        vector<int32_t> list;
        if (!parse(text, list) || list.size() < minimumCount || list.size() > maximumCount)
            return false;
        for (int32_t number : list)
            if (number < minimum || number > maximum)
                return false;
        return true;
    }
    bool isSet(const void* value) override { return !static_cast<const vector<int32_t>*>(value)->empty(); }
    void reset(void* value) override { static_cast<vector<int32_t>*>(value)->clear(); }
    string describe() override {
        return formatString("%s [%d;%d] %s [%u;%u]", "list of numbers in range", minimum, maximum,
                            "with number of elements in range", minimumCount, maximumCount);
    }
    bool less(const void* first, const void* second) override {
        return lessLists(*static_cast<const vector<int32_t>*>(first), *static_cast<const vector<int32_t>*>(second));
    }

private:
    static bool parse(const string& text, vector<int32_t>& list) {
        if (text.empty())
            return true;
        return forEachListPiece(text, [&](const char* first, const char* last) {
            int32_t number;
            if (!parseSigned32(first, last, number))
                return false;
            list.push_back(number);
            return true;
        });
    }

    uint32_t minimumCount;
    uint32_t maximumCount;
    int32_t minimum;
    int32_t maximum;
};

class RangeListConvertor : public Convertor {
public:
    explicit RangeListConvertor(uint32_t base) : base(base) {}

    string toString(const void* value) override {
        const vector<uint32_t>& list = *static_cast<const vector<uint32_t>*>(value);
        string text;
        for (size_t i = 0; i + 1 < list.size(); i += 2) {
            if (i)
                text += ',';
            text += formatNumber(list[i], base);
            if (list[i + 1] != list[i])
                text += "-" + formatNumber(list[i + 1], base);
        }
        return text;
    }
    bool isSet(const void* value) override { return !static_cast<const vector<uint32_t>*>(value)->empty(); }
    string describe() override { return "list of ranges"; }
    bool less(const void* first, const void* second) override {
        const vector<uint32_t>& a = *static_cast<const vector<uint32_t>*>(first);
        const vector<uint32_t>& b = *static_cast<const vector<uint32_t>*>(second);
        size_t pairsA = a.size() / 2;
        size_t pairsB = b.size() / 2;
        for (size_t i = 0; i < pairsA && i < pairsB; ++i)
            if (a[2 * i] != b[2 * i])
                return a[2 * i] < b[2 * i];
        return pairsA < pairsB;
    }

private:
    uint32_t base;
};

class IdConvertor : public Convertor {
public:
    string toString(const void* value) override { return idToString(readU32(value)); }
    void fromString(void* value, const string& text) override {
        uint32_t id;
        *static_cast<uint32_t*>(value) = parseId(text, id) ? id : 0xFFFFFFFFu;
    }
    bool isValid(const string& text) override {
        uint32_t id;
        return parseId(text, id);
    }
    bool isSet(const void* value) override { return readU32(value) != 0xFFFFFFFFu; }
    void reset(void* value) override { *static_cast<uint32_t*>(value) = 0xFFFFFFFFu; }
    string describe() override { return "id"; }
    bool less(const void* first, const void* second) override { return readU32(first) < readU32(second); }
    bool orderDigest(const void* value, uint64_t& digest) override {
        digest = readU32(value);
        return true;
    }
};

class VersionConvertor : public Convertor {
public:
    string toString(const void* value) override {
        uint32_t version = readU32(value);
        return version ? formatVersion(version) : string();
    }
    void fromString(void* value, const string& text) override {
        uint32_t version;
        if (parse(text, version))
            *static_cast<uint32_t*>(value) = version;
    }
    bool isValid(const string& text) override {
        uint32_t version;
        return parse(text, version);
    }
    bool isSet(const void* value) override { return readU32(value) != 0; }
    void reset(void* value) override { *static_cast<uint32_t*>(value) = 0; }
    string describe() override { return "version"; }
    bool less(const void* first, const void* second) override { return readU32(first) < readU32(second); }

private:
    // The empty text is the text of "no version" and reads back as it.
    static bool parse(const string& text, uint32_t& version) {
        if (text.empty()) {
            version = 0;
            return true;
        }
        version = parseVersion(text.c_str());
        return version != 0 && text.find('\0') == string::npos;
    }
};

}  // namespace

RefPtr<Convertor> createNumberConvertor(uint32_t base, uint32_t minimum, uint32_t maximum, uint32_t unset) {
    return new NumberConvertor(base, minimum, maximum, unset);
}

RefPtr<Convertor> createIntegerConvertor(int32_t minimum, int32_t maximum, int32_t unset) {
    return new IntegerConvertor(minimum, maximum, unset);
}

RefPtr<Convertor> createU64Convertor() {
    return new U64Convertor;
}

string SuffixNumberConvertor::toString(const void* value) {
    uint32_t number = readU32(value);
    char buffer[16];
    if (number < 1000 || number % 1000)
        snprintf(buffer, sizeof buffer, "%u", number);
    else if (number % 1000000 == 0)
        snprintf(buffer, sizeof buffer, "%uM", number / 1000000);
    else
        snprintf(buffer, sizeof buffer, "%uk", number / 1000);
    return buffer;
}

bool SuffixNumberConvertor::parse(const string& text, uint32_t& value) const {
    const char* last = text.end();
    uint64_t factor = 1;
    if (!text.empty()) {
        char suffix = text.back();
        if (suffix == 'k' || suffix == 'K')
            factor = 1000;
        else if (suffix == 'm' || suffix == 'M')
            factor = 1000000;
        if (factor != 1)
            --last;
    }
    uint32_t number;
    if (!parseUnsigned32(text.begin(), last, 10, number) || uint64_t(number) * factor > 0xFFFFFFFFu)
        return false;
    value = uint32_t(number * factor);
    return true;
}

void SuffixNumberConvertor::fromString(void* value, const string& text) {
    uint32_t number;
    if (parse(text, number))
        *static_cast<uint32_t*>(value) = number;
}

bool SuffixNumberConvertor::isValid(const string& text) {
    uint32_t number;
    return parse(text, number) && number >= minimum && number <= maximum;
}

bool SuffixNumberConvertor::isSet(const void* value) {
    return readU32(value) != 0;
}

void SuffixNumberConvertor::reset(void* value) {
    *static_cast<uint32_t*>(value) = 0;
}

string SuffixNumberConvertor::describe() {
    if (maximum == 0xFFFFFFFFu) {
        if (minimum == 0)
            return "number";
        return formatString("number greater then %d", int32_t(minimum - 1));
    }
    return formatString("number in range [%d;%d]", int32_t(minimum), int32_t(maximum));
}

bool SuffixNumberConvertor::less(const void* first, const void* second) {
    return readU32(first) < readU32(second);
}

uint32_t SuffixNumberConvertor::getScaleLimit(uint32_t value) {
    if (value <= 1000)
        return 1000;
    if (value <= 1000000)
        return 1000000;
    if (value <= 1000000000)
        return 1000000000;
    return 0xFFFFFFFFu;
}

string SuffixNumberConvertor::getScaleLabel(uint32_t value) {
    if (value <= 1000)
        return "1k";
    if (value <= 1000000)
        return "1M";
    if (value <= 1000000000)
        return "1G";
    return "10G";
}

RefPtr<SuffixNumberConvertor> createSuffixNumberConvertor(uint32_t minimum, uint32_t maximum) {
    return new SuffixNumberConvertor(minimum, maximum);
}

RefPtr<Convertor> createFixedPointConvertor(uint32_t divisor) {
    return new FixedPointConvertor(divisor);
}

RefPtr<Convertor> createRangeConvertor(uint32_t base, uint32_t minimum, uint32_t maximum) {
    return new RangeConvertor(base, minimum, maximum);
}

RefPtr<Convertor> createNumberListConvertor(uint32_t minimumCount, uint32_t maximumCount, uint32_t base,
                                            uint32_t minimum, uint32_t maximum) {
    return new NumberListConvertor(minimumCount, maximumCount, base, minimum, maximum);
}

RefPtr<Convertor> createIntegerListConvertor(uint32_t minimumCount, uint32_t maximumCount, uint32_t, int32_t minimum,
                                      int32_t maximum) {
    return new IntegerListConvertor(minimumCount, maximumCount, minimum, maximum);
}

RefPtr<Convertor> createRangeListConvertor(uint32_t base) {
    return new RangeListConvertor(base);
}

RefPtr<Convertor> createIdConvertor() {
    return new IdConvertor;
}

RefPtr<Convertor> createVersionConvertor() {
    return new VersionConvertor;
}
