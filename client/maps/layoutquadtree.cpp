#include "client/maps/layoutquadtree.h"

#include <math.h>

namespace {

// A cell with this many items or fewer is summed item by item.
const uint32_t leafItems = 8;
// Points at one place would split cells for ever: a cell this deep, or this
// small against its tree, stays a leaf.
const uint32_t deepest = 24;
const float smallest = 1e-4f;
const uint32_t stackSize = 4 * deepest + 8;

}  // namespace

void pairDirection(uint32_t self, uint32_t other, double& dx, double& dy) {
    uint32_t low = self < other ? self : other;
    uint32_t high = self < other ? other : self;
    uint32_t hash = low * 2654435761u ^ (high + 0x9E3779B9u) * 40503u;
    hash ^= hash >> 15;
    double angle = double(hash & 0xFFFF) * (6.283185307179586 / 65536.0);
    double sign = self < other ? 1.0 : -1.0;
    dx = sign * cos(angle);
    dy = sign * sin(angle);
}

void LayoutQuadtree::clear() {
    cells.clear();
    items.clear();
}

uint32_t LayoutQuadtree::add(const float* xs, const float* ys, const uint32_t* given, uint32_t count) {
    pointX = xs;
    pointY = ys;
    uint32_t base = uint32_t(items.size());
    items.insert(items.end(), given, given + count);
    float left = 0, top = 0, right = 0, bottom = 0;
    for (uint32_t at = 0; at < count; ++at) {
        float x = xs[given[at]], y = ys[given[at]];
        if (at == 0 || x < left)
            left = x;
        if (at == 0 || x > right)
            right = x;
        if (at == 0 || y < top)
            top = y;
        if (at == 0 || y > bottom)
            bottom = y;
    }
    float rootSide = fmaxf(fmaxf(right - left, bottom - top), 1e-3f);
    // A little larger, so that the far edge falls inside.
    rootSide *= 1.0001f;

    struct Pending {
        uint32_t cell;
        uint32_t begin;
        uint32_t count;
        float left;
        float top;
        float side;
        uint32_t depth;
    };
    vector<Pending> pending;
    uint32_t root = uint32_t(cells.size());
    cells.push_back(Cell{0, 0, left, top, rootSide, count, base, true});
    pending.push_back(Pending{root, base, count, left, top, rootSide, 0});
    while (!pending.empty()) {
        Pending job = pending.back();
        pending.pop_back();
        double sumX = 0, sumY = 0;
        for (uint32_t at = job.begin; at < job.begin + job.count; ++at) {
            sumX += xs[items[at]];
            sumY += ys[items[at]];
        }
        Cell& cell = cells[job.cell];
        if (job.count > 0) {
            cell.massX = float(sumX / job.count);
            cell.massY = float(sumY / job.count);
        }
        cell.left = job.left;
        cell.top = job.top;
        cell.side = job.side;
        cell.count = job.count;
        if (job.count <= leafItems || job.depth >= deepest || job.side < smallest * rootSide) {
            cell.leaf = true;
            cell.first = job.begin;
            continue;
        }
        // The items by quadrant: a count, then a stable spread through
        // the scratch area.
        float middleX = job.left + job.side / 2;
        float middleY = job.top + job.side / 2;
        uint32_t quadrantCount[4] = {0, 0, 0, 0};
        scratch.resize(job.count, 0);
        for (uint32_t at = 0; at < job.count; ++at) {
            uint32_t item = items[job.begin + at];
            uint32_t quadrant = (xs[item] >= middleX ? 1u : 0u) + (ys[item] >= middleY ? 2u : 0u);
            ++quadrantCount[quadrant];
        }
        uint32_t quadrantStart[4];
        uint32_t fill[4];
        uint32_t running = 0;
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            quadrantStart[quadrant] = running;
            fill[quadrant] = running;
            running += quadrantCount[quadrant];
        }
        for (uint32_t at = 0; at < job.count; ++at) {
            uint32_t item = items[job.begin + at];
            uint32_t quadrant = (xs[item] >= middleX ? 1u : 0u) + (ys[item] >= middleY ? 2u : 0u);
            scratch[fill[quadrant]++] = item;
        }
        for (uint32_t at = 0; at < job.count; ++at)
            items[job.begin + at] = scratch[at];
        uint32_t children = uint32_t(cells.size());
        cells[job.cell].leaf = false;
        cells[job.cell].first = children;
        float half = job.side / 2;
        for (uint32_t quadrant = 0; quadrant < 4; ++quadrant) {
            cells.push_back(Cell{0, 0, 0, 0, half, 0, 0, true});
            pending.push_back(Pending{children + quadrant, job.begin + quadrantStart[quadrant], quadrantCount[quadrant],
                                      job.left + (quadrant & 1 ? half : 0), job.top + (quadrant & 2 ? half : 0), half,
                                      job.depth + 1});
        }
    }
    // The leaves' points in the items' order, read in a row.
    itemX.resize(items.size(), 0.0f);
    itemY.resize(items.size(), 0.0f);
    for (uint32_t at = base; at < items.size(); ++at) {
        itemX[at] = xs[items[at]];
        itemY[at] = ys[items[at]];
    }
    return root;
}

LayoutQuadtree::Push LayoutQuadtree::repel(uint32_t root, float x, float y, uint32_t self, float theta,
                                           float nearest, uint32_t power, float reach) const {
    return power == 2 ? sum<2>(root, x, y, self, theta, nearest, reach)
                      : sum<1>(root, x, y, self, theta, nearest, reach);
}

template <uint32_t power>
LayoutQuadtree::Push LayoutQuadtree::sum(uint32_t root, float x, float y, uint32_t self, float theta,
                                         float nearest, float reach) const {
    Push push{0, 0, 0};
    if (root >= cells.size())
        return push;
    // (p - q) / |p - q|^(power + 1)
    auto kernel = [](float d2) { return power == 2 ? 1 / (d2 * sqrtf(d2)) : 1 / d2; };
    const float theta2 = theta * theta;
    const float nearest2 = nearest * nearest;
    const float nearScale = kernel(nearest2) * nearest;
    const float reach2 = reach > 0 ? reach * reach : INFINITY;
    float sumX = 0, sumY = 0;
    uint32_t terms = 0;
    uint32_t stack[stackSize];
    uint32_t depth = 0;
    stack[depth++] = root;
    while (depth > 0) {
        const Cell& cell = cells[stack[--depth]];
        if (cell.count == 0)
            continue;
        if (cell.leaf) {
            terms += cell.count;
            for (uint32_t at = cell.first; at < cell.first + cell.count; ++at) {
                float dx = x - itemX[at];
                float dy = y - itemY[at];
                float d2 = dx * dx + dy * dy;
                if (d2 > reach2)
                    continue;
                if (d2 >= nearest2) {
                    float scale = kernel(d2);
                    sumX += dx * scale;
                    sumY += dy * scale;
                } else if (items[at] != self) {
                    // Closer than `nearest` (the node itself is at 0).
                    if (d2 > 0) {
                        float scale = nearScale / sqrtf(d2);
                        sumX += dx * scale;
                        sumY += dy * scale;
                    } else {
                        double ux, uy;
                        pairDirection(self, items[at], ux, uy);
                        sumX += float(ux) * nearScale;
                        sumY += float(uy) * nearScale;
                    }
                }
            }
            continue;
        }
        // Within reach: a cell wholly beyond it adds nothing, one that
        // straddles it is opened.
        bool straddles = false;
        if (reach > 0) {
            float nearX = fmaxf(fmaxf(cell.left - x, x - (cell.left + cell.side)), 0.0f);
            float nearY = fmaxf(fmaxf(cell.top - y, y - (cell.top + cell.side)), 0.0f);
            if (nearX * nearX + nearY * nearY > reach2)
                continue;
            float farX = fmaxf(fabsf(cell.left - x), fabsf(x - (cell.left + cell.side)));
            float farY = fmaxf(fabsf(cell.top - y), fabsf(y - (cell.top + cell.side)));
            straddles = farX * farX + farY * farY > reach2;
        }
        float dx = x - cell.massX;
        float dy = y - cell.massY;
        float d2 = dx * dx + dy * dy;
        bool inside = x >= cell.left && x < cell.left + cell.side && y >= cell.top && y < cell.top + cell.side;
        if (cell.side * cell.side < theta2 * d2 && !inside && !straddles) {
            float scale = float(cell.count) * kernel(d2);
            sumX += dx * scale;
            sumY += dy * scale;
            ++terms;
            continue;
        }
        for (uint32_t child = 0; child < 4; ++child)
            stack[depth++] = cell.first + child;
    }
    push.x = sumX;
    push.y = sumY;
    push.terms = terms;
    return push;
}
