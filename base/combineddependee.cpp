#include "base/combineddependee.h"

void CombinedDependee::addListener(const RefPtr<EventListener>& listener) {
    first->addListener(listener);
    second->addListener(listener);
}

void CombinedDependee::removeListener(EventListener* listener) {
    first->removeListener(listener);
    second->removeListener(listener);
}

RefPtr<Dependee> combineDependees(const RefPtr<Dependee>& first, const RefPtr<Dependee>& second) {
    if (!first)
        return second;
    if (!second)
        return first;
    return new CombinedDependee(first, second);
}
