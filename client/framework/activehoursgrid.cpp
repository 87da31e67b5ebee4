#include "client/framework/activehoursgrid.h"

namespace {

int clamp(int value, int minimum, int maximum) {
    return value < minimum ? minimum : value > maximum ? maximum : value;
}

bool insideRect(const Rect& rect, const Point& point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace

ActiveHoursGrid::ActiveHoursGrid()
    : cellWidth(0), cellHeight(0), isDragging(false), wholeRows(false), wholeColumns(false), anchorColumn(-1),
      anchorRow(-1), currentColumn(-1), currentRow(-1) {
    value.resize(dayCount, 0);
}

void ActiveHoursGrid::load(const vector<uint32_t>& week) {
    value.clear();
    for (int day = 0; day < dayCount; ++day)
        value.push_back(day < (int)week.size() ? week[day] : 0);
    isDragging = false;
}

void ActiveHoursGrid::setGeometry(const Rect& gridRect, int width, int height) {
    grid = gridRect;
    cellWidth = width;
    cellHeight = height;
}

bool ActiveHoursGrid::hitTest(const Point& point, int* column, int* row) const {
    if (!hasGeometry())
        return false;
    *column = (point.x - grid.left) / cellWidth - 1;
    *row = (point.y - grid.top) / cellHeight - 1;
    return true;
}

ActiveHoursGrid::PointerKind ActiveHoursGrid::pointerAt(const Point& point) const {
    int column, row;
    if (!insideRect(grid, point) || !hitTest(point, &column, &row) || (column == -1 && row == -1))
        return plainPointer;
    if (column == -1)
        return hourLabelPointer;
    if (row == -1)
        return dayHeadingPointer;
    return plainPointer;
}

bool ActiveHoursGrid::press(const Point& point, bool* changed) {
    *changed = false;
    isDragging = false;
    int column, row;
    // Only presses on a cell, a label or a heading start a drag: the corner,
    // the legend and the edge hold no hours.
    if (!insideRect(grid, point) || !hitTest(point, &column, &row))
        return false;
    if (column < -1 || column >= dayCount || row < -1 || row >= hourCount || (column == -1 && row == -1))
        return false;
    wholeRows = column == -1;
    wholeColumns = row == -1;
    anchorColumn = wholeRows ? 0 : column;
    anchorRow = wholeColumns ? 0 : row;
    currentColumn = -1;
    currentRow = -1;
    snapshot = value;
    isDragging = true;
    *changed = move(point);
    return true;
}

void ActiveHoursGrid::dragCell(const Point& point, int* column, int* row) const {
    hitTest(point, column, row);
    *row = clamp(*row, 0, hourCount - 1);
    *column = wholeRows ? dayCount - 1 : clamp(*column, 0, dayCount - 1);
    if (wholeColumns)
        *row = hourCount - 1;
}

bool ActiveHoursGrid::move(const Point& point) {
    if (!isDragging)
        return false;
    int column, row;
    dragCell(point, &column, &row);
    if (column == currentColumn && row == currentRow)
        return false;
    currentColumn = column;
    currentRow = row;
    return recompute();
}

bool ActiveHoursGrid::release(const Point& point) {
    bool changed = move(point);
    isDragging = false;
    return changed;
}

bool ActiveHoursGrid::recompute() {
    vector<uint32_t> before = value;
    value = snapshot;
    int firstDay = anchorColumn < currentColumn ? anchorColumn : currentColumn;
    int lastDay = anchorColumn < currentColumn ? currentColumn : anchorColumn;
    int firstHour = anchorRow < currentRow ? anchorRow : currentRow;
    int lastHour = anchorRow < currentRow ? currentRow : anchorRow;
    for (int day = firstDay; day <= lastDay; ++day)
        for (int hour = firstHour; hour <= lastHour; ++hour)
            value[day] ^= (uint32_t)1 << hour;
    for (int day = 0; day < dayCount; ++day)
        if (value[day] != before[day])
            return true;
    return false;
}
