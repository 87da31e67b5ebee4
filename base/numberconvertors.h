#pragma once
// Convertors of plain numbers: unsigned numbers in a base, signed integers,
// 64-bit numbers, numbers with metric suffixes, fixed-point decimals, ranges
// and lists of numbers, object ids and version codes. Each factory answers a
// new convertor in a RefPtr.
//
// Bases: 2, 8, 10 and 16; any other base is taken as 10, so that what is
// written reads back. A text that isValid rejects leaves the value
// unchanged in fromString, except where a kind says otherwise.

#include "base/convertor.h"
#include "core/refptr.h"

#include <stdint.h>

// u32 in a base within [minimum, maximum] (unsigned). The unset value is
// shown clamped into the range; 4294967295 as unset value means the
// minimum. The empty text reads as 0; no sign, nothing after the number, no
// overflow. normalize pulls a number into range ("250" becomes the maximum;
// below the minimum only when the minimum is at most 9, so that a number
// being typed is not rewritten at its first digit).
RefPtr<Convertor> createNumberConvertor(uint32_t base = 10, uint32_t minimum = 0, uint32_t maximum = 0xFFFFFFFFu,
                                 uint32_t unset = 0);
// i32 in [minimum, maximum]; 2147483647 as unset value means the minimum.
RefPtr<Convertor> createIntegerConvertor(int32_t minimum, int32_t maximum, int32_t unset);
// u64 in decimal; unset 0.
RefPtr<Convertor> createU64Convertor();

// u32 written with "k" (thousands) or "M" (millions) where that is exact:
// 1500 "1500", 2000 "2k", 3000000 "3M". Reads digits and one optional "k",
// "K", "m" or "M"; the number must lie in [minimum, maximum]. Unset 0.
class SuffixNumberConvertor : public Convertor {
public:
    SuffixNumberConvertor(uint32_t minimum, uint32_t maximum) : minimum(minimum), maximum(maximum) {}
    string toString(const void* value) override;
    void fromString(void* value, const string& text) override;
    bool isValid(const string& text) override;
    bool isSet(const void* value) override;
    void reset(void* value) override;
    string describe() override;
    bool less(const void* first, const void* second) override;
    // The top of the scale band of a value: 1000, 1000000, 1000000000 or
    // 4294967295, and its label "1k", "1M", "1G" or "10G".
    virtual uint32_t getScaleLimit(uint32_t value);
    virtual string getScaleLabel(uint32_t value);

private:
    bool parse(const string& text, uint32_t& value) const;

    uint32_t minimum;
    uint32_t maximum;
};
RefPtr<SuffixNumberConvertor> createSuffixNumberConvertor(uint32_t minimum = 0, uint32_t maximum = 0xFFFFFFFFu);

// i32 holding the value times the divisor, written as a decimal fraction
// (base/numbertext.h: formatFixedPoint). Always set.
RefPtr<Convertor> createFixedPointConvertor(uint32_t divisor);

// A pair of u32 {low, high}: "5" or "3-7"; valid when low <= high and both
// lie in [minimum, maximum]. Unset {minimum, maximum}.
RefPtr<Convertor> createRangeConvertor(uint32_t base, uint32_t minimum, uint32_t maximum);

// A vector<uint32_t>: numbers in the base joined by ","; reading allows
// blanks after each number and each comma. Every number in [minimum,
// maximum], the count in [minimumCount, maximumCount]. The empty text is the
// empty list. Unset: the empty list.
RefPtr<Convertor> createNumberListConvertor(uint32_t minimumCount, uint32_t maximumCount, uint32_t base,
                                            uint32_t minimum, uint32_t maximum);
// A vector<int32_t> in decimal (whatever the base), with signed limits.
RefPtr<Convertor> createIntegerListConvertor(uint32_t minimumCount, uint32_t maximumCount, uint32_t base,
                                             int32_t minimum, int32_t maximum);
// A vector<uint32_t> of pairs {low, high}: "1-5,7"; display only.
RefPtr<Convertor> createRangeListConvertor(uint32_t base);

// u32 object id: "badid" for 4294967295, the unset value. A text that reads
// no number stores 4294967295.
RefPtr<Convertor> createIdConvertor();
// u32 packed version (base/version.h); the empty text for 0, the unset value.
RefPtr<Convertor> createVersionConvertor();
