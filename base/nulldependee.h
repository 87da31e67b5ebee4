#pragma once
// The source that never fires: it keeps no listeners. The default change
// event of things that never change.

#include "base/event.h"

class NullDependee : public Dependee {
public:
    void addListener(const RefPtr<EventListener>&) override {}
    void removeListener(EventListener*) override {}
};

// The one process-wide instance (borrowed; it is made on first use and is
// never freed, so late subscriptions can still let go of it at exit).
Dependee* getNullDependee();
