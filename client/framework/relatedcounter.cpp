#include "client/framework/relatedcounter.h"

#include "base/object.h"

#include <algorithm>

namespace {

template <class T>
const T& memberAt(const BaseObject* object, size_t offset) {
    return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(object) + offset);
}

class MemberMatcher : public ValueMatcher {
public:
    explicit MemberMatcher(size_t offset) : offset(offset) {}
    RefPtr<ObjectFilter> makeFilter(uint32_t value) override { return fieldEqualsFilter(offset, value); }
    bool test(const BaseObject* object, uint32_t value) override { return memberAt<uint32_t>(object, offset) == value; }
    bool candidates(const BaseObject* object, ValueSpan& values) override {
        values.values = &memberAt<uint32_t>(object, offset);
        values.count = 1;
        return true;
    }

private:
    size_t offset;
};

class ListMemberMatcher : public ValueMatcher {
public:
    explicit ListMemberMatcher(size_t offset) : offset(offset) {}
    RefPtr<ObjectFilter> makeFilter(uint32_t value) override { return listContainsFilter(offset, value); }
    bool test(const BaseObject* object, uint32_t value) override {
        for (uint32_t held : memberAt<vector<uint32_t>>(object, offset)) {
            if (held == value)
                return true;
        }
        return false;
    }
    bool candidates(const BaseObject* object, ValueSpan& values) override {
        const vector<uint32_t>& held = memberAt<vector<uint32_t>>(object, offset);
        values.values = held.data();
        values.count = held.size();
        return true;
    }

private:
    size_t offset;
};

class IndirectMatcher : public ValueMatcher {
public:
    IndirectMatcher(size_t offset, IEnum* resolver, const RefPtr<ValueMatcher>& inner)
        : offset(offset), resolver(resolver), inner(inner) {}
    RefPtr<ObjectFilter> makeFilter(uint32_t value) override {
        RefPtr<ObjectFilter> innerFilter = inner->makeFilter(value);
        return referenceMatchesFilter(offset, resolver.get(), innerFilter.get());
    }
    bool test(const BaseObject* object, uint32_t value) override {
        BaseObject* target = resolver->get(memberAt<uint32_t>(object, offset));
        return target && inner->test(target, value);
    }
    bool candidates(const BaseObject* object, ValueSpan& values) override {
        BaseObject* target = resolver->get(memberAt<uint32_t>(object, offset));
        if (!target) {
            values = ValueSpan();
            return true;
        }
        return inner->candidates(target, values);
    }

private:
    size_t offset;
    RefPtr<IEnum> resolver;
    RefPtr<ValueMatcher> inner;
};

}  // namespace

bool ValueMatcher::candidates(const BaseObject*, ValueSpan&) {
    return false;
}

RefPtr<ValueMatcher> createMemberMatcher(size_t memberOffset) {
    return new MemberMatcher(memberOffset);
}

RefPtr<ValueMatcher> createListMemberMatcher(size_t memberOffset) {
    return new ListMemberMatcher(memberOffset);
}

RefPtr<ValueMatcher> createIndirectMatcher(size_t memberOffset, IEnum* resolver, const RefPtr<ValueMatcher>& inner) {
    return new IndirectMatcher(memberOffset, resolver, inner);
}

RelatedCounter::RelatedCounter(IEnum* objects, IEnum* values, ValueMatcher* filterMatcher, ValueMatcher* countMatcher)
    : ForwardingEnum(values), objects(objects), countMatcher(countMatcher), filterMatcher(filterMatcher) {
    CallbackList::create(notifier);
    valuesSubscription = values->subscribe(EnumCallback(this, &RelatedCounter::onValueChange));
    renumberValues();
    if (objects) {
        objectsSubscription = objects->subscribe(EnumCallback(this, &RelatedCounter::onObjectChange));
        rebuild();
    }
    select(BaseObject::noId);
}

RelatedCounter::~RelatedCounter() {
    objectsSubscription = nullptr;
    valuesSubscription = nullptr;
}

string RelatedCounter::getName(BaseObject* item) {
    string name = inner->getName(item);
    uint32_t count = item ? countOf(item->getId()) : 0;
    if (count != 0) {
        name += " -- ";
        char digits[16];
        int length = 0;
        do {
            digits[length++] = char('0' + count % 10);
            count /= 10;
        } while (count);
        while (length)
            name += digits[--length];
    }
    return name;
}

Color RelatedCounter::getTextColor(BaseObject* item) {
    if (!item || countOf(item->getId()) == 0)
        return Color::fromRgb(200, 200, 200);
    return inner->getTextColor(item);
}

RefPtr<Subscription> RelatedCounter::subscribe(const EnumCallback& callback) {
    return callback ? notifier->connect(callback) : nullptr;
}

uint32_t RelatedCounter::countOf(uint32_t value) const {
    map<uint32_t, uint32_t>::const_iterator found = counts.find(value);
    return found == counts.end() ? 0 : found->value;
}

void RelatedCounter::addIndirection(size_t memberOffset, IEnum* resolver) {
    filterMatcher = createIndirectMatcher(memberOffset, resolver, filterMatcher.get());
    countMatcher = createIndirectMatcher(memberOffset, resolver, countMatcher.get());
}

void RelatedCounter::subscribeObjects(IEnum* newObjects) {
    objectsSubscription = nullptr;
    objects = newObjects;
    if (objects)
        objectsSubscription = objects->subscribe(EnumCallback(this, &RelatedCounter::onObjectChange));
}

void RelatedCounter::setObjects(IEnum* newObjects) {
    subscribeObjects(newObjects);
    rebuild();
}

void RelatedCounter::select(uint32_t value) {
    selectedFilter = filterMatcher->makeFilter(value);
    countFilter = countMatcher->makeFilter(value);
}

uint32_t RelatedCounter::valueOf(BaseObject* object, uint32_t excluded) {
    ValueSpan candidates;
    if (countMatcher->candidates(object, candidates)) {
        // The first of the object's values in the value enumeration's order.
        uint32_t best = BaseObject::noId;
        uint32_t bestOrder = BaseObject::noId;
        for (size_t i = 0; i < candidates.count; ++i) {
            uint32_t candidate = candidates.values[i];
            if (candidate == excluded || candidate == BaseObject::noId)
                continue;
            const uint32_t* position = valueOrder.find(candidate);
            if (!position)
                continue;
            if (best == BaseObject::noId || *position < bestOrder) {
                best = candidate;
                bestOrder = *position;
            }
        }
        return best;
    }
    for (BaseObject* item = inner->next(nullptr); item; item = inner->next(item)) {
        uint32_t id = item->getId();
        if (id != excluded && countMatcher->test(object, id))
            return id;
    }
    return BaseObject::noId;
}

void RelatedCounter::set(uint32_t objectId, uint32_t value) {
    if (uint32_t* found = objectValues.find(objectId)) {
        if (*found == value)
            return;
        remove(objectId);
    }
    objectValues[objectId] = value;
    ++counts[value];
}

void RelatedCounter::remove(uint32_t objectId) {
    uint32_t* found = objectValues.find(objectId);
    if (!found)
        return;
    uint32_t value = *found;
    objectValues.erase(objectId);
    map<uint32_t, uint32_t>::iterator count = counts.find(value);
    if (count == counts.end())
        return;
    if (--count->value == 0)
        counts.erase(value);
    notify(ListChange::changed, value);
}

void RelatedCounter::rebuild() {
    // Also from the constructor, where a reference to this would end it.
    RelatedCounter* self = this;
    countAll(&self, 1, objects.get());
}

void RelatedCounter::setObjectsOfAll(const vector<RefPtr<RelatedCounter>>& counters, IEnum* objects) {
    vector<RelatedCounter*> each;
    for (const RefPtr<RelatedCounter>& counter : counters) {
        counter->subscribeObjects(objects);
        each.push_back(counter.get());
    }
    countAll(each.data(), each.size(), objects);
}

void RelatedCounter::countAll(RelatedCounter* const* counters, size_t count, IEnum* objects) {
    if (count == 0)
        return;
    for (size_t i = 0; i < count; ++i) {
        counters[i]->objectValues.clear();
        counters[i]->counts.clear();
    }
    // One walk for every counter: the walk over a large mirror's scattered
    // objects costs more than reading a member of each.
    vector<BaseObject*> rows;
    size_t room = 0;
    for (BaseObject* object = objects ? objects->next(nullptr) : nullptr; object; object = objects->next(object)) {
        if (rows.size() == room) {
            room = room ? 2 * room : 1024;
            rows.reserve(room);
        }
        rows.push_back(object);
    }
    // Rows come in runs of one value (a status, a type): each counter keeps
    // the count of its last value at hand.
    struct Tally {
        RelatedCounter* counter;
        uint32_t lastValue;
        uint32_t* lastCount;
    };
    vector<Tally> tallies;
    for (size_t i = 0; i < count; ++i) {
        counters[i]->objectValues.reserve(rows.size());
        tallies.push_back(Tally{counters[i], BaseObject::noId, nullptr});
    }
    for (BaseObject* object : rows) {
        uint32_t id = object->getId();
        for (Tally& tally : tallies) {
            uint32_t value = tally.counter->valueOf(object);
            tally.counter->objectValues[id] = value;
            if (!tally.lastCount || value != tally.lastValue) {
                tally.lastValue = value;
                tally.lastCount = &tally.counter->counts[value];
            }
            ++*tally.lastCount;
        }
    }
    for (size_t i = 0; i < count; ++i)
        counters[i]->notifier->emit(ListChange::reset, nullptr);
}

void RelatedCounter::renumberValues() {
    valueOrder.clear();
    uint32_t position = 0;
    for (BaseObject* item = inner->next(nullptr); item; item = inner->next(item))
        valueOrder[item->getId()] = position++;
}

void RelatedCounter::notify(ListChange code, uint32_t value) {
    // Objects without a value are counted under -1, which no item shows.
    BaseObject* item = value == BaseObject::noId ? nullptr : inner->get(value);
    if (item)
        notifier->emit(code, item);
}

void RelatedCounter::onObjectChange(ListChange code, BaseObject* object) {
    RefPtr<RelatedCounter> self(this);
    switch (code) {
    case ListChange::added: {
        uint32_t value = valueOf(object);
        set(object->getId(), value);
        notify(ListChange::changed, value);
        break;
    }
    case ListChange::changed: {
        uint32_t* found = objectValues.find(object->getId());
        uint32_t stored = found ? *found : BaseObject::noId;
        uint32_t value = valueOf(object);
        if (stored != value || !found) {
            remove(object->getId());
            set(object->getId(), value);
            notify(ListChange::changed, value);
        }
        break;
    }
    case ListChange::removed:
        remove(object->getId());
        break;
    case ListChange::reset:
        rebuild();
        break;
    default:
        break;
    }
}

void RelatedCounter::onValueChange(ListChange code, BaseObject* item) {
    RefPtr<RelatedCounter> self(this);
    if (code == ListChange::added || code == ListChange::removed || code == ListChange::reset)
        renumberValues();
    if (!objects)
        return;
    switch (code) {
    case ListChange::added: {
        uint32_t value = item->getId();
        for (BaseObject* object = objects->next(nullptr); object; object = objects->next(object)) {
            if (countMatcher->test(object, value) && valueOf(object) == value) {
                set(object->getId(), value);
            }
        }
        notifier->emit(ListChange::added, item);
        break;
    }
    case ListChange::changed:
        notifier->emit(ListChange::changed, item);
        break;
    case ListChange::removed: {
        // The objects counted under the leaving value move to the next value
        // they carry (or none), so the remaining counts stay right.
        uint32_t value = item->getId();
        vector<uint32_t> moved;
        objectValues.forEach([&](uint32_t objectId, uint32_t held) {
            if (held == value)
                moved.push_back(objectId);
        });
        std::sort(moved.begin(), moved.end());
        for (uint32_t objectId : moved) {
            BaseObject* object = objects->get(objectId);
            uint32_t next = object ? valueOf(object, value) : BaseObject::noId;
            if (uint32_t* found = objectValues.find(objectId))
                *found = next;
            ++counts[next];
            map<uint32_t, uint32_t>::iterator count = counts.find(value);
            if (count != counts.end() && --count->value == 0)
                counts.erase(value);
            notify(ListChange::changed, next);
        }
        notifier->emit(ListChange::removed, item);
        break;
    }
    case ListChange::reset:
        rebuild();
        break;
    default:
        break;
    }
}

RefPtr<RelatedCounter> createRelatedCounter(IEnum* objects, size_t memberOffset, IEnum* values, bool listMember) {
    RefPtr<ValueMatcher> filterMatcher =
        listMember ? createListMemberMatcher(memberOffset) : createMemberMatcher(memberOffset);
    RefPtr<ValueMatcher> countMatcher =
        listMember ? createListMemberMatcher(memberOffset) : createMemberMatcher(memberOffset);
    return new RelatedCounter(objects, values, filterMatcher.get(), countMatcher.get());
}

RefPtr<RelatedCounter> createRelatedCounter(IEnum* objects, IEnum* values, ValueMatcher* filterMatcher,
                                     ValueMatcher* countMatcher) {
    return new RelatedCounter(objects, values, filterMatcher, countMatcher);
}
