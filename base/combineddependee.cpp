#include "base/combineddependee.h"

void CombinedDependee::addListener(EventListener* listener) {
    first->addListener(listener);
    second->addListener(listener);
}

void CombinedDependee::removeListener(EventListener* listener) {
    first->removeListener(listener);
    second->removeListener(listener);
}

Dependee* combineDependees(Dependee* first, Dependee* second) {
    if (!first)
        return second;
    if (!second)
        return first;
    return new CombinedDependee(first, second);
}
