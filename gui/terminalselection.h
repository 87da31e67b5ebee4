#pragma once
// The text selected with the mouse in the terminal view, in cells (x the
// column, y the absolute line index). The anchor is where the button went
// down, the moving end follows the mouse; start and end are the two in
// line order, and a cell is selected when start <= cell < end, so a click
// alone selects nothing.

#include "base/geometry.h"

#include <stdint.h>

class TerminalSelection {
public:
    TerminalSelection() {}

    const Point& start() const { return first; }
    const Point& end() const { return last; }
    bool isEmpty() const { return !(first < last); }
    bool contains(const Point& cell) const { return !(cell < first) && cell < last; }

    // A new selection at the cell, empty. *fromLine and *toLine get the lines
    // the old one covered, to be painted again; false when it was empty.
    bool begin(const Point& cell, int32_t* fromLine, int32_t* toLine);
    // The moving end goes to the cell. False when it was there already;
    // else *fromLine and *toLine get the lines between the old and the new
    // moving end (either order), whose cells may have changed state.
    bool extend(const Point& cell, int32_t* fromLine, int32_t* toLine);

private:
    Point anchor;
    Point moving;
    Point first;
    Point last;
};
