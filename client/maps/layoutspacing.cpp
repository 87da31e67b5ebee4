#include "client/maps/layoutspacing.h"

#include "client/maps/layoutquadtree.h"

#include <math.h>

#include <algorithm>

namespace {

const uint32_t indexBits = 24;
const uint64_t indexMask = (uint64_t(1) << indexBits) - 1;
const uint32_t cellBits = 20;
const uint32_t cellLimit = (1u << cellBits) - 4;

// The boxes sorted by the cell of a grid whose cells are no smaller than
// the largest box and the gap: two boxes closer than the gap lie in
// neighbouring cells, and the cells of a row are contiguous.
class SortedGrid {
public:
    // `reach`: cells this many times larger, for pairs that far apart.
    SortedGrid(const vector<SpacingBox>& boxes, float gap, float reach = 1) : reach(reach) { build(boxes, gap); }

    void build(const vector<SpacingBox>& boxes, float gap) {
        float extent = 0;
        left = top = 0;
        float right = 0, bottom = 0;
        for (size_t at = 0; at < boxes.size(); ++at) {
            const SpacingBox& box = boxes[at];
            extent = fmaxf(extent, 2 * fmaxf(box.halfWidth, box.halfHeight));
            if (at == 0 || box.x < left)
                left = box.x;
            if (at == 0 || box.x > right)
                right = box.x;
            if (at == 0 || box.y < top)
                top = box.y;
            if (at == 0 || box.y > bottom)
                bottom = box.y;
        }
        cell = (double(extent) + double(gap)) * reach + 1e-3;
        double span = fmax(double(right) - left, double(bottom) - top);
        if (span / cell > cellLimit)
            cell = span / cellLimit;
        entries.clear();
        entries.reserve(boxes.size());
        for (size_t at = 0; at < boxes.size(); ++at)
            entries.push_back(keyAt(boxes[at].x, boxes[at].y) << indexBits | at);
        std::sort(entries.begin(), entries.end());
    }

    // Calls `visit` with every box in the 3 x 3 cells around (x, y).
    template <class Visit>
    void forNear(float x, float y, const Visit& visit) const {
        int64_t column = columnOf(x);
        int64_t row = rowOf(y);
        for (int64_t r = row - 1; r <= row + 1; ++r) {
            if (r < 0 || r > int64_t(cellLimit))
                continue;
            int64_t first = column > 0 ? column - 1 : 0;
            int64_t last = column + 1 < int64_t(cellLimit) ? column + 1 : int64_t(cellLimit);
            uint64_t from = (uint64_t(r) << cellBits | uint64_t(first)) << indexBits;
            uint64_t to = (uint64_t(r) << cellBits | uint64_t(last)) << indexBits | indexMask;
            for (const uint64_t* entry = std::lower_bound(entries.begin(), entries.end(), from);
                 entry != entries.end() && *entry <= to; ++entry)
                visit(uint32_t(*entry & indexMask));
        }
    }

private:
    int64_t columnOf(float x) const { return clampCell((double(x) - left) / cell); }
    int64_t rowOf(float y) const { return clampCell((double(y) - top) / cell); }
    static int64_t clampCell(double value) {
        if (!(value >= 0))
            return 0;
        return value > cellLimit ? int64_t(cellLimit) : int64_t(value);
    }
    uint64_t keyAt(float x, float y) const { return uint64_t(rowOf(y)) << cellBits | uint64_t(columnOf(x)); }

    float reach;
    double left;
    double top;
    double cell;
    vector<uint64_t> entries;  // cell key << indexBits | box index
};

}  // namespace

bool boxesOverlap(const SpacingBox& a, const SpacingBox& b, float gap) {
    return fabsf(a.x - b.x) < a.halfWidth + b.halfWidth + gap && fabsf(a.y - b.y) < a.halfHeight + b.halfHeight + gap;
}

size_t expandOverlaps(vector<SpacingBox>& boxes, const vector<SpacingLink>& links, float gap, uint32_t sweeps) {
    if (boxes.size() < 2 || boxes.size() > indexMask)
        return 0;
    // The pairs near each other (within twice their boxes): those that
    // overlap get a distance that parts them (at most half as far again),
    // the others keep theirs; the links keep their lengths.
    const double reach = 2.0;
    const double mostGrowth = 1.5;
    SortedGrid grid(boxes, gap, float(reach));
    struct Term {
        uint32_t other;
        float distance;
    };
    vector<uint32_t> termCount(boxes.size() + 1, 0);
    vector<uint32_t> pairFrom, pairTo;
    vector<float> pairDistance;
    size_t overlapping = 0;
    auto addPair = [&](uint32_t a, uint32_t b, double distance) {
        pairFrom.push_back(a);
        pairTo.push_back(b);
        pairDistance.push_back(float(distance));
        ++termCount[a + 1];
        ++termCount[b + 1];
    };
    for (uint32_t at = 0; at < boxes.size(); ++at) {
        const SpacingBox& a = boxes[at];
        grid.forNear(a.x, a.y, [&](uint32_t other) {
            if (other <= at)
                return;
            const SpacingBox& b = boxes[other];
            double needX = double(a.halfWidth) + b.halfWidth + gap;
            double needY = double(a.halfHeight) + b.halfHeight + gap;
            double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
            if (fabs(dx) >= needX * reach || fabs(dy) >= needY * reach)
                return;
            double distance = sqrt(dx * dx + dy * dy);
            if (fabs(dx) < needX && fabs(dy) < needY && !(a.fixed && b.fixed)) {
                ++overlapping;
                // A little beyond, or the pair only comes ever closer to
                // parting.
                double growth =
                    1.05 * fmin(fabs(dx) > 0 ? needX / fabs(dx) : 1e30, fabs(dy) > 0 ? needY / fabs(dy) : 1e30);
                if (distance < 1e-3)
                    distance = fmin(needX, needY) / mostGrowth;
                distance *= fmin(growth, mostGrowth);
            }
            addPair(at, other, distance);
        });
    }
    if (overlapping == 0)
        return 0;
    for (const SpacingLink& link : links) {
        if (link.from == link.to || link.from >= boxes.size() || link.to >= boxes.size())
            continue;
        double dx = double(boxes[link.from].x) - boxes[link.to].x, dy = double(boxes[link.from].y) - boxes[link.to].y;
        addPair(link.from, link.to, sqrt(dx * dx + dy * dy));
    }
    for (size_t at = 0; at < boxes.size(); ++at)
        termCount[at + 1] += termCount[at];
    vector<Term> terms(termCount[boxes.size()], Term{0, 0});
    vector<uint32_t> fill(termCount.begin(), termCount.end() - 1);
    for (size_t at = 0; at < pairFrom.size(); ++at) {
        terms[fill[pairFrom[at]]++] = Term{pairTo[at], pairDistance[at]};
        terms[fill[pairTo[at]]++] = Term{pairFrom[at], pairDistance[at]};
    }
    // Stress majorization, each node in turn to the weighted mean of where
    // its terms would put it (weights 1 / distance^2).
    for (uint32_t sweep = 0; sweep < sweeps; ++sweep) {
        for (uint32_t at = 0; at < boxes.size(); ++at) {
            SpacingBox& box = boxes[at];
            if (box.fixed || termCount[at] == termCount[at + 1])
                continue;
            double sumX = 0, sumY = 0, sumWeight = 0;
            for (uint32_t t = termCount[at]; t < termCount[at + 1]; ++t) {
                const SpacingBox& other = boxes[terms[t].other];
                double distance = terms[t].distance;
                if (distance < 1e-3)
                    continue;
                double dx = double(box.x) - other.x, dy = double(box.y) - other.y;
                double now = sqrt(dx * dx + dy * dy);
                if (now < 1e-6)
                    pairDirection(at, terms[t].other, dx, dy), now = 1;
                double weight = 1 / (distance * distance);
                sumX += weight * (other.x + distance * dx / now);
                sumY += weight * (other.y + distance * dy / now);
                sumWeight += weight;
            }
            if (sumWeight > 0) {
                box.x = float(sumX / sumWeight);
                box.y = float(sumY / sumWeight);
            }
        }
    }
    return overlapping;
}

size_t countOverlaps(const vector<SpacingBox>& boxes, float gap) {
    if (boxes.size() < 2 || boxes.size() > indexMask)
        return 0;
    SortedGrid grid(boxes, gap);
    size_t pairs = 0;
    for (uint32_t at = 0; at < boxes.size(); ++at)
        grid.forNear(boxes[at].x, boxes[at].y, [&](uint32_t other) {
            if (other > at && boxesOverlap(boxes[at], boxes[other], gap))
                ++pairs;
        });
    return pairs;
}

float roomScale(const vector<SpacingBox>& boxes) {
    if (boxes.size() < 2 || boxes.size() > indexMask)
        return 1;
    // Boxes that overlap at scale 1 lie in neighbouring cells.
    SortedGrid grid(boxes, 0);
    vector<float> scales;
    for (uint32_t at = 0; at < boxes.size(); ++at) {
        const SpacingBox& box = boxes[at];
        if (!box.fixed)
            continue;
        float scale = 1;
        grid.forNear(box.x, box.y, [&](uint32_t other) {
            const SpacingBox& near = boxes[other];
            if (other == at || !near.fixed || !boxesOverlap(box, near, 0))
                return;
            // Apart on either axis is apart.
            float width = box.halfWidth + near.halfWidth;
            float height = box.halfHeight + near.halfHeight;
            float alongX = width > 0 ? fabsf(box.x - near.x) / width : 1;
            float alongY = height > 0 ? fabsf(box.y - near.y) / height : 1;
            scale = fminf(scale, fmaxf(alongX, alongY));
        });
        scales.push_back(scale);
    }
    if (scales.empty())
        return 1;
    std::sort(scales.begin(), scales.end());
    float median = scales[scales.size() / 2];
    // Neither rounding nor what the spacing leaves of a pixel may make
    // neighbours that just touch overlap: a moved node that overlaps goes
    // to the nearest free place, which in a full map is far.
    const float slack = 0.98f;
    return median < 1 ? median * slack : 1.0f;
}

size_t settleBoxes(vector<SpacingBox>& boxes, float gap, const SpacingArea* area) {
    if (boxes.empty() || (boxes.size() < 2 && !area) || boxes.size() > indexMask)
        return 0;
    // Boxes that moved are no longer where the grid has them: they are
    // looked at one by one, and the grid is made again when they are many.
    const size_t movedLimit = 256;
    SortedGrid grid(boxes, gap);
    vector<uint32_t> moved;
    vector<bool> isMoved(boxes.size(), false);
    float left = boxes[0].x, right = boxes[0].x, top = boxes[0].y, bottom = boxes[0].y;
    for (const SpacingBox& box : boxes) {
        left = fminf(left, box.x - box.halfWidth);
        right = fmaxf(right, box.x + box.halfWidth);
        top = fminf(top, box.y - box.halfHeight);
        bottom = fmaxf(bottom, box.y + box.halfHeight);
    }
    auto freeAt = [&](uint32_t self, float x, float y) {
        SpacingBox probe = boxes[self];
        probe.x = x;
        probe.y = y;
        if (area && (x - probe.halfWidth < area->left || x + probe.halfWidth > area->right ||
                     y - probe.halfHeight < area->top || y + probe.halfHeight > area->bottom))
            return false;
        bool clear = true;
        grid.forNear(x, y, [&](uint32_t other) {
            if (clear && other != self && !isMoved[other] && boxesOverlap(probe, boxes[other], gap))
                clear = false;
        });
        for (uint32_t other : moved)
            if (clear && other != self && boxesOverlap(probe, boxes[other], gap))
                clear = false;
        return clear;
    };
    size_t count = 0;
    for (uint32_t at = 0; at < boxes.size(); ++at) {
        SpacingBox& box = boxes[at];
        if (box.fixed || freeAt(at, box.x, box.y))
            continue;
        // Rings of places a box's size apart, the nearest free one of the
        // first ring that has one; beyond every box all is free.
        double stepX = 2.0 * box.halfWidth + gap;
        double stepY = 2.0 * box.halfHeight + gap;
        if (stepX < 1e-3)
            stepX = 1e-3;
        if (stepY < 1e-3)
            stepY = 1e-3;
        double reach = fmax((fmax(fabs(double(box.x) - left), fabs(double(right) - box.x)) + stepX) / stepX,
                            (fmax(fabs(double(box.y) - top), fabs(double(bottom) - box.y)) + stepY) / stepY);
        int64_t rings = int64_t(reach) + 2;
        bool placed = false;
        for (int64_t ring = 1; ring <= rings && !placed; ++ring) {
            double best = 0;
            float bestX = 0, bestY = 0;
            for (int64_t i = -ring; i <= ring; ++i) {
                for (int64_t j = -ring; j <= ring; ++j) {
                    if (i != -ring && i != ring && j != -ring && j != ring)
                        continue;
                    float x = float(box.x + i * stepX);
                    float y = float(box.y + j * stepY);
                    double distance = double(i * stepX) * (i * stepX) + double(j * stepY) * (j * stepY);
                    if (placed && distance >= best)
                        continue;
                    if (!freeAt(at, x, y))
                        continue;
                    placed = true;
                    best = distance;
                    bestX = x;
                    bestY = y;
                }
            }
            if (placed) {
                box.x = bestX;
                box.y = bestY;
            }
        }
        if (!placed)
            continue;
        ++count;
        left = fminf(left, box.x - box.halfWidth);
        right = fmaxf(right, box.x + box.halfWidth);
        top = fminf(top, box.y - box.halfHeight);
        bottom = fmaxf(bottom, box.y + box.halfHeight);
        if (!isMoved[at]) {
            isMoved[at] = true;
            moved.push_back(at);
        }
        if (moved.size() > movedLimit) {
            grid.build(boxes, gap);
            for (uint32_t other : moved)
                isMoved[other] = false;
            moved.clear();
        }
    }
    return count;
}

void packGroups(vector<SpacingBox>& boxes, const vector<uint32_t>& group, float gap) {
    if (boxes.empty() || group.size() != boxes.size())
        return;
    struct Extent {
        double left;
        double top;
        double right;
        double bottom;
        uint32_t count;
        uint32_t group;
    };
    uint32_t groups = 0;
    for (uint32_t g : group)
        groups = g + 1 > groups ? g + 1 : groups;
    vector<Extent> extents(groups, Extent{0, 0, 0, 0, 0, 0});
    for (size_t at = 0; at < boxes.size(); ++at) {
        const SpacingBox& box = boxes[at];
        Extent& extent = extents[group[at]];
        double l = double(box.x) - box.halfWidth, r = double(box.x) + box.halfWidth;
        double t = double(box.y) - box.halfHeight, b = double(box.y) + box.halfHeight;
        if (extent.count == 0) {
            extent.left = l;
            extent.right = r;
            extent.top = t;
            extent.bottom = b;
        } else {
            extent.left = fmin(extent.left, l);
            extent.right = fmax(extent.right, r);
            extent.top = fmin(extent.top, t);
            extent.bottom = fmax(extent.bottom, b);
        }
        ++extent.count;
    }
    vector<uint32_t> sorted;
    double area = 0, widest = 0;
    for (uint32_t g = 0; g < groups; ++g) {
        extents[g].group = g;
        if (extents[g].count == 0)
            continue;
        sorted.push_back(g);
        double width = extents[g].right - extents[g].left;
        area += (width + gap) * (extents[g].bottom - extents[g].top + gap);
        widest = fmax(widest, width);
    }
    std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
        return extents[a].count != extents[b].count ? extents[a].count > extents[b].count : a < b;
    });
    double rowWidth = fmax(widest, sqrt(area));
    vector<double> shiftX(groups, 0.0), shiftY(groups, 0.0);
    double x = 0, y = 0, rowHeight = 0;
    for (uint32_t g : sorted) {
        const Extent& extent = extents[g];
        double width = extent.right - extent.left;
        double height = extent.bottom - extent.top;
        if (x > 0 && x + width > rowWidth) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        shiftX[g] = x - extent.left;
        shiftY[g] = y - extent.top;
        x += width + gap;
        rowHeight = fmax(rowHeight, height);
    }
    for (size_t at = 0; at < boxes.size(); ++at) {
        boxes[at].x = float(boxes[at].x + shiftX[group[at]]);
        boxes[at].y = float(boxes[at].y + shiftY[group[at]]);
    }
}
