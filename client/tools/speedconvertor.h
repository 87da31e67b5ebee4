#pragma once
// The speed of a bandwidth test's sender, bits per second: 0 is
// "unlimited"; any other speed is a number with an optional "k" (x 1,000)
// or "M" (x 1,000,000), shown as "64k", "10M", "2500k" or "1500".

#include "core/refptr.h"

class Convertor;

// A new convertor of a u32.
RefPtr<Convertor> createSpeedConvertor();
