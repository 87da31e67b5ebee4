#include "gui/displaytext.h"

#include <stdio.h>

namespace {

const uint32_t invalid = 0xFFFFFFFF;

// The code point at the position and its length in bytes; invalid (and a
// length of 1) for a byte that starts no valid sequence.
uint32_t decode(const unsigned char* text, size_t available, size_t* length) {
    unsigned char first = text[0];
    *length = 1;
    if (first < 0x80)
        return first;
    size_t count;
    uint32_t value;
    if ((first & 0xE0) == 0xC0) {
        count = 2;
        value = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        count = 3;
        value = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        count = 4;
        value = first & 0x07;
    } else {
        return invalid;
    }
    if (count > available)
        return invalid;
    for (size_t i = 1; i < count; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return invalid;
        value = value << 6 | (text[i] & 0x3F);
    }
    static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[count] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return invalid;
    *length = count;
    return value;
}

// C0, DEL, C1, and the line and paragraph separators (a shown line is one
// paragraph).
bool isControl(uint32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029;
}

bool needsChange(uint32_t code) {
    return code == invalid || isControl(code) || isBidiControl(code);
}

}  // namespace

bool isBidiControl(uint32_t code) {
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E ||
           code == 0x200F || code == 0x061C;
}

bool isDisplayText(const char* text, size_t length) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t position = 0; position < length;) {
        size_t step;
        // ASCII printable characters, the bulk of every name, go fast.
        if (bytes[position] >= 0x20 && bytes[position] < 0x7F) {
            ++position;
            continue;
        }
        if (needsChange(decode(bytes + position, length - position, &step)))
            return false;
        position += step;
    }
    return true;
}

namespace {

// Appends the display form of the character at the position; answers its
// length in the text.
size_t appendShown(const string& text, size_t position, string& shown) {
    size_t step;
    uint32_t code = decode(reinterpret_cast<const unsigned char*>(text.c_str()) + position, text.size() - position,
                           &step);
    if (code == '\t') {
        shown += ' ';
    } else if (code == invalid || isControl(code)) {
        shown += "\xEF\xBF\xBD";
    } else if (isBidiControl(code)) {
        char mark[16];
        snprintf(mark, sizeof mark, "<U+%04X>", unsigned(code));
        shown += mark;
    } else {
        shown.append(text.c_str() + position, step);
    }
    return step;
}

}  // namespace

string displayText(const string& text) {
    if (isDisplayText(text.c_str(), text.size()))
        return text;
    string shown;
    shown.reserve(text.size() + 8);
    for (size_t position = 0; position < text.size();)
        position += appendShown(text, position, shown);
    return shown;
}

void displayOffsets(const string& text, vector<uint32_t>& offsets) {
    offsets.clear();
    offsets.resize(text.size() + 1, 0);
    string shown;
    size_t position = 0;
    while (position < text.size()) {
        uint32_t start = uint32_t(shown.size());
        size_t step = appendShown(text, position, shown);
        for (size_t i = 0; i < step; ++i)
            offsets[position + i] = start;
        position += step;
    }
    offsets[text.size()] = uint32_t(shown.size());
}
