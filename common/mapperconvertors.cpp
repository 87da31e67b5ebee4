#include "common/mapperconvertors.h"

#include "base/enum.h"
#include "base/event.h"
#include "base/object.h"
#include "common/objectfilter.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <algorithm>

namespace {

const uint32_t unset = 0xFFFFFFFFu;

class MapperConvertor : public Convertor {
public:
    MapperConvertor(IEnum* enumeration, size_t keyOffset, size_t valueOffset, Convertor* element, bool multiline,
                    bool keyIsList)
        : enumeration(enumeration),
          keyOffset(keyOffset),
          valueOffset(valueOffset),
          element(element),
          separator(multiline ? "\r\n" : ", "),
          keyIsList(keyIsList) {}

    void fromString(void* value, const string&) override { *static_cast<uint32_t*>(value) = unset; }
    bool isSet(const void* value) override { return *static_cast<const uint32_t*>(value) != unset; }
    void reset(void* value) override { *static_cast<uint32_t*>(value) = unset; }

protected:
    void appendObject(string& text, BaseObject* object) {
        if (!text.empty())
            text.append(separator);
        if (object)
            text.append(element->toString(reinterpret_cast<const char*>(object) + valueOffset));
    }
    // The keys of an object: its key member, or every element of its list.
    void keysOf(BaseObject* object, vector<uint32_t>& keys) const {
        const char* member = reinterpret_cast<const char*>(object) + keyOffset;
        if (keyIsList)
            keys = *reinterpret_cast<const vector<uint32_t>*>(member);
        else {
            keys.clear();
            keys.push_back(*reinterpret_cast<const uint32_t*>(member));
        }
    }

    RefPtr<IEnum> enumeration;
    size_t keyOffset;
    size_t valueOffset;
    RefPtr<Convertor> element;
    string separator;
    bool keyIsList;
};

// Walking the enumeration for every cell costs a fifth of a millisecond at
// 20,000 objects: fine for the visible cells, far too slow for sorting a
// column (two texts per comparison). So the walk is done once into an index
// of key -> ids in the enumeration's order, dropped at any change
// notification and made again at the next text. An enumeration that takes
// no subscription never changes, so its index stays.
class FastMapperConvertor : public MapperConvertor {
public:
    FastMapperConvertor(RefCounted* holder, IEnum* enumeration, size_t keyOffset, size_t valueOffset,
                        const RefPtr<Convertor>& element, bool multiline, bool keyIsList, ObjectFilter* only)
        : MapperConvertor(enumeration, keyOffset, valueOffset, element, multiline, keyIsList),
          holder(holder),
          only(only),
          indexed(false) {
        subscription = enumeration->subscribe(EnumCallback(this, &FastMapperConvertor::onEnumChange));
    }
    ~FastMapperConvertor() override { subscription = nullptr; }

    string toString(const void* value) override {
        if (!indexed)
            buildIndex();
        string text;
        map<uint32_t, vector<uint32_t>>::const_iterator found = idsByKey.find(*static_cast<const uint32_t*>(value));
        if (found == idsByKey.end())
            return text;
        const vector<uint32_t>& ids = found->value;
        for (size_t i = 0; i < ids.size(); ++i) {
            // Gone without a notification: a walk would not meet it either.
            if (BaseObject* object = enumeration->get(ids[i]))
                appendObject(text, object);
        }
        return text;
    }
    string describe() override { return "fast mapper"; }

private:
    void buildIndex() {
        idsByKey.clear();
        vector<uint32_t> keys;
        for (BaseObject* object = enumeration->next(nullptr); object; object = enumeration->next(object)) {
            if (only && !only->matches(object))
                continue;
            keysOf(object, keys);
            uint32_t id = object->getId();
            for (size_t i = 0; i < keys.size(); ++i) {
                vector<uint32_t>& ids = idsByKey[keys[i]];
                // A key listed twice by one object shows it once.
                if (ids.empty() || ids[ids.size() - 1] != id)
                    ids.push_back(id);
            }
        }
        indexed = true;
    }
    void onEnumChange(ListChange, BaseObject*) {
        if (!indexed)
            return;
        indexed = false;
        idsByKey.clear();
    }

    RefPtr<RefCounted> holder;
    RefPtr<ObjectFilter> only;
    map<uint32_t, vector<uint32_t>> idsByKey;
    bool indexed;
    RefPtr<Subscription> subscription;
};

class MultiMapperConvertor : public MapperConvertor {
public:
    MultiMapperConvertor(IEnum* source, IEnum* enumeration, size_t keyOffset, size_t valueOffset,
                         const RefPtr<Convertor>& element, bool multiline, bool keyIsList)
        : MapperConvertor(enumeration, keyOffset, valueOffset, element, multiline, keyIsList),
          source(source),
          changed(new Dependee) {
        rebuild();
        enumSubscription = enumeration->subscribe(EnumCallback(this, &MultiMapperConvertor::onEnumChange));
        if (source)
            sourceSubscription = source->subscribe(EnumCallback(this, &MultiMapperConvertor::onSourceChange));
    }
    ~MultiMapperConvertor() override {
        sourceSubscription = nullptr;
        enumSubscription = nullptr;
    }

    string toString(const void* value) override {
        string text;
        map<uint32_t, vector<uint32_t>>::const_iterator found = idsByKey.find(*static_cast<const uint32_t*>(value));
        if (found == idsByKey.end())
            return text;
        const vector<uint32_t>& ids = found->value;
        for (size_t i = 0; i < ids.size(); ++i)
            appendObject(text, enumeration->get(ids[i]));
        return text;
    }
    string describe() override { return "multi mapper"; }
    Dependee* getDependee() override { return changed.get(); }

private:
    void rebuild() {
        idsByKey.clear();
        keysById.clear();
        for (BaseObject* object = enumeration->next(nullptr); object; object = enumeration->next(object))
            add(object);
    }

    bool add(BaseObject* object) {
        uint32_t id = object->getId();
        vector<uint32_t> keys;
        keysOf(object, keys);
        bool changedTable = remove(id, &keys);
        if (keys.empty())
            return changedTable;
        vector<uint32_t>& recorded = keysById[id];
        for (size_t i = 0; i < keys.size(); ++i) {
            vector<uint32_t>& ids = idsByKey[keys[i]];
            uint32_t* at = std::lower_bound(ids.begin(), ids.end(), id);
            if (at != ids.end() && *at == id)
                continue;
            ids.insert(at, id);
            recorded.push_back(keys[i]);
            changedTable = true;
        }
        return changedTable;
    }

    // Takes the object off every key it was listed under. With `keeping`,
    // keys in it stay (the object is about to be listed under them again).
    bool remove(uint32_t id, const vector<uint32_t>* keeping = nullptr) {
        map<uint32_t, vector<uint32_t>>::iterator recorded = keysById.find(id);
        if (recorded == keysById.end())
            return false;
        bool changedTable = false;
        vector<uint32_t> kept;
        const vector<uint32_t>& keys = recorded->value;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keeping && std::find(keeping->begin(), keeping->end(), keys[i]) != keeping->end()) {
                kept.push_back(keys[i]);
                continue;
            }
            map<uint32_t, vector<uint32_t>>::iterator listed = idsByKey.find(keys[i]);
            if (listed != idsByKey.end()) {
                vector<uint32_t>& ids = listed->value;
                uint32_t* at = std::lower_bound(ids.begin(), ids.end(), id);
                if (at != ids.end() && *at == id)
                    ids.erase(at);
                if (ids.empty())
                    idsByKey.erase(listed);
            }
            changedTable = true;
        }
        if (kept.empty())
            keysById.erase(recorded);
        else
            recorded->value = kept;
        return changedTable;
    }

    void onEnumChange(ListChange code, BaseObject* object) {
        bool changedTable = false;
        if (code == ListChange::reset) {
            rebuild();
            changedTable = true;
        } else if (object && (code == ListChange::added || code == ListChange::changed)) {
            changedTable = add(object);
        } else if (object && code == ListChange::removed) {
            changedTable = remove(object->getId());
        }
        if (changedTable)
            fire();
    }

    void onSourceChange(ListChange code, BaseObject*) {
        if (code == ListChange::reset)
            rebuild();
        fire();
    }

    void fire() {
        RefPtr<Dependee> events(changed);
        events->fire();
    }

    RefPtr<IEnum> source;
    RefPtr<Dependee> changed;
    // Key -> ascending ids of the objects listing it, and back, so that a
    // change takes an object off the keys it no longer has.
    map<uint32_t, vector<uint32_t>> idsByKey;
    map<uint32_t, vector<uint32_t>> keysById;
    RefPtr<Subscription> enumSubscription;
    RefPtr<Subscription> sourceSubscription;
};

}  // namespace

RefPtr<Convertor> createFastMapperConvertor(RefCounted* holder, IEnum* enumeration, size_t keyOffset,
                                            size_t valueOffset, const RefPtr<Convertor>& element,
                                            const MapperArgs& args) {
    return new FastMapperConvertor(holder, enumeration, keyOffset, valueOffset, element, args.isMultiline,
                                   args.isKeyList, args.onlyFilter);
}

RefPtr<Convertor> createMultiMapperConvertor(IEnum* source, IEnum* enumeration, size_t keyOffset, size_t valueOffset,
                                             const RefPtr<Convertor>& element, const MapperArgs& args) {
    return new MultiMapperConvertor(source, enumeration, keyOffset, valueOffset, element, args.isMultiline,
                                    args.isKeyList);
}
