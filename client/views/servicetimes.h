#pragma once
// The "Time Up" and "Time Down" rows of the service editor: which time each
// shows, and how, depends on the service's status. An up (or unstable)
// service shows how long it has been up as an age and when it last went
// down as a date; a down (or acked) one the reverse; an unknown one both
// last changes as dates.

#include "base/convertor.h"
#include "core/refptr.h"

#include <stdint.h>

class Service;

struct ServiceTime {
    // The member shown (seconds since 1970).
    uint32_t Service::*member;
    // An age (the time since), else a date.
    bool age;
};

ServiceTime serviceTimeUp(uint32_t status);
ServiceTime serviceTimeDown(uint32_t status);

// Display only, over a whole Service: its "Time Up" (up) or "Time Down"
// row through `age` or `date`; forwards the age's event source, so that
// the age is redrawn as it grows.
RefPtr<Convertor> createServiceTimeConvertor(bool up, const RefPtr<Convertor>& age, const RefPtr<Convertor>& date);
