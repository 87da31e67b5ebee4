#include "client/framework/utf8text.h"

#include "common/sanitizeutf8.h"

#include <stdint.h>

namespace {

// The length of the valid character at the text, 0 when there is none.
size_t characterLength(const unsigned char* text, size_t available) {
    unsigned char first = text[0];
    if (first < 0x80)
        return 1;
    size_t length;
    uint32_t value;
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        value = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        value = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        value = first & 0x07;
    } else {
        return 0;
    }
    if (length > available)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (text[i] & 0x3F);
    }
    static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

bool isValidUtf8(const char* text, size_t length) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t position = 0;
    while (position < length) {
        size_t step = characterLength(bytes + position, length - position);
        if (!step)
            return false;
        position += step;
    }
    return true;
}

string drawableText(const string& text) {
    if (isValidUtf8(text.c_str(), text.size()))
        return text;
    return sanitizeUtf8(text);
}

size_t nextCharacter(const string& text, size_t position) {
    if (position >= text.size())
        return text.size();
    size_t step = characterLength(reinterpret_cast<const unsigned char*>(text.c_str()) + position,
                                  text.size() - position);
    return position + (step ? step : 1);
}
