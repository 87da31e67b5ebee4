#include "gui/spincells.h"

int spinCellAt(const Point& size, const vector<bool>& enabled, const Point& point) {
    if (enabled.empty() || !Rect(size).contains(point))
        return -1;
    int cellHeight = size.y / int(enabled.size());
    for (size_t i = 0; i < enabled.size(); ++i) {
        if (point.y < int(i + 1) * cellHeight)
            return enabled[i] ? int(i) : -1;
    }
    return -1;
}

Rect spinCellRect(const Point& size, size_t cellCount, size_t index) {
    if (cellCount < 2)
        return Rect(size);
    int cellHeight = size.y / int(cellCount);
    int top = int(index) * cellHeight - 1;
    if (top < 0)
        top = 0;
    return Rect(0, top, size.x, top + cellHeight + 1);
}
