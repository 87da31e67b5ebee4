#include "common/objectfilter.h"

#include "base/enum.h"
#include "base/object.h"
#include "base/regex.h"

namespace {

FilterCaches* installedCaches = nullptr;

template <class T>
const T& memberAt(BaseObject* object, size_t offset) {
    return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(object) + offset);
}

bool accepts(ObjectFilter* filter, BaseObject* object) {
    return !filter || filter->matches(object);
}

bool listHolds(const vector<uint32_t>& list, uint32_t value) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == value)
            return true;
    return false;
}

class NotFilter : public ObjectFilter {
public:
    explicit NotFilter(ObjectFilter* inner) : inner(inner) {}
    bool matches(BaseObject* object) override { return !accepts(inner.get(), object); }

private:
    RefPtr<ObjectFilter> inner;
};

class AndFilter : public ObjectFilter {
public:
    AndFilter(ObjectFilter* first, ObjectFilter* second) : first(first), second(second) {}
    bool matches(BaseObject* object) override {
        return accepts(first.get(), object) && accepts(second.get(), object);
    }

private:
    RefPtr<ObjectFilter> first;
    RefPtr<ObjectFilter> second;
};

class OrFilter : public ObjectFilter {
public:
    OrFilter(ObjectFilter* first, ObjectFilter* second) : first(first), second(second) {}
    bool matches(BaseObject* object) override {
        return accepts(first.get(), object) || accepts(second.get(), object);
    }

private:
    RefPtr<ObjectFilter> first;
    RefPtr<ObjectFilter> second;
};

class TextMatchesFilter : public ObjectFilter {
public:
    TextMatchesFilter(size_t offset, const string& pattern) : offset(offset), regex(createRegex(pattern)) {}
    bool matches(BaseObject* object) override { return regex->match(memberAt<string>(object, offset)); }

private:
    size_t offset;
    RefPtr<Regex> regex;
};

class FieldEqualsFilter : public ObjectFilter {
public:
    FieldEqualsFilter(size_t offset, uint32_t value) : offset(offset), value(value) {}
    bool matches(BaseObject* object) override { return memberAt<uint32_t>(object, offset) == value; }

private:
    size_t offset;
    uint32_t value;
};

class ListContainsFilter : public ObjectFilter {
public:
    ListContainsFilter(size_t offset, uint32_t value) : offset(offset), value(value) {}
    bool matches(BaseObject* object) override { return listHolds(memberAt<vector<uint32_t>>(object, offset), value); }

private:
    size_t offset;
    uint32_t value;
};

class ReferenceMatchesFilter : public ObjectFilter {
public:
    ReferenceMatchesFilter(size_t offset, IEnum* enumeration, ObjectFilter* filter)
        : offset(offset), enumeration(enumeration), filter(filter) {}
    bool matches(BaseObject* object) override {
        BaseObject* item = enumeration ? enumeration->get(memberAt<uint32_t>(object, offset)) : nullptr;
        return item && accepts(filter.get(), item);
    }

private:
    size_t offset;
    RefPtr<IEnum> enumeration;
    RefPtr<ObjectFilter> filter;
};

class AnyReferenceMatchesFilter : public ObjectFilter {
public:
    AnyReferenceMatchesFilter(size_t offset, IEnum* enumeration, ObjectFilter* filter)
        : offset(offset), enumeration(enumeration), filter(filter) {}
    bool matches(BaseObject* object) override {
        if (!enumeration)
            return false;
        const vector<uint32_t>& list = memberAt<vector<uint32_t>>(object, offset);
        for (size_t i = 0; i < list.size(); ++i) {
            BaseObject* item = enumeration->get(list[i]);
            if (item && accepts(filter.get(), item))
                return true;
        }
        return false;
    }

private:
    size_t offset;
    RefPtr<IEnum> enumeration;
    RefPtr<ObjectFilter> filter;
};

FilterKey makeKey(std::initializer_list<uintptr_t> words, const string& text = string()) {
    FilterKey key;
    for (uintptr_t word : words)
        key.words.push_back(word);
    key.text = text;
    return key;
}

uintptr_t word(const void* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

// The filter in use under the key in the registry of the kind, or a new one
// filed there; without caches simply a new one.
template <class Make>
RefPtr<ObjectFilter> shared(FilterRegistry FilterCaches::*registryOf, const FilterKey& key, Make make) {
    if (!installedCaches)
        return RefPtr<ObjectFilter>(make());
    FilterRegistry& registry = installedCaches->*registryOf;
    if (ObjectFilter* found = registry.find(key))
        return RefPtr<ObjectFilter>(found);
    ObjectFilter* filter = make();
    registry.add(key, filter);
    return RefPtr<ObjectFilter>(filter);
}

}  // namespace

void ObjectFilter::retain() {
    if (++references == 1 && registry)
        registry->onValueRetained(this);
}

void ObjectFilter::release() {
    if (--references > 0)
        return;
    if (registry)
        registry->onValueReleased(this);
    else
        delete this;
}

bool operator<(const FilterKey& first, const FilterKey& second) {
    size_t count = first.words.size() < second.words.size() ? first.words.size() : second.words.size();
    for (size_t i = 0; i < count; ++i) {
        if (first.words[i] != second.words[i])
            return first.words[i] < second.words[i];
    }
    if (first.words.size() != second.words.size())
        return first.words.size() < second.words.size();
    return first.text < second.text;
}

FilterRegistry::FilterRegistry(uint32_t timeoutSeconds, TimerManager* timers) : CacheBase(timeoutSeconds, timers) {}

FilterRegistry::~FilterRegistry() {
    removeAllEntries();
}

ObjectFilter* FilterRegistry::find(const FilterKey& key) {
    CacheEntry* entry = CacheBase::find(const_cast<FilterKey*>(&key));
    return entry ? static_cast<ObjectFilter*>(entry->value) : nullptr;
}

void FilterRegistry::add(const FilterKey& key, ObjectFilter* filter) {
    CacheBase::add(new FilterKey(key), filter);
}

void FilterRegistry::onEntryRemoved(CacheEntry* entry) {
    delete static_cast<FilterKey*>(entry->key);
    if (ObjectFilter* filter = static_cast<ObjectFilter*>(entry->value)) {
        // Deleting the filter lets go of its parts, which may come back to
        // another registry: unbind first so that nothing reaches this entry.
        filter->registry = nullptr;
        delete filter;
    }
}

void FilterRegistry::bindValue(CacheEntry* entry, CacheBase* cache) {
    static_cast<ObjectFilter*>(entry->value)->registry = static_cast<FilterRegistry*>(cache);
}

bool FilterRegistry::lessEntry(const CacheEntry* first, const CacheEntry* second) {
    return *static_cast<const FilterKey*>(first->key) < *static_cast<const FilterKey*>(second->key);
}

FilterCaches* setFilterCaches(FilterCaches* caches) {
    FilterCaches* previous = installedCaches;
    installedCaches = caches;
    return previous;
}

FilterCaches* getFilterCaches() {
    return installedCaches;
}

RefPtr<ObjectFilter> notFilter(ObjectFilter* filter) {
    return shared(&FilterCaches::notFilters, makeKey({word(filter)}), [&] { return new NotFilter(filter); });
}

RefPtr<ObjectFilter> andFilter(ObjectFilter* first, ObjectFilter* second) {
    return shared(&FilterCaches::andFilters, makeKey({word(first), word(second)}),
                  [&] { return new AndFilter(first, second); });
}

RefPtr<ObjectFilter> orFilter(ObjectFilter* first, ObjectFilter* second) {
    return shared(&FilterCaches::orFilters, makeKey({word(first), word(second)}),
                  [&] { return new OrFilter(first, second); });
}

RefPtr<ObjectFilter> textMatchesFilter(size_t textOffset, const string& pattern) {
    return shared(&FilterCaches::textMatchesFilters, makeKey({textOffset}, pattern),
                  [&] { return new TextMatchesFilter(textOffset, pattern); });
}

RefPtr<ObjectFilter> fieldEqualsFilter(size_t offset, uint32_t value) {
    return shared(&FilterCaches::fieldEqualsFilters, makeKey({offset, value}),
                  [&] { return new FieldEqualsFilter(offset, value); });
}

RefPtr<ObjectFilter> listContainsFilter(size_t listOffset, uint32_t value) {
    return shared(&FilterCaches::listContainsFilters, makeKey({listOffset, value}),
                  [&] { return new ListContainsFilter(listOffset, value); });
}

RefPtr<ObjectFilter> referenceMatchesFilter(size_t offset, IEnum* enumeration, ObjectFilter* filter) {
    return shared(&FilterCaches::referenceMatchesFilters, makeKey({offset, word(enumeration), word(filter)}),
                  [&] { return new ReferenceMatchesFilter(offset, enumeration, filter); });
}

RefPtr<ObjectFilter> anyReferenceMatchesFilter(size_t listOffset, IEnum* enumeration, ObjectFilter* filter) {
    return shared(&FilterCaches::anyReferenceMatchesFilters, makeKey({listOffset, word(enumeration), word(filter)}),
                  [&] { return new AnyReferenceMatchesFilter(listOffset, enumeration, filter); });
}
