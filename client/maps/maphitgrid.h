#pragma once
// The views of a map by the cells of a grid over their bounds, so that a hit
// test looks only at the views near the point. At most 128 x 128 cells of at
// least 64 pixels; a view whose bounds cover more than 64 cells is kept
// apart and looked at for every point.

#include "base/geometry.h"
#include "core/vector.h"

class MapElementView;

class MapHitGrid {
public:
    static const int maxCells = 128;
    static const int minCellSize = 64;
    static const int maxCellsPerView = 64;

    MapHitGrid();

    // Empties the grid and lays its cells over the area.
    void reset(const Rect& area);
    // An empty bounds rectangle adds nothing.
    void add(MapElementView* view, const Rect& bounds);
    // Appends the views whose bounds may hold the point, each once.
    void candidates(const Point& point, vector<MapElementView*>& out) const;

    int cellSize() const { return cell; }

private:
    Rect area;
    int cell;
    int columns;
    int rows;
    vector<vector<MapElementView*>> cells;
    vector<MapElementView*> large;
};
