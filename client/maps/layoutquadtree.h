#pragma once
// The repulsion of the automatic layout in O(n log n) a step: a quadtree of
// the nodes' places (a forest, one tree per group of nodes that repel each
// other), each cell knowing its count and centre of mass, so that a cell
// that is small as seen from a node (side / distance below theta) pushes
// as one body at its centre (Barnes and Hut). Theta 0 visits every pair.

#include "core/vector.h"

#include <stdint.h>

// A direction of its own for each pair of items at one place, opposite for
// the two ends (the layout's pushes and spacing part such items alike).
void pairDirection(uint32_t self, uint32_t other, double& dx, double& dy);

class LayoutQuadtree {
public:
    // Drops every tree (keeps the memory).
    void clear();
    // A tree over the points (xs[i], ys[i]) of the items given (indexes
    // into xs and ys); answers its root for repel().
    uint32_t add(const float* xs, const float* ys, const uint32_t* items, uint32_t count);

    // The sum over the items of the tree but `self` of (p - q) / |p - q|^2
    // (a push of 1 / distance away from each), cells within theta taken
    // whole. Points closer than `nearest` count as that far, and points at
    // the same place push along a direction drawn from the two items.
    struct Push {
        double x;
        double y;
        uint32_t terms;  // items and cells summed
    };
    // `power` 1 or 2: the push falls with the distance or its square.
    // `reach` above 0: only the items within that distance push.
    Push repel(uint32_t root, float x, float y, uint32_t self, float theta, float nearest, uint32_t power = 1,
               float reach = 0) const;

    size_t cellCount() const { return cells.size(); }

private:
    template <uint32_t power>
    Push sum(uint32_t root, float x, float y, uint32_t self, float theta, float nearest, float reach) const;

    struct Cell {
        float massX;
        float massY;
        float left;
        float top;
        float side;
        uint32_t count;
        // A leaf's items are entries [first, first + count) of `items`; an
        // inner cell's four children are cells [first, first + 4).
        uint32_t first;
        bool leaf;
    };

    vector<Cell> cells;
    vector<uint32_t> items;
    vector<float> itemX;  // the items' points, in the items' order
    vector<float> itemY;
    vector<uint32_t> scratch;
    const float* pointX = nullptr;
    const float* pointY = nullptr;
};
