#pragma once
// Seconds since 1970 and broken-down UTC time (struct tm: year from 1900,
// month 0-11), converted both ways by the proleptic Gregorian calendar.

#include <stdint.h>
#include <time.h>

// Fills the standard fields of the broken-down time (tm_isdst 0); false,
// leaving it untouched, when the year does not fit in tm_year.
bool toUtcTm(int64_t seconds, tm* broken);
// Seconds since 1970 of the year, month, day of month, hour, minute and
// second; fields out of their range carry over as in timegm (month 12 is
// January of the next year, day 0 the last day of the month before).
// Week day and year day are not read.
int64_t fromUtcTm(const tm& broken);
