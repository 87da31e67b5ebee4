#pragma once
// A live filtered view of an enumeration: the items of the source that an
// `ObjectFilter` accepts, in the source's order, following the source's
// changes. An object that changes so that it starts to match arrives as
// added (0), one that stops matching leaves as removed (2); changes of
// objects outside the view are not passed on.

#include "base/enum.h"
#include "common/objectfilter.h"
#include "refptr.h"
#include "set.h"

class FilteredEnum : public ForwardingEnum {
public:
    // Subscribes to the source, then collects the matching items.
    FilteredEnum(IEnum* source, ObjectFilter* filter);
    ~FilteredEnum() override;

    // The source's item when it matched when last tested; else null.
    BaseObject* get(uint32_t id) override;
    // The next item of the source that matches now.
    BaseObject* next(BaseObject* item) override;
    RefCounted* subscribe(const EnumCallback& callback) override;

    size_t matchedCount() const { return matched.size(); }

private:
    void scan();
    void onSourceChange(ListChange code, BaseObject* object);

    RefPtr<ObjectFilter> filter;
    set<uint32_t> matched;
    RefPtr<CallbackList> callbacks;
    // Last: the subscription goes first when the view dies.
    RefPtr<RefCounted> subscription;
};

// The source itself for a null filter; otherwise a new view (count 0).
IEnum* filterEnum(IEnum* source, ObjectFilter* filter);
