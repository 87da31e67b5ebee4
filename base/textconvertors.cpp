#include "base/textconvertors.h"

#include "base/dnslabels.h"
#include "base/escapedtext.h"
#include "base/formatstring.h"
#include "base/regex.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <string.h>

namespace {

const string& textOf(const void* value) {
    return *static_cast<const string*>(value);
}

string& textOf(void* value) {
    return *static_cast<string*>(value);
}

// The base of the kinds whose value is a string: unset is the empty text,
// the order is byte-wise.
class StringConvertor : public Convertor {
public:
    bool isSet(const void* value) override { return !textOf(value).empty(); }
    void reset(void* value) override { textOf(value).clear(); }
    bool less(const void* first, const void* second) override { return textOf(first) < textOf(second); }
    int compare(const void* first, const void* second) override { return textOf(first).compare(textOf(second)); }
    // Eight bytes a step (a changed row's key is digested at every change),
    // each step a bijection of the word; the length first.
    bool orderDigest(const void* value, uint64_t& digest) override {
        const string& text = textOf(value);
        const char* bytes = text.data();
        size_t size = text.size();
        uint64_t hash = 0xCBF29CE484222325ull ^ size;
        size_t at = 0;
        for (; at + 8 <= size; at += 8) {
            uint64_t word;
            memcpy(&word, bytes + at, 8);
            hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
            hash ^= hash >> 29;
        }
        uint64_t tail = 0;
        for (size_t shift = 0; at < size; ++at, shift += 8)
            tail |= uint64_t(uint8_t(bytes[at])) << shift;
        hash = (hash ^ tail) * 0x9E3779B97F4A7C15ull;
        digest = hash ^ (hash >> 29);
        return true;
    }
};

class TextConvertor : public StringConvertor {
public:
    TextConvertor(uint32_t minimumLength, uint32_t maximumLength)
        : minimumLength(minimumLength), maximumLength(maximumLength) {}

    string toString(const void* value) override { return textOf(value); }
    void fromString(void* value, const string& text) override { textOf(value) = text; }
    bool isValid(const string& text) override { return text.size() >= minimumLength && text.size() <= maximumLength; }
    string describe() override {
        return formatString("%s [%d;%d]", "text with number of symbols in range", int32_t(minimumLength),
                            int32_t(maximumLength));
    }

private:
    uint32_t minimumLength;
    uint32_t maximumLength;
};

class OneLineConvertor : public StringConvertor {
public:
    string toString(const void* value) override {
        string text = textOf(value);
        for (char& c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
        return text;
    }
};

class TextListConvertor : public Convertor {
public:
    string toString(const void* value) override {
        const vector<string>& list = *static_cast<const vector<string>*>(value);
        string text;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i)
                text += ", ";
            text += list[i];
        }
        return text;
    }
    bool isSet(const void* value) override { return !static_cast<const vector<string>*>(value)->empty(); }
    void reset(void* value) override { static_cast<vector<string>*>(value)->clear(); }
    string describe() override { return "text"; }
};

class EscapedTextConvertor : public StringConvertor {
public:
    string toString(const void* value) override { return escapeText(textOf(value)); }
    void fromString(void* value, const string& text) override { unescapeText(text, textOf(value)); }
    bool isValid(const string& text) override {
        string bytes;
        return unescapeText(text, bytes);
    }
    string describe() override { return "escape sequence string"; }
};

class RegexConvertor : public EscapedTextConvertor {
public:
    bool isValid(const string& text) override {
        string pattern;
        // The engine reads the pattern up to a NUL.
        if (!unescapeText(text, pattern) || pattern.find('\0') != string::npos)
            return false;
        RefPtr<Regex> compiled = createRegex(pattern);
        return compiled->isValid();
    }
    string describe() override { return "regular expression"; }
};

typedef bool (*NameCheck)(const string& text, vector<string>& labels);

class NameConvertor : public StringConvertor {
public:
    NameConvertor(NameCheck check, const char* description, const NameArgs& args)
        : check(check), description(description), required(args.isRequired) {}

    string toString(const void* value) override { return textOf(value); }
    void fromString(void* value, const string& text) override {
        if (isValid(text))
            textOf(value) = text;
    }
    // The empty text clears an optional field.
    bool isValid(const string& text) override {
        vector<string> labels;
        return text.empty() ? !required : check(text, labels);
    }
    string describe() override { return description; }

private:
    NameCheck check;
    const char* description;
    bool required;
};

}  // namespace

RefPtr<Convertor> createTextConvertor(uint32_t minimumLength, uint32_t maximumLength) {
    return new TextConvertor(minimumLength, maximumLength);
}

RefPtr<Convertor> createOneLineConvertor() {
    return new OneLineConvertor;
}

RefPtr<Convertor> createTextListConvertor() {
    return new TextListConvertor;
}

RefPtr<Convertor> createEscapedTextConvertor() {
    return new EscapedTextConvertor;
}

RefPtr<Convertor> createRegexConvertor() {
    return new RegexConvertor;
}

RefPtr<Convertor> createEmailConvertor(const NameArgs& args) {
    return new NameConvertor(&emailToLabels, "email address", args);
}

RefPtr<Convertor> createDnsNameConvertor(const NameArgs& args) {
    return new NameConvertor(&dnsNameToLabels, "dns name", args);
}
