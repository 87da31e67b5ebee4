#pragma once
// The enumeration behind a filter combo box of an object table: the items of
// a value enumeration (device types, groups, versions...), each named with
// the number of listed objects that carry it ("Router -- 3") and drawn light
// grey when none does, and the filter that admits the objects of a chosen
// value. The counts follow the changes of both enumerations object by
// object.
//
// How an object carries a value is a ValueMatcher's business: a u32 member
// equal to it, a list member holding it, or a member referring to another
// object that carries it. A matcher that can name the values an object may
// carry (`candidates`) lets the counter find an object's value by lookup;
// others are asked value by value. The filters of one table count their
// rows together, in one walk (`setObjectsOfAll`).

#include "base/enum.h"
#include "common/objectfilter.h"
#include "core/idmap.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

// Values read in place: a member of an object, or the elements of a list
// member.
struct ValueSpan {
    const uint32_t* values = nullptr;
    size_t count = 0;
};

class ValueMatcher : public RefCounted {
public:
    // The filter that admits the objects carrying the value.
    virtual RefPtr<ObjectFilter> makeFilter(uint32_t value) = 0;
    virtual bool test(const BaseObject* object, uint32_t value) = 0;
    // Points the span at the values the object may carry, in no order, as
    // long as the object stays unchanged; false when the matcher cannot
    // tell (then every value is tested).
    virtual bool candidates(const BaseObject* object, ValueSpan& values);
};

// The u32 member at the byte offset equals the value.
RefPtr<ValueMatcher> createMemberMatcher(size_t memberOffset);
// The vector<uint32_t> member at the byte offset holds the value.
RefPtr<ValueMatcher> createListMemberMatcher(size_t memberOffset);
// The u32 member at the offset is the id of an object of the resolver that
// the inner matcher accepts.
RefPtr<ValueMatcher> createIndirectMatcher(size_t memberOffset, IEnum* resolver, const RefPtr<ValueMatcher>& inner);

class RelatedCounter : public ForwardingEnum {
public:
    RelatedCounter(IEnum* objects, IEnum* values, ValueMatcher* filterMatcher, ValueMatcher* countMatcher);
    ~RelatedCounter() override;

    // The value's name, followed by " -- " and its count when that is not 0.
    string getName(BaseObject* item) override;
    // Light grey for a value no object carries.
    Color getTextColor(BaseObject* item) override;
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override;

    // Makes both matchers look through the member at the offset into the
    // resolver's objects. Meant right after construction, before objects are
    // set; the counts are not rebuilt.
    void addIndirection(size_t memberOffset, IEnum* resolver);
    // Counts these objects from now on (null: none); always rebuilds.
    void setObjects(IEnum* objects);
    // setObjects of every counter with the same objects, counted in one walk
    // over them; each counter notifies its reset.
    static void setObjectsOfAll(const vector<RefPtr<RelatedCounter>>& counters, IEnum* objects);
    void select(uint32_t value);
    // The filter of the last selected value (kept by the counter).
    ObjectFilter* getFilter() const { return selectedFilter.get(); }

    // The number of objects counted under the value (-1: no value).
    uint32_t countOf(uint32_t value) const;

private:
    uint32_t valueOf(BaseObject* object, uint32_t excluded = BaseObject::noId);
    void set(uint32_t objectId, uint32_t value);
    void remove(uint32_t objectId);
    void rebuild();
    void subscribeObjects(IEnum* newObjects);
    // Empties the counters' maps and counts the objects under each.
    static void countAll(RelatedCounter* const* counters, size_t count, IEnum* objects);
    void renumberValues();
    void notify(ListChange code, uint32_t value);
    void onObjectChange(ListChange code, BaseObject* object);
    void onValueChange(ListChange code, BaseObject* item);

    RefPtr<IEnum> objects;
    RefPtr<ValueMatcher> countMatcher;
    RefPtr<ValueMatcher> filterMatcher;
    RefPtr<ObjectFilter> countFilter;
    RefPtr<ObjectFilter> selectedFilter;
    IdMap<uint32_t> objectValues;
    map<uint32_t, uint32_t> counts;
    // The position of each item of the value enumeration in its order:
    // exactly its items, renumbered whenever one comes or goes.
    IdMap<uint32_t> valueOrder;
    RefPtr<CallbackList> notifier;
    // Last: they go first when the counter dies.
    RefPtr<Subscription> valuesSubscription;
    RefPtr<Subscription> objectsSubscription;
};

// New counters (count 0). The first makes both matchers from the offset
// (list member matchers when `listMember`).
RefPtr<RelatedCounter> createRelatedCounter(IEnum* objects, size_t memberOffset, IEnum* values, bool listMember);
RefPtr<RelatedCounter> createRelatedCounter(IEnum* objects, IEnum* values, ValueMatcher* filterMatcher,
                                     ValueMatcher* countMatcher);
