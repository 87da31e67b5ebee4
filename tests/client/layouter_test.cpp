// The automatic layout: the forces and the Barnes-Hut tree, coarsening and
// placing from a coarser level, what the whole run draws (trees, meshes,
// chains and networks without crossings, boxes apart, the parts side by
// side, fixed nodes kept and the others in free space), the normalisation,
// and the run cut into ticks (levels, progress, settings out of range).

#include "layoutfixtures.h"

#include "client/maps/layoutquadtree.h"
#include "client/maps/layoutrun.h"
#include "client/maps/layouter.h"

#include <doctest/doctest.h>
#include <math.h>

#include <algorithm>
#include <vector>

using namespace layouttest;

namespace {

std::vector<uint32_t> idsOf(const Layouter& layouter, uint32_t upTo) {
    std::vector<uint32_t> ids;
    for (uint32_t id = 1; id <= upTo; ++id) {
        if (layouter.contains(id))
            ids.push_back(id);
    }
    return ids;
}

bool samePositions(const Layouter& a, const Layouter& b, uint32_t count) {
    for (uint32_t id = 1; id <= count; ++id) {
        LayoutPoint p = a.exactPosition(id);
        LayoutPoint q = b.exactPosition(id);
        if (p.x != q.x || p.y != q.y)
            return false;
    }
    return true;
}

void runToEnd(const RefPtr<Layouter>& layouter, uint32_t density, uint32_t quality) {
    LayoutRun::configure(*layouter, density);
    RefPtr<LayoutRun> run = new LayoutRun(layouter, quality);
    while (!run->tick(1000))
        ;
}

double distance(LayoutPoint a, LayoutPoint b) { return hypot(double(a.x) - b.x, double(a.y) - b.y); }

// A clock that advances a millisecond each time it is read.
uint32_t fakeNow = 0;
uint32_t fakeClock() { return fakeNow++; }

}  // namespace

TEST_CASE("layouter: a node without a position starts within 0..100, a given one stays as given") {
    RefPtr<Layouter> layouter = new Layouter(7);
    for (uint32_t id = 1; id <= 200; ++id)
        layouter->addNode(id, Layouter::noPosition, Layouter::noPosition, false);
    layouter->addNode(500, 1234, 65535, false);
    float lowest = 100, highest = 0;
    for (uint32_t id = 1; id <= 200; ++id) {
        LayoutPoint p = layouter->exactPosition(id);
        CHECK(p.x >= 0);
        CHECK(p.x <= 100);
        CHECK(p.y >= 0);
        CHECK(p.y <= 100);
        lowest = fminf(lowest, p.x);
        highest = fmaxf(highest, p.x);
    }
    CHECK(lowest < 10);
    CHECK(highest > 90);
    CHECK(layouter->exactPosition(500).x == 1234);
    CHECK(layouter->exactPosition(500).y == 65535);
}

TEST_CASE("layouter: unknown ids, edges to unknown nodes") {
    RefPtr<Layouter> layouter = new Layouter();
    layouter->addNode(1, 10, 20, false);
    layouter->addNode(2, 30, 40, true);
    layouter->addEdge(9, 1, 3);
    layouter->addEdge(9, 4, 1);
    CHECK(layouter->edgeCount() == 0);
    CHECK(layouter->getPosition(3).x == 0);
    CHECK(layouter->getPosition(3).y == 0);
    CHECK(layouter->isFixed(3));
    CHECK(layouter->isFixed(2));
    CHECK_FALSE(layouter->isFixed(1));
    CHECK(layouter->getPosition(2).x == 30);
}

TEST_CASE("layout tree: the Barnes-Hut sum against every pair") {
    // Points in clusters, two of them at one place.
    std::vector<float> xs, ys;
    RandomSource random(3);
    for (uint32_t at = 0; at < 400; ++at) {
        xs.push_back(float(at % 4) * 3000 + random.nextScaled(1000));
        ys.push_back(float(at % 3) * 2000 + random.nextScaled(1000));
    }
    xs[7] = xs[8];
    ys[7] = ys[8];
    std::vector<uint32_t> items;
    for (uint32_t at = 0; at < 400; ++at)
        items.push_back(at);
    LayoutQuadtree tree;
    uint32_t root = tree.add(xs.data(), ys.data(), items.data(), uint32_t(items.size()));
    for (uint32_t power : {1u, 2u}) {
        CAPTURE(power);
        double pairPush[2][2];
        for (uint32_t self : {0u, 7u, 8u, 123u, 399u}) {
            CAPTURE(self);
            // Every other point's push, and the sum of their sizes.
            double exactX = 0, exactY = 0, magnitude = 0;
            for (uint32_t other = 0; other < 400; ++other) {
                double dx = double(xs[self]) - xs[other], dy = double(ys[self]) - ys[other];
                double d2 = dx * dx + dy * dy;
                if (other == self || d2 == 0)
                    continue;
                double scale = power == 2 ? 1 / (d2 * sqrt(d2)) : 1 / d2;
                exactX += dx * scale;
                exactY += dy * scale;
                magnitude += sqrt(d2) * scale;
            }
            LayoutQuadtree::Push all = tree.repel(root, xs[self], ys[self], self, 0, 1e-3f, power);
            LayoutQuadtree::Push far = tree.repel(root, xs[self], ys[self], self, 1.0f, 1e-3f, power);
            if (self == 7 || self == 8) {
                // The pair at one place: a push as from 1e-3 away, along a
                // direction of their own, opposite for the two.
                double x = all.x - exactX, y = all.y - exactY;
                CHECK(hypot(x, y) == doctest::Approx(power == 2 ? 1e6 : 1e3).epsilon(0.01));
                pairPush[self - 7][0] = x;
                pairPush[self - 7][1] = y;
                continue;
            }
            CHECK(hypot(all.x - exactX, all.y - exactY) <= 1e-5 * magnitude);
            CHECK(hypot(far.x - exactX, far.y - exactY) <= 0.02 * magnitude);
            CHECK(far.terms * 3 < all.terms);
        }
        CHECK(pairPush[0][0] == doctest::Approx(-pairPush[1][0]).epsilon(0.01));
        CHECK(pairPush[0][1] == doctest::Approx(-pairPush[1][1]).epsilon(0.01));
    }
}

TEST_CASE("layouter: two linked nodes settle where pull and push balance, at the same share of any length") {
    double shares[2];
    int index = 0;
    for (uint32_t length : {100u, 400u}) {
        RefPtr<Layouter> layouter = new Layouter();
        layouter->setEdgeLength(float(length));
        layouter->addNode(1, 1000, 1000, true);
        layouter->addNode(2, 1000 + 3 * length, 1000, false);
        layouter->addEdge(1, 1, 2);
        layouter->startLayout(2000, 0.0001f, 0.5f);
        while (!layouter->settled())
            layouter->step();
        CHECK(layouter->steps() < 2000);
        LayoutPoint moved = layouter->exactPosition(2);
        CHECK(moved.y == doctest::Approx(1000));
        shares[index++] = (moved.x - 1000) / length;
    }
    CHECK(shares[0] == doctest::Approx(shares[1]).epsilon(0.01));
    CHECK(shares[0] > 0.5);
    CHECK(shares[0] < 1.0);
}

TEST_CASE("layouter: the step grows while the energy falls and shrinks when it rises") {
    // A node far from its fixed neighbour: every step brings it closer.
    RefPtr<Layouter> layouter = new Layouter();
    layouter->setEdgeLength(100);
    layouter->addNode(1, 0, 0, true);
    layouter->addNode(2, 30000, 0, false);
    layouter->addEdge(1, 1, 2);
    layouter->startLayout(1000, 0.01f, 1.0f);
    float first = layouter->currentStep();
    for (int step = 0; step < 10; ++step)
        layouter->step();
    CHECK(layouter->currentStep() > first);
    // Near the balance it overshoots back and forth: the step shrinks
    // until the level settles.
    while (!layouter->settled())
        layouter->step();
    CHECK(layouter->currentStep() < 0.01f * 100);
    CHECK(layouter->exactPosition(2).x < 100);
}

TEST_CASE("layouter: coarsening") {
    SUBCASE("a chain about halves, each coarse node under the smaller id of its pair") {
        RefPtr<Layouter> fine = makeGraph(8, chain(8));
        fine->setEdgeLength(100);
        RefPtr<Layouter> coarse = fine->coarsen();
        REQUIRE(coarse);
        CHECK(coarse->nodeCount() >= 4);
        CHECK(coarse->nodeCount() <= 5);
        CHECK(coarse->edgeCount() + 1 == coarse->nodeCount());
        for (uint32_t id = 1; id <= 8; ++id) {
            uint32_t into = fine->coarseIdOf(id);
            CHECK(coarse->contains(into));
            CHECK(into <= id);
        }
        // The ends merge into their neighbours.
        CHECK(fine->coarseIdOf(1) == fine->coarseIdOf(2));
        CHECK(fine->coarseIdOf(8) == fine->coarseIdOf(7));
        // It covers the same area: the edge length grows with the root of
        // the share of nodes merged.
        CHECK(coarse->edgeLength() == doctest::Approx(100 * sqrt(8.0 / coarse->nodeCount())));
    }
    SUBCASE("a star keeps its shape: the hub takes one leaf, the other leaves go in pairs") {
        std::vector<GraphEdge> star;
        for (uint32_t leaf = 2; leaf <= 9; ++leaf)
            star.push_back({1, leaf});
        RefPtr<Layouter> fine = makeGraph(9, star);
        RefPtr<Layouter> coarse = fine->coarsen();
        REQUIRE(coarse);
        CHECK(coarse->nodeCount() == 5);
        CHECK(coarse->edgeCount() == 4);
        CHECK(fine->coarseIdOf(2) == 1);
    }
    SUBCASE("a tree's leaves merge into their parents, the coarse graph is a tree") {
        // 40 nodes: the root, three children, nine grandchildren, 27 more.
        RefPtr<Layouter> fine = makeGraph(40, treeEdges(40, 3));
        RefPtr<Layouter> coarse = fine->coarsen();
        REQUIRE(coarse);
        CHECK(coarse->edgeCount() + 1 == coarse->nodeCount());
        CHECK(coarse->nodeCount() <= 24);
        for (uint32_t leaf = 14; leaf <= 40; ++leaf) {
            uint32_t into = fine->coarseIdOf(leaf);
            uint32_t parent = (leaf - 2) / 3 + 1;
            // Into its parent, or paired with a sibling under it.
            CHECK((into == parent || (into >= 14 && (into - 2) / 3 + 1 == parent)));
        }
    }
    SUBCASE("until nothing more goes") {
        RefPtr<Layouter> level = makeGraph(1000, chain(1000));
        size_t levels = 1, before = level->nodeCount();
        while (RefPtr<Layouter> coarser = level->coarsen()) {
            CHECK(float(coarser->nodeCount()) <= 0.75f * float(before));
            before = coarser->nodeCount();
            level = coarser;
            ++levels;
        }
        CHECK(level->nodeCount() == 1);
        CHECK(levels <= 16);
        CHECK_FALSE(makeGraph(1, {{1, 1}})->coarsen());
        RefPtr<Layouter> empty = new Layouter;
        CHECK_FALSE(empty->coarsen());
    }
    SUBCASE("nodes without links are left out; fixed nodes stay as they are") {
        RefPtr<Layouter> fine = makeGraph(6, {{1, 2}, {3, 4}});
        RefPtr<Layouter> coarse = fine->coarsen();
        REQUIRE(coarse);
        CHECK(idsOf(*coarse, 6) == std::vector<uint32_t>{1, 3});
        CHECK(fine->coarseIdOf(5) == Layouter::none);

        RefPtr<Layouter> pinned = makeGraph(4, chain(4));
        pinned->addNode(2, 500, 600, true);
        pinned->addNode(3, 700, 600, true);
        // Only 1 and 4 could merge, each with a fixed neighbour: nothing goes.
        CHECK_FALSE(pinned->coarsen());
        RefPtr<Layouter> longer = makeGraph(12, chain(12));
        longer->addNode(6, 500, 600, true);
        RefPtr<Layouter> merged = longer->coarsen();
        REQUIRE(merged);
        CHECK(merged->isFixed(6));
        CHECK(merged->exactPosition(6).x == 500);
        CHECK(longer->coarseIdOf(6) == 6);
        for (uint32_t id : {5u, 7u})
            CHECK(longer->coarseIdOf(id) != 6);
    }
}

TEST_CASE("layouter: placing from the coarser level") {
    SUBCASE("of a pair, each goes towards its own links, a leaf away from its hub's") {
        // A chain 1-2-3-4 with a leaf 5 on 4: 1 goes into 2, 5 into 4.
        RefPtr<Layouter> fine = makeGraph(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
        fine->setEdgeLength(100);
        RefPtr<Layouter> coarse = fine->coarsen();
        REQUIRE(coarse);
        REQUIRE(idsOf(*coarse, 5) == std::vector<uint32_t>{1, 3, 4});
        coarse->addNode(1, 1200, 1000, false);
        coarse->addNode(3, 1600, 1000, false);
        coarse->addNode(4, 2000, 1000, false);
        fine->placeFrom(*coarse);
        CHECK(fine->exactPosition(3).x == 1600);
        for (uint32_t id = 1; id <= 5; ++id)
            CHECK(distance(fine->exactPosition(id), coarse->exactPosition(fine->coarseIdOf(id))) <= 30.01);
        CHECK(fine->exactPosition(1).x < 1200);
        CHECK(fine->exactPosition(2).x > 1200);
        CHECK(fine->exactPosition(4).x < 2000);
        CHECK(fine->exactPosition(5).x > 2000);
    }
    SUBCASE("fixed nodes stay where they are") {
        RefPtr<Layouter> fine = makeGraph(12, chain(12));
        fine->addNode(6, 5000, 5000, true);
        RefPtr<Layouter> coarse = fine->coarsen();
        REQUIRE(coarse);
        coarse->startLayout(20, 0.01f, 1.0f);
        for (int step = 0; step < 20; ++step)
            coarse->step();
        fine->placeFrom(*coarse);
        CHECK(fine->exactPosition(6).x == 5000);
        CHECK(fine->exactPosition(6).y == 5000);
    }
}

TEST_CASE("layout run: trees, meshes, chains and networks come out without folds, their nodes apart") {
    struct Case {
        const char* name;
        uint32_t count;
        std::vector<GraphEdge> edges;
        uint32_t mostCrossings;
        double mostSpread;
    };
    std::vector<Case> cases = {
        {"tree", 300, treeEdges(300, 3), 10, 0.55},
        {"mesh", 144, mesh(12), 0, 0.2},
        {"chain", 200, chain(200), 0, 0.1},
        {"ring", 60, ring(60), 0, 0.1},
        {"network", 300, network(300), 16, 0.6},
    };
    for (const Case& test : cases) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            CAPTURE(test.name);
            CAPTURE(seed);
            RefPtr<Layouter> layouter = makeGraph(test.count, test.edges, seed);
            runToEnd(layouter, 40, 20);
            CHECK(crossings(*layouter, test.edges) <= test.mostCrossings);
            CHECK(lengthSpread(*layouter, test.edges) <= test.mostSpread);
            // The median edge is the density's length; the boxes of half
            // of it around the nodes do not overlap.
            double median = medianEdge(*layouter, test.edges);
            CHECK(median == doctest::Approx(LayoutRun::edgeLengthFor(40)).epsilon(0.1));
            CHECK(crowdedPairs(*layouter, test.count, float(median) * 0.45f) == 0);
        }
    }
}

TEST_CASE("layout run: the parts of a map and its nodes without links are put side by side") {
    // Three trees of 30 and 20 nodes without links, in one graph.
    std::vector<GraphEdge> edges;
    for (uint32_t part = 0; part < 3; ++part)
        for (GraphEdge edge : treeEdges(30, 2))
            edges.push_back({edge.from + part * 30, edge.to + part * 30});
    RefPtr<Layouter> layouter = makeGraph(110, edges, 5);
    runToEnd(layouter, 40, 20);
    float length = LayoutRun::edgeLengthFor(40);
    CHECK(crowdedPairs(*layouter, 110, length * 0.45f) == 0);
    CHECK(crossings(*layouter, edges) <= 3);
    // Side by side, not far apart: the whole is about as wide as it is high.
    float left = 1e9f, right = 0, top = 1e9f, bottom = 0;
    for (uint32_t id = 1; id <= 110; ++id) {
        LayoutPoint p = layouter->exactPosition(id);
        left = fminf(left, p.x);
        right = fmaxf(right, p.x);
        top = fminf(top, p.y);
        bottom = fmaxf(bottom, p.y);
    }
    CHECK(left == 75);
    CHECK(top == 50);
    CHECK((right - left) / (bottom - top) < 3);
    CHECK((bottom - top) / (right - left) < 3);
    CHECK((right - left) * (bottom - top) < 110 * 4 * length * length);
}

TEST_CASE("layout run: fixed nodes stay; the moved ones land in free space, clear of every box, within the map") {
    // A grid of 36 fixed nodes 200 apart, and 12 nodes piled on one of them,
    // each linked to a fixed node; the map draws nodes 120 x 60. Far from the
    // map's edges, and in its top-left corner, where the free space beyond
    // the corner is off the map.
    struct Case {
        float origin;  // of the grid
        uint32_t pile;  // at the place of this node
    };
    for (Case test : std::vector<Case>{{1000, 22}, {60, 1}}) {
        CAPTURE(test.origin);
        RefPtr<Layouter> layouter = new Layouter(9);
        auto gridAt = [&](uint32_t id) {
            return LayoutPoint{test.origin + (id - 1) % 6 * 200, test.origin + (id - 1) / 6 * 200};
        };
        for (uint32_t id = 1; id <= 36; ++id)
            layouter->addNode(id, uint32_t(gridAt(id).x), uint32_t(gridAt(id).y), true);
        for (uint32_t id = 101; id <= 112; ++id)
            layouter->addNode(id, uint32_t(gridAt(test.pile).x), uint32_t(gridAt(test.pile).y), false);
        for (uint32_t id = 1; id < 36; ++id)
            if (id % 6)
                layouter->addEdge(id, id, id + 1);
        for (uint32_t id = 101; id <= 112; ++id)
            layouter->addEdge(id, id, (id * 7) % 36 + 1);
        for (uint32_t id = 1; id <= 112; ++id)
            layouter->setNodeSize(id, 120, 60);
        runToEnd(layouter, 40, 20);
        for (uint32_t id = 1; id <= 36; ++id) {
            CHECK(layouter->exactPosition(id).x == gridAt(id).x);
            CHECK(layouter->exactPosition(id).y == gridAt(id).y);
        }
        std::vector<uint32_t> all;
        for (uint32_t id = 1; id <= 36; ++id)
            all.push_back(id);
        for (uint32_t id = 101; id <= 112; ++id)
            all.push_back(id);
        for (uint32_t moved = 101; moved <= 112; ++moved) {
            CAPTURE(moved);
            LayoutPoint p = layouter->exactPosition(moved);
            for (uint32_t other : all) {
                if (other == moved)
                    continue;
                LayoutPoint q = layouter->exactPosition(other);
                bool apart = fabsf(p.x - q.x) >= 120 || fabsf(p.y - q.y) >= 60;
                CHECK(apart);
            }
            // Its box on the map, near the grid, not thrown far away.
            CHECK(p.x >= 60);
            CHECK(p.y >= 30);
            CHECK(distance(p, LayoutPoint{test.origin + 500, test.origin + 500}) < 2000);
        }
    }
}

TEST_CASE("layout run: a block selected in a dense grid stays together in its own room, in the middle, at an "
          "edge or in a corner") {
    // A 45 x 45 grid 90 apart, linked along its rows and columns; the map
    // draws each node with its two-line label 100 x 70, so that the boxes of
    // neighbours in a row overlap before anything moves. The 12 nodes of a
    // block of 3 rows x 4 columns move.
    const uint32_t side = 45;
    const float spacing = 90;
    auto gridAt = [&](uint32_t id) {
        return LayoutPoint{60 + float((id - 1) % side) * spacing, 40 + float((id - 1) / side) * spacing};
    };
    struct Case {
        const char* where;
        uint32_t firstRow;
        uint32_t firstColumn;
    };
    const Case cases[] = {
        {"middle", 20, 20},   {"top edge", 0, 20},        {"bottom edge", 42, 20},         {"left edge", 20, 0},
        {"right edge", 20, 41}, {"top left corner", 0, 0}, {"bottom right corner", 42, 41},
    };
    for (const Case& test : cases) {
        std::string where = test.where;
        CAPTURE(where);
        std::vector<uint32_t> block;
        for (uint32_t row = test.firstRow; row < test.firstRow + 3; ++row)
            for (uint32_t column = test.firstColumn; column < test.firstColumn + 4; ++column)
                block.push_back(row * side + column + 1);
        RefPtr<Layouter> layouter = new Layouter(5);
        for (uint32_t id = 1; id <= side * side; ++id) {
            bool moving = std::find(block.begin(), block.end(), id) != block.end();
            layouter->addNode(id, uint32_t(gridAt(id).x), uint32_t(gridAt(id).y), !moving);
            layouter->setNodeSize(id, 100, 70);
        }
        uint32_t edgeId = 10000;
        for (const GraphEdge& edge : mesh(side))
            layouter->addEdge(edgeId++, edge.from, edge.to);
        runToEnd(layouter, 40, 20);
        // The block's room: where its nodes were, and half a step around.
        LayoutPoint low = gridAt(block.front()), high = gridAt(block.back());
        for (uint32_t moved : block) {
            CAPTURE(moved);
            LayoutPoint p = layouter->exactPosition(moved);
            CHECK(p.x >= low.x - spacing / 2);
            CHECK(p.x <= high.x + spacing / 2);
            CHECK(p.y >= low.y - spacing / 2);
            CHECK(p.y <= high.y + spacing / 2);
            // As far from every other node as the grid's nodes are from
            // their neighbours, give or take a fifth.
            for (uint32_t other = 1; other <= side * side; ++other) {
                if (other == moved)
                    continue;
                LayoutPoint q = layouter->exactPosition(other);
                bool apart = fabsf(p.x - q.x) >= 0.8f * spacing || fabsf(p.y - q.y) >= 0.8f * spacing;
                if (!apart)
                    CHECK(apart);
            }
        }
    }
}

TEST_CASE("layout run: the drawing starts at (75, 50) unless a node is fixed; a drawing too large for the map "
          "is shrunk to fit") {
    RefPtr<Layouter> layouter = makeGraph(30, treeEdges(30, 2));
    runToEnd(layouter, 20, 5);
    int32_t left = 65535, top = 65535;
    for (uint32_t id = 1; id <= 30; ++id) {
        left = std::min(left, layouter->getPosition(id).x);
        top = std::min(top, layouter->getPosition(id).y);
    }
    CHECK(left == 75);
    CHECK(top == 50);

    // A drawing wider than a map is shrunk as a whole, not piled up at the
    // map's edge: a zigzag 200,000 wide.
    RefPtr<Layouter> wide = makeGraph(400, chain(400));
    wide->setEdgeLength(300);
    for (uint32_t id = 1; id <= 400; ++id)
        wide->addNode(id, id * 500, 1000 + id % 2 * 300, false);
    wide->startSpacing();
    wide->finish();
    CHECK(wide->exactPosition(1).x == 75);
    CHECK(wide->exactPosition(2).y == 50);
    float step = wide->exactPosition(2).x - wide->exactPosition(1).x;
    CHECK(step > 0);
    for (uint32_t id = 2; id <= 400; ++id)
        CHECK(wide->exactPosition(id).x - wide->exactPosition(id - 1).x == doctest::Approx(step).epsilon(0.001));
    CHECK(wide->exactPosition(400).x <= 65535);
    CHECK(wide->exactPosition(400).x > 65000);
}

TEST_CASE("layout run: positions stay finite and in range, and a seed gives the same layout") {
    struct Case {
        const char* name;
        uint32_t count;
        std::vector<GraphEdge> edges;
        uint32_t density;
        uint32_t quality;
    };
    std::vector<Case> cases = {
        {"tree", 200, treeEdges(200, 3), 50, 2},
        {"mesh", 144, mesh(12), 30, 2},
        {"chain", 300, chain(300), 100, 1},
        {"isolated nodes", 50, {}, 1, 1},
        {"density and quality 0", 120, treeEdges(120, 2), 0, 0},
        {"density and quality above 100", 20, ring(20), 1000, 1000},
        {"parallel edges and loops", 40, {{1, 2}, {1, 2}, {3, 3}, {4, 5}, {5, 4}, {4, 5}}, 10, 1},
    };
    for (const Case& test : cases) {
        CAPTURE(test.name);
        std::vector<LayoutPoint> results[3];
        for (int attempt = 0; attempt < 3; ++attempt) {
            RefPtr<Layouter> layouter = makeGraph(test.count, test.edges, attempt < 2 ? 11 : 12);
            LayoutRun::configure(*layouter, test.density);
            RefPtr<LayoutRun> run = new LayoutRun(layouter, test.quality);
            uint32_t last = 0;
            while (!run->tick(5)) {
                CHECK(run->progress() >= last);
                CHECK(run->progress() < 100);
                last = run->progress();
            }
            CHECK(run->progress() == 100);
            for (uint32_t id = 1; id <= test.count; ++id) {
                LayoutPoint p = layouter->exactPosition(id);
                REQUIRE(isfinite(p.x));
                REQUIRE(isfinite(p.y));
                CHECK(p.x >= 0);
                CHECK(p.x <= 65535);
                CHECK(p.y >= 0);
                CHECK(p.y <= 65535);
                results[attempt].push_back(p);
            }
        }
        bool same = true, differs = false;
        for (uint32_t at = 0; at < test.count; ++at) {
            same = same && results[0][at].x == results[1][at].x && results[0][at].y == results[1][at].y;
            differs = differs || results[0][at].x != results[2][at].x || results[0][at].y != results[2][at].y;
        }
        CHECK(same);
        // Nodes without links are put in rows by their ids, whatever the seed.
        CHECK(differs == !test.edges.empty());
    }
}

TEST_CASE("layout run: settings out of range are taken to 1..100") {
    struct Case {
        uint32_t given;
        uint32_t used;
    };
    for (Case test : std::vector<Case>{{0, 1}, {1, 1}, {57, 57}, {100, 100}, {101, 100}, {0xFFFFFFFFu, 100}}) {
        CAPTURE(test.given);
        CHECK(LayoutRun::clampSetting(test.given) == test.used);
        CHECK(LayoutRun::edgeLengthFor(test.given) == LayoutRun::edgeLengthFor(test.used));
        CHECK(LayoutRun::settledShareFor(test.given) == LayoutRun::settledShareFor(test.used));
        RefPtr<LayoutRun> run = new LayoutRun(makeGraph(3, ring(3)), test.given);
        CHECK(run->stepsPerLevel() == LayoutRun::stepsFor(test.used));
    }
    // Denser is shorter.
    CHECK(LayoutRun::edgeLengthFor(1) < LayoutRun::edgeLengthFor(40));
    CHECK(LayoutRun::edgeLengthFor(40) < LayoutRun::edgeLengthFor(100));
    CHECK(LayoutRun::stepsFor(1) < LayoutRun::stepsFor(100));
    // More quality settles further.
    CHECK(LayoutRun::settledShareFor(100) < LayoutRun::settledShareFor(20));
    CHECK(LayoutRun::settledShareFor(20) < LayoutRun::settledShareFor(1));
}

TEST_CASE("layout run: an empty map runs without effect") {
    RefPtr<Layouter> layouter = new Layouter();
    LayoutRun::configure(*layouter, 50);
    RefPtr<LayoutRun> run = new LayoutRun(layouter, 1);
    CHECK(run->levelCount() == 1);
    CHECK(run->tick(100000));
    CHECK(run->progress() == 100);
    CHECK(layouter->nodeCount() == 0);
}

TEST_CASE("layout run: a tick stops within a step, and the cut does not change the layout") {
    // Every node near every other at the start: the costliest steps.
    const uint32_t count = 600;
    std::vector<GraphEdge> edges = network(count);
    RefPtr<Layouter> sliced = makeGraph(count, edges, 3);
    RefPtr<Layouter> whole = makeGraph(count, edges, 3);
    LayoutRun::configure(*sliced, 100);
    LayoutRun::configure(*whole, 100);
    RefPtr<LayoutRun> slicedRun = new LayoutRun(sliced, 1);
    RefPtr<LayoutRun> wholeRun = new LayoutRun(whole, 1);
    CHECK(slicedRun->levelCount() > 3);

    // A tick of no time is one part of the work: at most 512 nodes' forces
    // of a step, so a step of the finest level takes two ticks.
    size_t ticks = 0;
    while (!slicedRun->tick(0, &fakeClock))
        ++ticks;
    CHECK(wholeRun->tick(1000000));
    CHECK(samePositions(*sliced, *whole, count));
    CHECK(ticks > LayoutRun::stepsFor(1));

    // Between the parts of a step no position moves.
    RefPtr<Layouter> layouter = makeGraph(count, edges, 4);
    RefPtr<Layouter> before = makeGraph(count, edges, 4);
    layouter->setEdgeLength(100);
    layouter->startLayout(10, 0.01f, 1.0f);
    CHECK_FALSE(layouter->stepSome(256));
    CHECK_FALSE(layouter->stepSome(256));
    CHECK(samePositions(*layouter, *before, count));
    CHECK(layouter->stepSome(256));
    CHECK_FALSE(samePositions(*layouter, *before, count));
}
