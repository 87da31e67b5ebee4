#pragma once
// Display-only convertors of quantities: bit rates and byte counts
// (common/quantitytext.h). They accept no text; a value is set when it is
// not 0, and reset leaves it alone.

#include "base/convertor.h"
#include "core/refptr.h"

// u32 and u64 bits per second: "1.5 kbps".
RefPtr<Convertor> createBitrateConvertor();
RefPtr<Convertor> createBitrate64Convertor();
// u32 and u64 byte counts: "4.9 kB".
RefPtr<Convertor> createBytesConvertor();
RefPtr<Convertor> createBytes64Convertor();
