#pragma once
// A live filtered view of an enumeration: the items of the source that an
// `ObjectFilter` accepts (every item for a null filter), in the source's
// order, following the source's changes. An object that changes so that it
// starts to match arrives as added (0), one that stops matching leaves as
// removed (2); changes of objects outside the view are not passed on. A new
// filter is a change of the view too: the items it lets in arrive and those
// it keeps out leave, one by one, and the rest stays as it is.

#include "base/enum.h"
#include "common/objectfilter.h"
#include "core/idmap.h"
#include "core/refptr.h"

class FilteredEnum : public ForwardingEnum {
public:
    // Subscribes to the source, then collects the matching items.
    FilteredEnum(IEnum* source, ObjectFilter* filter);
    ~FilteredEnum() override;

    // The source's item when it matched when last tested; else null.
    BaseObject* get(uint32_t id) override;
    // The next item of the source that matches now.
    BaseObject* next(BaseObject* item) override;
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override;

    // Tests every item of the source with the new filter, then announces the
    // removed items and the added ones, each in the source's order.
    void setFilter(ObjectFilter* filter);
    ObjectFilter* getFilter() const { return filter.get(); }
    // Items matched (for a null filter: those of the source).
    size_t matchedCount();

private:
    bool admits(BaseObject* item) { return !filter || filter->matches(item); }
    void scan();
    void onSourceChange(ListChange code, BaseObject* object);

    RefPtr<ObjectFilter> filter;
    // The ids that matched when last tested; kept only under a filter.
    IdMap<bool> matched;
    RefPtr<CallbackList> callbacks;
    // Last: the subscription goes first when the view dies.
    RefPtr<Subscription> subscription;
};

// The source itself for a null filter; otherwise a new view.
RefPtr<IEnum> filterEnum(const RefPtr<IEnum>& source, const RefPtr<ObjectFilter>& filter);
