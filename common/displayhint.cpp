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

string octetStringText(const unsigned char* bytes, size_t count) {
    bool readable = true;
    for (size_t at = 0; at < count && readable;) {
        unsigned char lead = bytes[at];
        if (lead < 0x80) {
            readable = lead >= 0x20 ? lead != 0x7F : lead == '\t' || lead == '\r' || lead == '\n';
            ++at;
            continue;
        }
        // A UTF-8 sequence: its length by the lead byte, shortest forms
        // only, no surrogates, nothing beyond U+10FFFF, no C1 controls.
        size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
        if (length == 0 || at + length > count) {
            readable = false;
            break;
        }
        uint32_t code = lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            if ((bytes[at + i] & 0xC0) != 0x80)
                readable = false;
            code = code << 6 | (bytes[at + i] & 0x3F);
        }
        static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code < 0xA0)
            readable = false;
        at += length;
    }
    if (readable)
        return string(reinterpret_cast<const char*>(bytes), count);
    static const char digits[] = "0123456789ABCDEF";
    string text;
    text.reserve(count * 3);
    for (size_t at = 0; at < count; ++at) {
        if (at)
            text += ' ';
        char pair[2] = {digits[bytes[at] >> 4], digits[bytes[at] & 15]};
        text.append(pair, 2);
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
