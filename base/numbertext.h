#pragma once
// Numbers as text, shared by the convertors, the views and the charts.
//
// Reading is strict where the C runtime is lenient: no sign on an unsigned
// number, nothing after the number, and a number too large for its type is
// rejected instead of wrapping or saturating. Writing never goes through the
// runtime's floating-point conversions where the digits could depend on it:
// the texts are the same in every build.

#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

// Digits of the base at [first, last): base 16 takes an optional "0x" or
// "0X" first; base 0 takes the C prefixes ("0x" hexadecimal, "0" octal,
// else decimal). No blanks, no sign. Returns the end of what was read (first
// when no digit was read; a prefix without a digit after it reads as "0").
// The value saturates at the largest u64, with `overflow` set.
const char* scanUnsigned(const char* first, const char* last, unsigned base, uint64_t& value, bool& overflow);

// The whole text as one number in the base (as scanUnsigned), at least one
// digit, no overflow of the type. False leaves the value untouched.
bool parseUnsigned32(const char* first, const char* last, unsigned base, uint32_t& value);
bool parseUnsigned64(const char* first, const char* last, unsigned base, uint64_t& value);
inline bool parseUnsigned32(const string& text, unsigned base, uint32_t& value) {
    return parseUnsigned32(text.begin(), text.end(), base, value);
}
inline bool parseUnsigned64(const string& text, unsigned base, uint64_t& value) {
    return parseUnsigned64(text.begin(), text.end(), base, value);
}
// A decimal i32 with an optional "-" or "+"; the whole text, no overflow.
bool parseSigned32(const char* first, const char* last, int32_t& value);
inline bool parseSigned32(const string& text, int32_t& value) {
    return parseSigned32(text.begin(), text.end(), value);
}

// u32 in a base: 16 lower-case without prefix, 8 octal, 2 the binary digits
// from the highest set bit (so 0 is the empty text), any other decimal.
string formatNumber(uint32_t value, uint32_t base);
// The decimal digits of the value at the end of the text (a dotted OID is
// thousands of them: no formatted print, no text of its own).
void appendDecimal(string& text, uint32_t value);
string intToString(int32_t value);
string u64ToString(uint64_t value);

// printf's "%.<precision>G" (precision below 1 counts as 1): the value in
// `precision` significant digits without trailing zeros, in exponent form
// ("1.5E+10", at least two exponent digits) when the exponent is below -4
// or not below the precision. Non-finite values give "INF", "-INF", "NAN".
string formatGeneral(double value, int precision);

// A value for chart axes and labels in `digits` significant digits with a
// metric prefix: "2 m" (below 1), "999", "1.5 K", "3 M", "4 G", "5 T"; the
// empty text for the largest double (the marker of no value), "0" for zero,
// "-" in front of a negative value. A value that rounds up to 1000 of its
// prefix takes the next one ("1 K" rather than "1E+03"). One beyond the
// prefixes, that the prefix's number would write with an exponent, is
// written whole in exponent form without a prefix ("2E+15", "5E-08"); an
// infinity as formatGeneral writes it.
string formatSiValue(double value, int digits);

// A decimal fixed-point value: value / divisor with the fraction always
// written, in as many digits as the divisor needs (1 for 10, 2 for 100, 3
// for 1000, 2 for 60: the smallest d with 10^d >= divisor). For a divisor
// that is no power of ten the fraction digits are rounded up, so that
// parseFixedPoint reads back the same value. A divisor below 2 gives the
// plain integer. A value between -divisor and 0 keeps its "-" ("-0.05").
string formatFixedPoint(int64_t value, uint32_t divisor);
// value / 10^places, the fraction in exactly `places` digits; any count of
// places (above 40 is taken as 40).
string formatDecimalPlaces(int64_t value, uint32_t places);
// Optional sign, decimal digits, then optionally "." and fraction digits
// (only with a divisor of 2 or more); at least one digit in all. Fraction
// digits past those the divisor needs are read and ignored (so "1.234" is
// 123 hundredths). The fraction takes the sign of the text ("-0.5"). False
// for any other character and for a value outside i32.
bool parseFixedPoint(const string& text, uint32_t divisor, int32_t& value);

// A range of numbers: one number when both ends are equal, else "low-high";
// lower-case hexadecimal in base 16, decimal in every other base.
string formatNumberRange(uint32_t low, uint32_t high, uint32_t base);
// One number for both ends, or two separated by the first "-", each read
// whole in the base. Ends are not ordered or range-checked here.
bool parseNumberRange(const string& text, uint32_t base, uint32_t& low, uint32_t& high);

// Object ids: "%u", "badid" for 4294967295.
string idToString(uint32_t id);
// "badid" or a whole decimal number.
bool parseId(const string& text, uint32_t& id);
