#include "common/filteredenum.h"

#include "base/object.h"
#include "core/vector.h"

FilteredEnum::FilteredEnum(IEnum* source, ObjectFilter* filter) : ForwardingEnum(source), filter(filter) {
    CallbackList::create(callbacks);
    subscription = source->subscribe(EnumCallback(this, &FilteredEnum::onSourceChange));
    scan();
}

FilteredEnum::~FilteredEnum() {
    subscription = nullptr;
}

BaseObject* FilteredEnum::get(uint32_t id) {
    if (!filter)
        return inner->get(id);
    return matched.contains(id) ? inner->get(id) : nullptr;
}

BaseObject* FilteredEnum::next(BaseObject* item) {
    for (BaseObject* at = inner->next(item); at; at = inner->next(at)) {
        if (admits(at))
            return at;
    }
    return nullptr;
}

RefPtr<Subscription> FilteredEnum::subscribe(const EnumCallback& callback) {
    return callbacks->connect(callback);
}

size_t FilteredEnum::matchedCount() {
    if (filter)
        return matched.size();
    size_t count = 0;
    for (BaseObject* at = inner->next(nullptr); at; at = inner->next(at))
        ++count;
    return count;
}

void FilteredEnum::scan() {
    matched.clear();
    if (!filter)
        return;
    for (BaseObject* at = inner->next(nullptr); at; at = inner->next(at)) {
        if (filter->matches(at))
            matched[at->getId()] = true;
    }
}

void FilteredEnum::setFilter(ObjectFilter* newFilter) {
    // A callback may drop the last reference to the view.
    RefPtr<FilteredEnum> self(this);
    RefPtr<CallbackList> listeners(callbacks);
    vector<RefPtr<BaseObject>> leaving;
    vector<RefPtr<BaseObject>> arriving;
    for (BaseObject* at = inner->next(nullptr); at; at = inner->next(at)) {
        // What the listeners were told, not a new test of the old filter.
        bool was = !filter || matched.contains(at->getId());
        bool now = !newFilter || newFilter->matches(at);
        if (was && !now)
            leaving.push_back(at);
        else if (now && !was)
            arriving.push_back(at);
    }
    filter = newFilter;
    scan();
    for (const RefPtr<BaseObject>& item : leaving)
        listeners->emit(ListChange::removed, item.get());
    for (const RefPtr<BaseObject>& item : arriving)
        listeners->emit(ListChange::added, item.get());
}

void FilteredEnum::onSourceChange(ListChange code, BaseObject* object) {
    // A callback may drop the last reference to the view.
    RefPtr<FilteredEnum> self(this);
    RefPtr<CallbackList> listeners(callbacks);
    if (!object) {
        if (code != ListChange::reset)
            return;
        scan();
        listeners->emit(ListChange::reset, nullptr);
        return;
    }
    if (!filter) {
        listeners->emit(code, object);
        return;
    }
    uint32_t id = object->getId();
    bool known = matched.contains(id);
    if (filter->matches(object)) {
        if (!known) {
            if (code == ListChange::removed)
                return;
            matched[id] = true;
            listeners->emit(ListChange::added, object);
            return;
        }
        if (code == ListChange::removed)
            matched.erase(id);
        listeners->emit(code, object);
        return;
    }
    if (known) {
        matched.erase(id);
        listeners->emit(ListChange::removed, object);
    }
}

RefPtr<IEnum> filterEnum(const RefPtr<IEnum>& source, const RefPtr<ObjectFilter>& filter) {
    if (!filter)
        return source;
    return new FilteredEnum(source, filter);
}
