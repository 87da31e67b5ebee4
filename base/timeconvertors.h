#pragma once
// Convertors of times and durations (common/timetext.h for the texts).
// Points in time are u32 seconds since 1970; 0 is no time, shown as no
// text (the age shows none for 4294967295 too).

#include "base/convertor.h"
#include "core/refptr.h"

#include <stdint.h>

class ConfigView;
class TimerManager;

// A duration of units within [minimum, maximum] (in units); unset 0.
// Described as "time interval in range [00:00:10;01:00:00]".
RefPtr<Convertor> createTimeIntervalConvertor(uint32_t minimum, uint32_t maximum, uint32_t unitsPerSecond);
// The same that also accepts 0 (a setting where 0 means none); described
// as "0 or time interval in range [...]".
RefPtr<Convertor> createZeroOrTimeIntervalConvertor(uint32_t minimum, uint32_t maximum, uint32_t unitsPerSecond);
// A point in time, always in the full form "Jan/05/2009 10:00:00", as UTC.
RefPtr<Convertor> createPlainDateConvertor();
// A UTC time shown in the server's local time, against the server's local
// day unless full is set. Accepts no text (the edit forms use their own
// date fields); fromString stores the UTC time of a server-local text.
RefPtr<Convertor> createDateConvertor(ConfigView* config, bool full);
// The distance between a time and now in either direction, "now" being
// the server's clock (the local clock without a configuration); empty for
// 0 and 4294967295. Display only. While anyone listens to its event source, it
// fires once a second, so that views redraw the ages. Ticks on the given
// timer manager (null: the process's).
RefPtr<Convertor> createAgeConvertor(ConfigView* config, TimerManager* manager = nullptr);
// SNMP time ticks (hundredths): "1d 00:20:34.56". Unset 0, always set.
RefPtr<Convertor> createTimeticksConvertor();
