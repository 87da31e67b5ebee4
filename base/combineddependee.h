#pragma once
// Two sources seen as one: a listener added to the combination listens to
// both.

#include "base/event.h"
#include "core/refptr.h"

class CombinedDependee : public Dependee {
public:
    CombinedDependee(Dependee* first, Dependee* second) : first(first), second(second) {}
    void addListener(const RefPtr<EventListener>& listener) override;
    void removeListener(EventListener* listener) override;

private:
    RefPtr<Dependee> first;
    RefPtr<Dependee> second;
};

// One of them when the other is null (possibly null), otherwise a new
// combination.
RefPtr<Dependee> combineDependees(const RefPtr<Dependee>& first, const RefPtr<Dependee>& second);
