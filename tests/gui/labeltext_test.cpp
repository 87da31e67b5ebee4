// Selection in a value label: the character under the mouse and the part
// of the full text a selection copies.

#include "gui/labeltext.h"

#include <doctest/doctest.h>

namespace {

// Every unit 6 pixels wide.
vector<int32_t> evenWidths(size_t units) {
    vector<int32_t> widths;
    for (size_t i = 0; i < units; ++i)
        widths.push_back(int32_t(6 * (i + 1)));
    return widths;
}

}  // namespace

TEST_CASE("Value label: the index of a mouse x") {
    struct Case {
        size_t units;
        bool startsWithW;
        bool shortened;
        int x;
        size_t index;
    };
    const Case cases[] = {
        {5, false, false, 0, 0},  {5, false, false, 8, 0},  {5, false, false, 9, 1},
        {5, false, false, 14, 1}, {5, false, false, 15, 2}, {5, false, false, 500, 5},
        // A text starting with "W" is drawn a pixel further right.
        {5, true, false, 9, 0},   {5, true, false, 10, 1},
        // On the "..." of a shortened text: the whole length.
        {8, false, true, 27, 4},  {8, false, true, 33, 8},  {8, false, true, 45, 8},
    };
    for (const Case& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.units);
        CHECK(labelIndexAt(evenWidths(c.units), c.startsWithW, c.shortened, c.x) == c.index);
    }
}

TEST_CASE("Value label: what a selection copies from the full text") {
    struct Case {
        size_t anchor;
        size_t caret;
        size_t shown;
        size_t full;
        size_t begin;
        size_t end;
    };
    const Case cases[] = {
        {2, 5, 10, 10, 2, 5},
        {5, 2, 10, 10, 2, 5},    // either direction
        {0, 10, 10, 10, 0, 10},  // all of a whole text
        {3, 8, 8, 40, 3, 40},    // up to the "...": the rest of the full text
        {8, 3, 8, 40, 3, 40},
        {4, 4, 8, 40, 4, 4},     // nothing selected
        {9, 12, 8, 5, 5, 5},     // beyond the text: kept inside
    };
    for (const Case& c : cases) {
        CAPTURE(c.anchor);
        CAPTURE(c.caret);
        LabelRange range = labelCopyRange(c.anchor, c.caret, c.shown, c.full);
        CHECK(range.begin == c.begin);
        CHECK(range.end == c.end);
    }
}
