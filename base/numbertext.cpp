#include "base/numbertext.h"

#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

bool hasHexPrefix(const char* first, const char* last) {
    return last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
}

}  // namespace

const char* scanUnsigned(const char* first, const char* last, unsigned base, uint64_t& value, bool& overflow) {
    value = 0;
    overflow = false;
    const char* at = first;
    if (base == 0) {
        if (hasHexPrefix(at, last) && at + 2 < last && digitValue(at[2]) < 16) {
            base = 16;
            at += 2;
        } else if (at < last && *at == '0') {
            base = 8;
        } else {
            base = 10;
        }
    } else if (base == 16 && hasHexPrefix(at, last) && at + 2 < last && digitValue(at[2]) < 16) {
        at += 2;
    }
    if (base < 2 || base > 36)
        return first;
    const char* digits = at;
    for (; at < last; ++at) {
        int digit = digitValue(*at);
        if (digit >= int(base))
            break;
        if (value > (UINT64_MAX - uint64_t(digit)) / base) {
            overflow = true;
            value = UINT64_MAX;
        } else if (!overflow) {
            value = value * base + uint64_t(digit);
        }
    }
    return at == digits ? first : at;
}

bool parseUnsigned64(const char* first, const char* last, unsigned base, uint64_t& value) {
    uint64_t read;
    bool overflow;
    const char* end = scanUnsigned(first, last, base, read, overflow);
    if (end == first || end != last || overflow)
        return false;
    value = read;
    return true;
}

bool parseUnsigned32(const char* first, const char* last, unsigned base, uint32_t& value) {
    uint64_t read;
    if (!parseUnsigned64(first, last, base, read) || read > UINT32_MAX)
        return false;
    value = uint32_t(read);
    return true;
}

bool parseSigned32(const char* first, const char* last, int32_t& value) {
    bool negative = false;
    if (first < last && (*first == '-' || *first == '+')) {
        negative = *first == '-';
        ++first;
    }
    uint64_t magnitude;
    if (!parseUnsigned64(first, last, 10, magnitude))
        return false;
    if (magnitude > (negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX)))
        return false;
    value = negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
    return true;
}

void appendDecimal(string& text, uint32_t value) {
    char digits[10];
    size_t count = 0;
    do {
        digits[sizeof digits - ++count] = char('0' + value % 10);
        value /= 10;
    } while (value);
    text.append(digits + sizeof digits - count, count);
}

string formatNumber(uint32_t value, uint32_t base) {
    char buffer[40];
    switch (base) {
    case 16:
        snprintf(buffer, sizeof buffer, "%x", value);
        return buffer;
    case 8:
        snprintf(buffer, sizeof buffer, "%o", value);
        return buffer;
    case 2: {
        string text;
        bool started = false;
        for (int bit = 31; bit >= 0; --bit) {
            bool set = (value >> bit) & 1;
            started = started || set;
            if (started)
                text += set ? '1' : '0';
        }
        return text;
    }
    default: {
        string text;
        appendDecimal(text, value);
        return text;
    }
    }
}

string intToString(int32_t value) {
    char buffer[16];
    snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

string u64ToString(uint64_t value) {
    char buffer[24];
    snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value));
    return buffer;
}

namespace {

// A finite non-zero value rounded to `precision` significant digits: the
// digits (no dot) and the decimal exponent of the first one.
struct RoundedDigits {
    bool negative;
    char digits[40];
    int exponent;
};

RoundedDigits roundDigits(double value, int precision) {
    RoundedDigits result;
    char buffer[64];
    // "%.Ne" is exact in the runtime of every build; only its exponent
    // width varies, and that is read as a number.
    snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    const char* at = buffer;
    result.negative = *at == '-';
    if (result.negative)
        ++at;
    int count = 0;
    for (; *at && *at != 'e'; ++at)
        if (*at >= '0' && *at <= '9' && count < int(sizeof result.digits) - 1)
            result.digits[count++] = *at;
    result.digits[count] = '\0';
    result.exponent = *at == 'e' ? atoi(at + 1) : 0;
    return result;
}

}  // namespace

string formatGeneral(double value, int precision) {
    if (precision < 1)
        precision = 1;
    if (precision > 30)
        precision = 30;
    if (isnan(value))
        return "NAN";
    if (isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return signbit(value) ? "-0" : "0";
    RoundedDigits rounded = roundDigits(value, precision);
    string digits(rounded.digits);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    string text = rounded.negative ? "-" : "";
    int exponent = rounded.exponent;
    if (exponent < -4 || exponent >= precision) {
        text += digits[0];
        if (digits.size() > 1) {
            text += '.';
            text.append(digits.c_str() + 1, digits.size() - 1);
        }
        char buffer[16];
        snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        return text + buffer;
    }
    if (exponent < 0) {
        text += "0.";
        text.append(size_t(-exponent - 1), '0');
        return text + digits;
    }
    size_t integerDigits = size_t(exponent) + 1;
    if (digits.size() <= integerDigits) {
        text += digits;
        text.append(integerDigits - digits.size(), '0');
        return text;
    }
    text.append(digits.c_str(), integerDigits);
    text += '.';
    text.append(digits.c_str() + integerDigits, digits.size() - integerDigits);
    return text;
}

string formatSiValue(double value, int digits) {
    if (value == DBL_MAX)
        return string();
    if (value == 0)
        return "0";
    if (digits < 1)
        digits = 1;
    string sign = value < 0 ? "-" : "";
    double magnitude = fabs(value);
    static const char* const prefixes[] = {"m", "", "K", "M", "G", "T"};
    static const double scales[] = {1e-3, 1, 1e3, 1e6, 1e9, 1e12};
    int index;
    if (magnitude < 1)
        index = 0;
    else if (magnitude < 1e3)
        index = 1;
    else if (magnitude < 1e6)
        index = 2;
    else if (magnitude < 1e9)
        index = 3;
    else if (magnitude < 1e12)
        index = 4;
    else
        index = 5;
    double scaled = index == 0 ? magnitude * 1000 : magnitude / scales[index];
    // 999.96 in three digits is 1000: that is one of the next prefix.
    if (index < 5 && isfinite(scaled) && roundDigits(scaled, digits).exponent >= 3) {
        ++index;
        scaled = index == 1 ? magnitude : magnitude / scales[index];
    }
    // Beyond the prefixes (or no number): the value in exponent form, with
    // no prefix on the exponent ("1E+300", never "1E+288 T").
    if (!isfinite(scaled))
        return formatGeneral(value, digits);
    int exponent = roundDigits(scaled, digits).exponent;
    if (exponent < -4 || exponent >= digits)
        return formatGeneral(value, digits);
    string number = formatGeneral(scaled, digits);
    if (!*prefixes[index])
        return sign + number;
    return sign + number + " " + prefixes[index];
}

namespace {

// The fraction digits a divisor needs: the smallest d with 10^d >= divisor.
uint32_t fractionDigits(uint32_t divisor) {
    uint32_t digits = 0;
    uint64_t power = 1;
    while (power < divisor) {
        power *= 10;
        ++digits;
    }
    return digits;
}

uint64_t powerOfTen(uint32_t exponent) {
    uint64_t power = 1;
    while (exponent--)
        power *= 10;
    return power;
}

}  // namespace

string formatDecimalPlaces(int64_t value, uint32_t places) {
    if (places > 40)
        places = 40;
    bool negative = value < 0;
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    string digits = u64ToString(magnitude);
    if (places == 0)
        return (negative ? "-" : "") + digits;
    if (digits.size() < places + 1)
        digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, ".");
    return (negative ? "-" : "") + digits;
}

string formatFixedPoint(int64_t value, uint32_t divisor) {
    if (divisor < 2)
        return formatDecimalPlaces(value, 0);
    uint32_t places = fractionDigits(divisor);
    if (powerOfTen(places) == divisor)
        return formatDecimalPlaces(value, places);
    bool negative = value < 0;
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    uint64_t fraction = magnitude % divisor;
    // Rounded up, the digits read back (truncating) to the same fraction.
    unsigned __int128 scaled = (unsigned __int128)fraction * powerOfTen(places);
    uint64_t digits = uint64_t((scaled + divisor - 1) / divisor);
    string text = negative ? "-" : "";
    text += u64ToString(magnitude / divisor);
    string fractionText = u64ToString(digits);
    text += '.';
    text.append(places - fractionText.size(), '0');
    return text + fractionText;
}

bool parseFixedPoint(const string& text, uint32_t divisor, int32_t& value) {
    const char* at = text.begin();
    const char* last = text.end();
    bool negative = false;
    if (at < last && (*at == '-' || *at == '+')) {
        negative = *at == '-';
        ++at;
    }
    bool anyDigit = false;
    uint64_t integer = 0;
    for (; at < last && *at >= '0' && *at <= '9'; ++at) {
        anyDigit = true;
        integer = integer * 10 + uint64_t(*at - '0');
        if (integer > uint64_t(INT32_MAX) + 1)
            return false;
    }
    uint64_t fractionUnits = 0;
    if (at < last) {
        if (*at != '.' || divisor < 2)
            return false;
        ++at;
        uint32_t wanted = fractionDigits(divisor);
        uint64_t read = 0;
        uint32_t count = 0;
        for (; at < last && *at >= '0' && *at <= '9'; ++at) {
            anyDigit = true;
            if (count < wanted) {
                read = read * 10 + uint64_t(*at - '0');
                ++count;
            }
        }
        if (at != last)
            return false;
        fractionUnits = uint64_t((unsigned __int128)read * divisor / powerOfTen(count));
    }
    if (!anyDigit)
        return false;
    uint64_t scale = divisor < 2 ? 1 : divisor;
    unsigned __int128 magnitude = (unsigned __int128)integer * scale + fractionUnits;
    if (magnitude > (negative ? (unsigned __int128)INT32_MAX + 1 : (unsigned __int128)INT32_MAX))
        return false;
    value = negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
    return true;
}

string formatNumberRange(uint32_t low, uint32_t high, uint32_t base) {
    uint32_t shown = base == 16 ? 16 : 10;
    if (low == high)
        return formatNumber(low, shown);
    return formatNumber(low, shown) + "-" + formatNumber(high, shown);
}

bool parseNumberRange(const string& text, uint32_t base, uint32_t& low, uint32_t& high) {
    size_t dash = text.find('-');
    if (dash == string::npos) {
        uint32_t both;
        if (!parseUnsigned32(text, base, both))
            return false;
        low = high = both;
        return true;
    }
    uint32_t first, second;
    if (!parseUnsigned32(text.begin(), text.begin() + dash, base, first) ||
        !parseUnsigned32(text.begin() + dash + 1, text.end(), base, second))
        return false;
    low = first;
    high = second;
    return true;
}

string idToString(uint32_t id) {
    if (id == UINT32_MAX)
        return "badid";
    return formatNumber(id, 10);
}

bool parseId(const string& text, uint32_t& id) {
    if (text == "badid") {
        id = UINT32_MAX;
        return true;
    }
    return parseUnsigned32(text, 10, id);
}
