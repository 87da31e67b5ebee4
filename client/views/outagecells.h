#pragma once
// What the outage lists show of a record that is more than one member: the
// duration of a resolved outage, or for one that lasts the time since it
// began (redrawn as that grows); and a reference followed to a name (the
// outage's service to its probe's name).

#include "base/convertor.h"
#include "core/refptr.h"

#include <stddef.h>

class IEnum;

// Display only, over a whole OutageRecord: the duration in the time-interval
// form when it is not 0, else the age of the start time through `age`
// (whose event source it forwards).
Convertor* createOutageDurationConvertor(Convertor* age);
// Display only, over a u32 id: the object of `objects` with that id, its
// u32 member at the offset shown through `inner` (empty for an unknown id).
// Fires when either enumeration's names may have changed (inner's event).
Convertor* createIndirectConvertor(IEnum* objects, size_t memberOffset, const RefPtr<Convertor>& inner);
