#pragma once
// Convertors of truth values (one byte, 0 or 1). Always set; reset leaves
// the value alone; false orders before true.

#include "base/convertor.h"
#include "core/refptr.h"

// The true text for true, the false text for false. A text equal to the
// true text reads as true, any other as false; only the two texts are valid.
RefPtr<Convertor> createBooleanConvertor(const string& trueText, const string& falseText);
// "no" for true and "yes" for false.
RefPtr<Convertor> createNegatedBooleanConvertor();
// "!" for true and the empty text for false.
RefPtr<Convertor> createFlagConvertor();
