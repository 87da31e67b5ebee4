#include "common/filteredenum.h"

#include "base/object.h"

FilteredEnum::FilteredEnum(IEnum* source, ObjectFilter* filter) : ForwardingEnum(source), filter(filter) {
    CallbackList::create(callbacks);
    subscription = source->subscribe(EnumCallback(this, &FilteredEnum::onSourceChange));
    scan();
}

FilteredEnum::~FilteredEnum() {
    subscription = nullptr;
}

BaseObject* FilteredEnum::get(uint32_t id) {
    return matched.contains(id) ? inner->get(id) : nullptr;
}

BaseObject* FilteredEnum::next(BaseObject* item) {
    for (BaseObject* at = inner->next(item); at; at = inner->next(at)) {
        if (filter->matches(at))
            return at;
    }
    return nullptr;
}

RefCounted* FilteredEnum::subscribe(const EnumCallback& callback) {
    return callbacks->connect(callback);
}

void FilteredEnum::scan() {
    for (BaseObject* at = inner->next(nullptr); at; at = inner->next(at)) {
        if (filter->matches(at))
            matched.insert(at->getId());
    }
}

void FilteredEnum::onSourceChange(ListChange code, BaseObject* object) {
    // A callback may drop the last reference to the view.
    RefPtr<FilteredEnum> self(this);
    RefPtr<CallbackList> listeners(callbacks);
    if (!object) {
        if (code != ListChange::reset)
            return;
        matched.clear();
        scan();
        listeners->emit(ListChange::reset, nullptr);
        return;
    }
    uint32_t id = object->getId();
    bool known = matched.contains(id);
    if (filter->matches(object)) {
        if (!known) {
            if (code == ListChange::removed)
                return;
            matched.insert(id);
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

IEnum* filterEnum(IEnum* source, ObjectFilter* filter) {
    if (!filter)
        return source;
    return new FilteredEnum(source, filter);
}
