#include "common/displayhint.h"

#include "base/numbertext.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

string formatOctetHint(const unsigned char* bytes, size_t count, const string& hint) {
    uint64_t length = 255;
    char format = 'a';
    bool hasSeparator = false;
    char separator = 0;
    size_t at = 0;
    size_t used = 0;
    string text;
    while (used < count) {
        if (used && hasSeparator)
            text += separator;
        if (at < hint.size()) {
            if (hint[at] == '*')
                ++at;
            if (at < hint.size() && isDigit(hint[at])) {
                length = 0;
                for (; at < hint.size() && isDigit(hint[at]); ++at)
                    if (length < 0xFFFFFFFFu)
                        length = length * 10 + uint64_t(hint[at] - '0');
            }
            if (at < hint.size())
                format = hint[at++];
            if (at >= hint.size()) {
                hasSeparator = false;
            } else if (hint[at] != '*' && !isDigit(hint[at])) {
                separator = hint[at++];
                hasSeparator = true;
                if (at < hint.size() && hint[at] != '*' && !isDigit(hint[at]))
                    ++at;
            }
        }
        // A length of 0 would take nothing and never end.
        size_t piece = length == 0 ? 1 : length < count - used ? size_t(length) : count - used;
        const unsigned char* first = bytes + used;
        switch (format) {
        case 'a':
        case 't':
            text.append(reinterpret_cast<const char*>(first), piece);
            break;
        case 'd':
        case 'o':
        case 'x':
        case 'b': {
            uint32_t number = 0;
            for (size_t i = 0; i < piece && i < 4; ++i)
                number = number << 8 | first[i];
            uint32_t base = format == 'd' ? 10 : format == 'o' ? 8 : format == 'x' ? 16 : 2;
            text += formatNumber(number, base);
            break;
        }
        default:
            break;
        }
        used += piece;
    }
    return text;
}

string formatIntegerHint(uint32_t value, bool isSigned, const string& hint) {
    uint32_t base = 10;
    uint32_t places = 0;
    if (!hint.empty()) {
        base = hint[0] == 'b' ? 2 : hint[0] == 'o' ? 8 : hint[0] == 'x' ? 16 : 10;
        size_t at = 1;
        if (at < hint.size() && hint[at] == '-')
            ++at;
        for (; at < hint.size() && isDigit(hint[at]); ++at)
            if (places < 1000)
                places = places * 10 + uint32_t(hint[at] - '0');
    }
    int64_t number = isSigned ? int64_t(int32_t(value)) : int64_t(value);
    if (places)
        return formatDecimalPlaces(number, places);
    if (number < 0)
        return intToString(int32_t(number));
    return formatNumber(value, base);
}
