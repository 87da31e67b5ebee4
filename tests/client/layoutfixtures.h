#pragma once
// Graphs for the automatic layout's tests (nodes 1..count, edges numbered
// from 1000 in order) and what is counted on a drawing: crossings, boxes
// that overlap, the spread of the edge lengths.

#include "client/maps/layouter.h"

#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <vector>

namespace layouttest {

struct GraphEdge {
    uint32_t from;
    uint32_t to;
};

inline RefPtr<Layouter> makeGraph(uint32_t count, const std::vector<GraphEdge>& edges, uint32_t seed = 1) {
    RefPtr<Layouter> layouter = new Layouter(seed);
    for (uint32_t id = 1; id <= count; ++id)
        layouter->addNode(id, Layouter::noPosition, Layouter::noPosition, false);
    uint32_t edgeId = 1000;
    for (const GraphEdge& edge : edges)
        layouter->addEdge(edgeId++, edge.from, edge.to);
    return layouter;
}

inline std::vector<GraphEdge> chain(uint32_t count) {
    std::vector<GraphEdge> edges;
    for (uint32_t id = 1; id < count; ++id)
        edges.push_back({id, id + 1});
    return edges;
}

inline std::vector<GraphEdge> ring(uint32_t count) {
    std::vector<GraphEdge> edges = chain(count);
    edges.push_back({count, 1});
    return edges;
}

// Node i's parent is (i - 2) / branching + 1.
inline std::vector<GraphEdge> treeEdges(uint32_t count, uint32_t branching) {
    std::vector<GraphEdge> edges;
    for (uint32_t id = 2; id <= count; ++id)
        edges.push_back({(id - 2) / branching + 1, id});
    return edges;
}

inline std::vector<GraphEdge> mesh(uint32_t side) {
    std::vector<GraphEdge> edges;
    for (uint32_t row = 0; row < side; ++row) {
        for (uint32_t column = 0; column < side; ++column) {
            uint32_t id = row * side + column + 1;
            if (column + 1 < side)
                edges.push_back({id, id + 1});
            if (row + 1 < side)
                edges.push_back({id, id + side});
        }
    }
    return edges;
}

// A network: switches with 1-5 children each, breadth first, then a
// redundant link for every seventh node between a node and a cousin or an
// uncle (two to four links away in the tree).
inline std::vector<GraphEdge> network(uint32_t count) {
    std::vector<GraphEdge> edges;
    std::vector<uint32_t> parent(count + 1, 0);
    std::vector<std::vector<uint32_t>> children(count + 1);
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    uint32_t added = 2;
    for (uint32_t hub = 1; hub <= count && added <= count; ++hub) {
        uint32_t fanOut = 1 + next() % 5;
        for (uint32_t child = 0; child < fanOut && added <= count; ++child, ++added) {
            edges.push_back({hub, added});
            parent[added] = hub;
            children[hub].push_back(added);
        }
    }
    uint32_t wanted = count / 7;
    for (uint32_t attempt = 0; wanted > 0 && attempt < count * 50; ++attempt) {
        uint32_t from = 2 + next() % (count - 1);
        uint32_t up = from;
        for (uint32_t step = 1 + next() % 2; step > 0 && parent[up] != 0; --step)
            up = parent[up];
        uint32_t down = up;
        for (uint32_t step = 1 + next() % 2; step > 0 && !children[down].empty(); --step)
            down = children[down][next() % children[down].size()];
        bool known = down == from;
        for (const GraphEdge& edge : edges)
            known = known || (edge.from == from && edge.to == down) || (edge.from == down && edge.to == from);
        if (known)
            continue;
        edges.push_back({from, down});
        --wanted;
    }
    return edges;
}

inline LayoutPoint at(const Layouter& layouter, uint32_t id) { return layouter.exactPosition(id); }

// Pairs of edges without a common end whose segments cross.
inline uint32_t crossings(const Layouter& layouter, const std::vector<GraphEdge>& edges) {
    auto side = [](LayoutPoint a, LayoutPoint b, LayoutPoint c) {
        double cross = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        return cross > 0 ? 1 : cross < 0 ? -1 : 0;
    };
    uint32_t count = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = i + 1; j < edges.size(); ++j) {
            GraphEdge e = edges[i], f = edges[j];
            if (e.from == f.from || e.from == f.to || e.to == f.from || e.to == f.to)
                continue;
            LayoutPoint p = at(layouter, e.from), q = at(layouter, e.to);
            LayoutPoint r = at(layouter, f.from), s = at(layouter, f.to);
            if (side(p, q, r) * side(p, q, s) < 0 && side(r, s, p) * side(r, s, q) < 0)
                ++count;
        }
    }
    return count;
}

// Pairs of nodes closer than `gap` in both axes.
inline uint32_t crowdedPairs(const Layouter& layouter, uint32_t count, float gap) {
    uint32_t pairs = 0;
    for (uint32_t a = 1; a <= count; ++a)
        for (uint32_t b = a + 1; b <= count; ++b)
            if (fabsf(at(layouter, a).x - at(layouter, b).x) < gap &&
                fabsf(at(layouter, a).y - at(layouter, b).y) < gap)
                ++pairs;
    return pairs;
}

inline std::vector<double> edgeLengths(const Layouter& layouter, const std::vector<GraphEdge>& edges) {
    std::vector<double> lengths;
    for (const GraphEdge& edge : edges)
        lengths.push_back(hypot(double(at(layouter, edge.from).x) - at(layouter, edge.to).x,
                                double(at(layouter, edge.from).y) - at(layouter, edge.to).y));
    return lengths;
}

inline double medianEdge(const Layouter& layouter, const std::vector<GraphEdge>& edges) {
    std::vector<double> lengths = edgeLengths(layouter, edges);
    std::sort(lengths.begin(), lengths.end());
    return lengths.empty() ? 0 : lengths[lengths.size() / 2];
}

// The standard deviation of the edge lengths over their mean.
inline double lengthSpread(const Layouter& layouter, const std::vector<GraphEdge>& edges) {
    std::vector<double> lengths = edgeLengths(layouter, edges);
    double sum = 0, squares = 0;
    for (double length : lengths) {
        sum += length;
        squares += length * length;
    }
    double mean = sum / lengths.size();
    return sqrt(std::max(0.0, squares / lengths.size() - mean * mean)) / mean;
}

}  // namespace layouttest
