#include "gui/terminalselection.h"

bool TerminalSelection::begin(const Point& cell, int32_t* fromLine, int32_t* toLine) {
    bool hadCells = !isEmpty();
    *fromLine = first.y;
    *toLine = last.y;
    anchor = moving = first = last = cell;
    return hadCells;
}

bool TerminalSelection::extend(const Point& cell, int32_t* fromLine, int32_t* toLine) {
    if (cell == moving)
        return false;
    *fromLine = moving.y;
    *toLine = cell.y;
    moving = cell;
    if (anchor < moving) {
        first = anchor;
        last = moving;
    } else {
        first = moving;
        last = anchor;
    }
    return true;
}
