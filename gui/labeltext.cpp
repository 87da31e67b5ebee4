#include "gui/labeltext.h"

size_t labelIndexAt(const vector<int32_t>& prefixWidths, bool startsWithW, bool shortened, int x) {
    int inset = startsWithW ? 4 : 3;
    size_t index = 0;
    for (int32_t right : prefixWidths) {
        if (right + inset <= x)
            ++index;
    }
    size_t length = prefixWidths.size();
    if (shortened && length >= 3 && index >= length - 3)
        index = length;
    return index;
}

LabelRange labelCopyRange(size_t anchor, size_t caret, size_t shownLength, size_t fullLength) {
    size_t low = anchor < caret ? anchor : caret;
    size_t high = anchor < caret ? caret : anchor;
    if (high >= shownLength)
        high = fullLength;
    if (high > fullLength)
        high = fullLength;
    if (low > high)
        low = high;
    return LabelRange{low, high};
}
