#include "core/platform/utf.h"

#include <string.h>

namespace platform {
namespace utf {
namespace {

const char32_t replacement = 0xFFFD;

// Decodes one code point at text[i]; advances i past what it consumed.
char32_t decodeUtf8(const unsigned char* text, size_t length, size_t& i) {
    unsigned char lead = text[i++];
    if (lead < 0x80)
        return lead;
    int extra;
    char32_t point;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        point = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        point = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        point = lead & 0x07;
        minimum = 0x10000;
    } else {
        return replacement;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= length || (text[i] & 0xC0) != 0x80)
            return replacement;  // the byte that broke the sequence starts the next one
        point = (point << 6) | (text[i++] & 0x3F);
    }
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return replacement;
    return point;
}

}  // namespace

int utf8ToUtf16(const char* text, int bytes, char16_t* output, int outputUnits) {
    if (!text || bytes == 0 || bytes < -1)
        return 0;
    size_t length = bytes == -1 ? strlen(text) + 1 : size_t(bytes);
    const unsigned char* source = reinterpret_cast<const unsigned char*>(text);
    size_t units = 0;
    for (size_t i = 0; i < length;) {
        char32_t point = decodeUtf8(source, length, i);
        size_t need = point >= 0x10000 ? 2 : 1;
        if (output) {
            if (units + need > size_t(outputUnits))
                return 0;
            if (need == 2) {
                output[units] = char16_t(0xD800 + ((point - 0x10000) >> 10));
                output[units + 1] = char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
            } else {
                output[units] = char16_t(point);
            }
        }
        units += need;
        if (units > 0x7FFFFFFF)
            return 0;
    }
    return int(units);
}

int utf16ToUtf8(const char16_t* text, int units, char* output, int outputBytes) {
    if (!text || units == 0 || units < -1)
        return 0;
    size_t length = 0;
    if (units == -1) {
        while (text[length])
            ++length;
        ++length;
    } else {
        length = size_t(units);
    }
    size_t bytes = 0;
    for (size_t i = 0; i < length;) {
        char32_t point = text[i++];
        if (point >= 0xD800 && point <= 0xDBFF) {
            if (i < length && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
                point = 0x10000 + ((point - 0xD800) << 10) + (text[i++] - 0xDC00);
            else
                point = replacement;
        } else if (point >= 0xDC00 && point <= 0xDFFF) {
            point = replacement;
        }
        unsigned char encoded[4];
        size_t need;
        if (point < 0x80) {
            encoded[0] = (unsigned char)point;
            need = 1;
        } else if (point < 0x800) {
            encoded[0] = (unsigned char)(0xC0 | (point >> 6));
            encoded[1] = (unsigned char)(0x80 | (point & 0x3F));
            need = 2;
        } else if (point < 0x10000) {
            encoded[0] = (unsigned char)(0xE0 | (point >> 12));
            encoded[1] = (unsigned char)(0x80 | ((point >> 6) & 0x3F));
            encoded[2] = (unsigned char)(0x80 | (point & 0x3F));
            need = 3;
        } else {
            encoded[0] = (unsigned char)(0xF0 | (point >> 18));
            encoded[1] = (unsigned char)(0x80 | ((point >> 12) & 0x3F));
            encoded[2] = (unsigned char)(0x80 | ((point >> 6) & 0x3F));
            encoded[3] = (unsigned char)(0x80 | (point & 0x3F));
            need = 4;
        }
        if (output) {
            if (bytes + need > size_t(outputBytes))
                return 0;
            memcpy(output + bytes, encoded, need);
        }
        bytes += need;
        if (bytes > 0x7FFFFFFF)
            return 0;
    }
    return int(bytes);
}

}  // namespace utf
}  // namespace platform
