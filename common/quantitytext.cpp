#include "common/quantitytext.h"

#include "base/numbertext.h"

#include <stdio.h>

namespace {

// numerator / denominator in `digits` significant digits (whole numbers
// from `digits` integer digits up), rounded half up, trailing zeros dropped.
string formatRoundedQuotient(uint64_t numerator, uint64_t denominator, unsigned digits) {
    uint64_t integer = numerator / denominator;
    unsigned integerDigits = 0;
    for (uint64_t rest = integer; rest; rest /= 10)
        ++integerDigits;
    unsigned places = integerDigits >= digits ? 0 : digits - integerDigits;
    unsigned __int128 power = 1;
    for (unsigned i = 0; i < places; ++i)
        power *= 10;
    unsigned __int128 scaled =
        ((unsigned __int128)numerator * power * 2 + denominator) / ((unsigned __int128)denominator * 2);
    string text = formatDecimalPlaces(int64_t(uint64_t(scaled)), places);
    if (places) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

// The count in units with the tenths cut off, not rounded: the digit after
// the dot is always that of the exact quotient.
string tenths(uint64_t bytes, uint64_t unit, const char* name) {
    uint64_t whole = bytes / unit;
    unsigned digit = unsigned(bytes % unit * 10 / unit);
    char buffer[48];
    snprintf(buffer, sizeof buffer, "%llu.%u %s", static_cast<unsigned long long>(whole), digit, name);
    return buffer;
}

}  // namespace

string formatBitrate(uint64_t bitsPerSecond) {
    static const char* const units[] = {"bps", "kbps", "Mbps", "Gbps"};
    static const uint64_t scales[] = {1, 1000, 1000000, 1000000000};
    int index = bitsPerSecond < 1000 ? 0 : bitsPerSecond < 1000000 ? 1 : bitsPerSecond < 1000000000 ? 2 : 3;
    string number = formatRoundedQuotient(bitsPerSecond, scales[index], 3);
    if (index < 3 && number == "1000") {
        ++index;
        number = formatRoundedQuotient(bitsPerSecond, scales[index], 3);
    }
    return number + " " + units[index];
}

string formatBytes(uint32_t bytes) {
    return formatBytes64(bytes);
}

string formatBytes64(uint64_t bytes) {
    if (bytes <= 4999) {
        char buffer[32];
        snprintf(buffer, sizeof buffer, "%u B", unsigned(bytes));
        return buffer;
    }
    if (bytes <= 4999999)
        return tenths(bytes, 1024, "kB");
    if (bytes <= 4999999999ull)
        return tenths(bytes, 1048576, "MB");
    return tenths(bytes, 1073741824, "GB");
}
