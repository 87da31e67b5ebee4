#include "base/listconvertor.h"

#include "base/listaccessor.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <algorithm>

namespace {

// An element made by the accessor, freed with it.
class Element {
public:
    explicit Element(ListAccessor* accessor) : accessor(accessor), value(accessor->newElement()) {}
    ~Element() { accessor->freeElement(value); }
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    void* get() const { return value; }

private:
    ListAccessor* accessor;
    void* value;
};

class ListConvertor : public Convertor {
public:
    ListConvertor(ListAccessor* accessor, Convertor* element, bool multiline, bool firstOnly, bool sorted)
        : accessor(accessor),
          element(element),
          separator(multiline ? "\r\n" : ", "),
          firstOnly(firstOnly),
          sorted(sorted) {}

    string toString(const void* value) override {
        size_t count = accessor->count(value);
        Element item(accessor.get());
        string text;
        if (!sorted) {
            for (size_t i = 0; i < count; ++i) {
                accessor->get(value, i, item.get());
                string piece = element->toString(item.get());
                if (!text.empty()) {
                    if (firstOnly)
                        break;
                    text.append(separator);
                }
                text.append(piece);
            }
            return text;
        }
        vector<string> pieces;
        for (size_t i = 0; i < count; ++i) {
            accessor->get(value, i, item.get());
            string piece = element->toString(item.get());
            if (!piece.empty())
                pieces.push_back(static_cast<string&&>(piece));
        }
        std::sort(pieces.begin(), pieces.end(), [](const string& a, const string& b) { return a < b; });
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (i && pieces[i] == pieces[i - 1])
                continue;
            if (!text.empty()) {
                if (firstOnly)
                    break;
                text.append(separator);
            }
            text.append(pieces[i]);
        }
        return text;
    }

    void fromString(void* value, const string& text) override {
        accessor->clear(value);
        vector<string> pieces = cut(text);
        for (const string& piece : pieces) {
            Element item(accessor.get());
            element->fromString(item.get(), piece);
            accessor->append(value, item.get());
        }
    }

    bool isValid(const string& text) override {
        vector<string> pieces = cut(text);
        for (const string& piece : pieces)
            if (!element->isValid(piece))
                return false;
        return true;
    }

    bool isSet(const void* value) override { return accessor->count(value) != 0; }
    void reset(void*) override {}
    string describe() override { return element->describe(); }
    Dependee* getDependee() override { return element->getDependee(); }

    bool less(const void* first, const void* second) override {
        size_t firstCount = accessor->count(first);
        size_t secondCount = accessor->count(second);
        Element a(accessor.get());
        Element b(accessor.get());
        for (size_t i = 0; i < firstCount && i < secondCount; ++i) {
            accessor->get(first, i, a.get());
            accessor->get(second, i, b.get());
            if (element->less(a.get(), b.get()))
                return true;
            if (element->less(b.get(), a.get()))
                return false;
        }
        return firstCount < secondCount;
    }

private:
    // The pieces between separators; only the first with firstOnly. The
    // empty text is the empty list, as an empty list is written: read as
    // one empty piece it would paste back as {0}, or be refused.
    vector<string> cut(const string& text) const {
        vector<string> pieces;
        if (text.empty())
            return pieces;
        size_t start = 0;
        for (;;) {
            size_t at = text.find(separator, start);
            if (at == string::npos) {
                pieces.push_back(text.substr(start));
                break;
            }
            pieces.push_back(text.substr(start, at - start));
            if (firstOnly)
                break;
            start = at + separator.size();
        }
        if (firstOnly && pieces.size() > 1)
            pieces.resize(1);
        return pieces;
    }

    RefPtr<ListAccessor> accessor;
    RefPtr<Convertor> element;
    string separator;
    bool firstOnly;
    bool sorted;
};

}  // namespace

RefPtr<Convertor> createListConvertor(const RefPtr<ListAccessor>& accessor, const RefPtr<Convertor>& element,
                                      const ListArgs& args) {
    return new ListConvertor(accessor, element, args.isMultiline, args.isFirstOnly, args.isSorted);
}
