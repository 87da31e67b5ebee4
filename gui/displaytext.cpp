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

const uint32_t firstStrongIsolate = 0x2068;
const uint32_t popDirectionalIsolate = 0x2069;

// The byte offsets of the first-strong isolates that a later pop closes
// and of the pops that close them (nested pairs counted), ascending.
void pairedIsolates(const unsigned char* bytes, size_t length, vector<uint32_t>& kept) {
    kept.clear();
    vector<uint32_t> open;
    for (size_t position = 0; position < length;) {
        size_t step;
        uint32_t code = decode(bytes + position, length - position, &step);
        if (code == firstStrongIsolate) {
            open.push_back(uint32_t(position));
        } else if (code == popDirectionalIsolate && !open.empty()) {
            kept.push_back(open.back());
            kept.push_back(uint32_t(position));
            open.pop_back();
        }
        position += step;
    }
    // Ascending, for the search below.
    for (size_t i = 1; i < kept.size(); ++i)
        for (size_t j = i; j > 0 && kept[j - 1] > kept[j]; --j) {
            uint32_t earlier = kept[j];
            kept[j] = kept[j - 1];
            kept[j - 1] = earlier;
        }
}

bool isKept(const vector<uint32_t>& kept, size_t position) {
    size_t low = 0;
    size_t high = kept.size();
    while (low < high) {
        size_t middle = (low + high) / 2;
        if (kept[middle] < position)
            low = middle + 1;
        else
            high = middle;
    }
    return low < kept.size() && kept[low] == position;
}

}  // namespace

bool isBidiControl(uint32_t code) {
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E ||
           code == 0x200F || code == 0x061C;
}

bool isDisplayText(const char* text, size_t length) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    // Open first-strong isolates; a pop with none open, or one left open at
    // the end, is shown.
    size_t open = 0;
    for (size_t position = 0; position < length;) {
        size_t step;
        // ASCII printable characters, the bulk of every name, go fast.
        if (bytes[position] >= 0x20 && bytes[position] < 0x7F) {
            ++position;
            continue;
        }
        uint32_t code = decode(bytes + position, length - position, &step);
        if (code == firstStrongIsolate) {
            ++open;
        } else if (code == popDirectionalIsolate && open) {
            --open;
        } else if (needsChange(code)) {
            return false;
        }
        position += step;
    }
    return open == 0;
}

namespace {

// Appends the display form of the character at the position; answers its
// length in the text. `kept` holds the isolates and pops that stay.
size_t appendShown(const string& text, size_t position, string& shown, const vector<uint32_t>& kept) {
    size_t step;
    uint32_t code = decode(reinterpret_cast<const unsigned char*>(text.c_str()) + position, text.size() - position,
                           &step);
    if ((code == firstStrongIsolate || code == popDirectionalIsolate) && isKept(kept, position)) {
        shown.append(text.c_str() + position, step);
    } else if (code == '\t') {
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
    vector<uint32_t> kept;
    pairedIsolates(reinterpret_cast<const unsigned char*>(text.c_str()), text.size(), kept);
    for (size_t position = 0; position < text.size();)
        position += appendShown(text, position, shown, kept);
    return shown;
}

const char popIsolateText[] = "\xE2\x81\xA9";
const char firstStrongIsolateText[] = "\xE2\x81\xA8";

string isolatedName(const string& name) {
    return firstStrongIsolateText + displayText(name) + popIsolateText;
}

string platformText(const string& text) {
    string shown = displayText(text);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(shown.c_str());
    // After displayText every isolate left is one of a pair: both go.
    string bare;
    size_t from = 0;
    for (size_t position = 0; position < shown.size();) {
        size_t step;
        uint32_t code = decode(bytes + position, shown.size() - position, &step);
        if (code == firstStrongIsolate || code == popDirectionalIsolate) {
            bare += string(shown.c_str() + from, position - from);
            from = position + step;
        }
        position += step;
    }
    if (from == 0)
        return shown;
    bare += string(shown.c_str() + from, shown.size() - from);
    return bare;
}

size_t openIsolates(const string& text) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    size_t open = 0;
    for (size_t position = 0; position < text.size();) {
        size_t step;
        uint32_t code = decode(bytes + position, text.size() - position, &step);
        if (code == firstStrongIsolate)
            ++open;
        else if (code == popDirectionalIsolate && open)
            --open;
        position += step;
    }
    return open;
}

void displayOffsets(const string& text, vector<uint32_t>& offsets) {
    offsets.clear();
    offsets.resize(text.size() + 1, 0);
    string shown;
    vector<uint32_t> kept;
    pairedIsolates(reinterpret_cast<const unsigned char*>(text.c_str()), text.size(), kept);
    size_t position = 0;
    while (position < text.size()) {
        uint32_t start = uint32_t(shown.size());
        size_t step = appendShown(text, position, shown, kept);
        for (size_t i = 0; i < step; ++i)
            offsets[position + i] = start;
        position += step;
    }
    offsets[text.size()] = uint32_t(shown.size());
}
