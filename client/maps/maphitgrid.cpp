#include "client/maps/maphitgrid.h"

MapHitGrid::MapHitGrid() : cell(minCellSize), columns(0), rows(0) {}

void MapHitGrid::reset(const Rect& covered) {
    area = covered;
    int64_t larger = area.width() > area.height() ? area.width() : area.height();
    int64_t size = (larger + maxCells - 1) / maxCells;
    cell = int(size < minCellSize ? minCellSize : size);
    columns = area.width() > 0 ? int((int64_t(area.width()) + cell - 1) / cell) : 0;
    rows = area.height() > 0 ? int((int64_t(area.height()) + cell - 1) / cell) : 0;
    cells.clear();
    cells.resize(size_t(columns) * size_t(rows));
    large.clear();
}

void MapHitGrid::add(MapElementView* view, const Rect& bounds) {
    Rect inside = bounds.intersection(area);
    if (bounds.isEmpty() || inside.isEmpty())
        return;
    int left = (inside.left - area.left) / cell;
    int top = (inside.top - area.top) / cell;
    int right = (inside.right - 1 - area.left) / cell;
    int bottom = (inside.bottom - 1 - area.top) / cell;
    if (int64_t(right - left + 1) * (bottom - top + 1) > maxCellsPerView) {
        large.push_back(view);
        return;
    }
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            cells[size_t(y) * size_t(columns) + size_t(x)].push_back(view);
}

void MapHitGrid::candidates(const Point& point, vector<MapElementView*>& out) const {
    for (MapElementView* view : large)
        out.push_back(view);
    if (!area.contains(point))
        return;
    size_t at = size_t((point.y - area.top) / cell) * size_t(columns) + size_t((point.x - area.left) / cell);
    for (MapElementView* view : cells[at])
        out.push_back(view);
}
