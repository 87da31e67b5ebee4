// The graph layout: its forces, coarsening and placing, the normalisation,
// the repulsion grid against the plain loop of every pair, and the run cut
// into ticks (levels, progress, the time a tick takes, settings out of range).

#include "client/maps/layoutrun.h"
#include "client/maps/layouter.h"

#include <doctest/doctest.h>
#include <math.h>

#include <algorithm>
#include <vector>

namespace {

struct GraphEdge {
    uint32_t from;
    uint32_t to;
};

// Nodes 1..count, edges numbered from 1000 in order.
RefPtr<Layouter> makeGraph(uint32_t count, const std::vector<GraphEdge>& edges, uint32_t seed = 1) {
    RefPtr<Layouter> layouter = new Layouter(seed);
    for (uint32_t id = 1; id <= count; ++id)
        layouter->addNode(id, Layouter::noPosition, Layouter::noPosition, false);
    uint32_t edgeId = 1000;
    for (const GraphEdge& edge : edges)
        layouter->addEdge(edgeId++, edge.from, edge.to);
    return layouter;
}

std::vector<GraphEdge> chain(uint32_t count) {
    std::vector<GraphEdge> edges;
    for (uint32_t id = 1; id < count; ++id)
        edges.push_back({id, id + 1});
    return edges;
}

std::vector<GraphEdge> ring(uint32_t count) {
    std::vector<GraphEdge> edges = chain(count);
    edges.push_back({count, 1});
    return edges;
}

// Node i's parent is (i - 2) / branching + 1.
std::vector<GraphEdge> treeEdges(uint32_t count, uint32_t branching) {
    std::vector<GraphEdge> edges;
    for (uint32_t id = 2; id <= count; ++id)
        edges.push_back({(id - 2) / branching + 1, id});
    return edges;
}

std::vector<GraphEdge> mesh(uint32_t side) {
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

TEST_CASE("layouter: coarsening removes leaves, a chain of three goes to its middle, then to nothing") {
    RefPtr<Layouter> fine = makeGraph(3, chain(3));
    RefPtr<Layouter> middle = fine->coarsen();
    REQUIRE(middle);
    CHECK(idsOf(*middle, 3) == std::vector<uint32_t>{2});
    CHECK(middle->edgeCount() == 0);
    RefPtr<Layouter> empty = middle->coarsen();
    REQUIRE(empty);
    CHECK(empty->nodeCount() == 0);
    CHECK_FALSE(empty->coarsen());

    // Nothing to remove from a ring, nor from a node that links to itself.
    CHECK_FALSE(makeGraph(6, ring(6))->coarsen());
    RefPtr<Layouter> looped = makeGraph(2, {{1, 1}, {1, 2}});
    RefPtr<Layouter> coarse = looped->coarsen();
    REQUIRE(coarse);
    CHECK(idsOf(*coarse, 2) == std::vector<uint32_t>{1});
    CHECK(coarse->edgeCount() == 1);
    CHECK_FALSE(makeGraph(1, {{1, 1}})->coarsen());
}

TEST_CASE("layouter: a long chain makes a few levels, each at most half the one before") {
    RefPtr<Layouter> fine = makeGraph(1000, chain(1000));
    LayoutRun::configure(*fine, 50);
    RefPtr<LayoutRun> run = new LayoutRun(fine, 1);
    CHECK(run->levelCount() <= 12);

    RefPtr<Layouter> level = makeGraph(1000, chain(1000));
    size_t before = level->nodeCount();
    while (RefPtr<Layouter> coarser = level->coarsen()) {
        CHECK(coarser->nodeCount() * 2 <= before);
        before = coarser->nodeCount();
        level = coarser;
    }
    CHECK(level->nodeCount() == 0);
}

TEST_CASE("layouter: a tree coarsens leaf layer by leaf layer while that halves it") {
    // 13 nodes: the root, three children, nine grandchildren.
    RefPtr<Layouter> fine = makeGraph(13, treeEdges(13, 3));
    RefPtr<Layouter> coarse = fine->coarsen();
    REQUIRE(coarse);
    CHECK(idsOf(*coarse, 13) == std::vector<uint32_t>{1, 2, 3, 4});
    CHECK(coarse->edgeCount() == 3);
}

TEST_CASE("layouter: forces") {
    SUBCASE("nodes farther apart than the repulsion range do not repel") {
        RefPtr<Layouter> layouter = new Layouter();
        layouter->setRepulsion(100, 50);
        layouter->addNode(1, 1000, 1000, true);
        layouter->addNode(2, 1030, 1021, false);  // Manhattan 51
        layouter->run(10);
        CHECK(layouter->exactPosition(2).x == 1030);
        CHECK(layouter->exactPosition(2).y == 1021);
        layouter->addNode(2, 1030, 1019, false);  // 49: within range
        layouter->run(1);
        CHECK(layouter->exactPosition(2).x > 1030);
        CHECK(layouter->exactPosition(2).y > 1019);
    }
    SUBCASE("linked nodes beyond the attraction range pull with the full strength") {
        RefPtr<Layouter> layouter = new Layouter();
        layouter->setAttraction(200, 10);
        layouter->addNode(1, 1000, 1000, true);
        layouter->addNode(2, 1300, 1100, false);
        layouter->addEdge(1, 1, 2);
        // Movement = 2 / N x B x (dx, dy) / d = 200 x (-300, -100) / 400.
        CHECK(layouter->step() == doctest::Approx(200.0f));
        CHECK(layouter->exactPosition(2).x == doctest::Approx(1300 - 150));
        CHECK(layouter->exactPosition(2).y == doctest::Approx(1100 - 50));
        // Within range the pull shrinks with the distance: B x d / L.
        layouter->addNode(2, 1004, 1004, false);
        CHECK(layouter->step() == doctest::Approx(200.0f * 8 / 10));
    }
    SUBCASE("a single node at the centroid stays") {
        RefPtr<Layouter> layouter = new Layouter();
        layouter->setGravity(30);
        layouter->setRepulsion(100, 100);
        // The centroid is (0, 0) until a run computes it.
        layouter->addNode(1, 0, 0, false);
        CHECK(layouter->step() == 0);
        layouter->addNode(1, 500, 600, false);
        layouter->run(20);
        CHECK(layouter->getPosition(1).x == 75);
        CHECK(layouter->getPosition(1).y == 50);
    }
}

TEST_CASE("layouter: a run shifts the drawing to (75, 50) unless a node is fixed, and clamps") {
    RefPtr<Layouter> layouter = makeGraph(30, treeEdges(30, 2));
    LayoutRun::configure(*layouter, 20);
    layouter->run(50);
    int32_t left = 65535, top = 65535;
    for (uint32_t id = 1; id <= 30; ++id) {
        left = std::min(left, layouter->getPosition(id).x);
        top = std::min(top, layouter->getPosition(id).y);
    }
    CHECK(left == 75);
    CHECK(top == 50);

    RefPtr<Layouter> pinned = new Layouter();
    pinned->setRepulsion(100000, 200);
    pinned->addNode(1, 10, 10, true);
    pinned->addNode(2, 8, 9, false);
    pinned->addNode(3, 65530, 65534, false);
    pinned->addNode(4, 65534, 65535, false);
    pinned->run(5);
    CHECK(pinned->getPosition(1).x == 10);
    CHECK(pinned->getPosition(2).x == 0);
    CHECK(pinned->getPosition(2).y == 0);
    CHECK(pinned->getPosition(4).x == 65535);
    CHECK(pinned->getPosition(4).y == 65535);
}

TEST_CASE("layouter: placing from the coarser level") {
    SUBCASE("a leaf lands beside its neighbour, within its spread and the jitter") {
        // A triangle with a leaf on each corner.
        RefPtr<Layouter> fine = makeGraph(6, {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 5}, {3, 6}});
        RefPtr<Layouter> coarse = fine->coarsen();
        REQUIRE(coarse);
        coarse->addNode(1, 3000, 3000, false);
        coarse->addNode(2, 6000, 3000, false);
        coarse->addNode(3, 3000, 6000, false);
        fine->placeFrom(*coarse);
        CHECK(fine->getPosition(1).x == 3000);
        CHECK(fine->getPosition(2).x == 6000);
        for (uint32_t leaf = 4; leaf <= 6; ++leaf) {
            LayoutPoint p = fine->exactPosition(leaf);
            LayoutPoint hub = fine->exactPosition(leaf - 3);
            CHECK(p.x >= hub.x - 5);
            CHECK(p.x <= hub.x + 105);
            CHECK(p.y >= hub.y - 5);
            CHECK(p.y <= hub.y + 105);
        }
    }
    SUBCASE("a chain peeled in many rounds unrolls from its middle") {
        RefPtr<Layouter> fine = makeGraph(9, chain(9));
        RefPtr<Layouter> coarse = fine->coarsen();
        REQUIRE(coarse);
        CHECK(coarse->nodeCount() == 3);  // 4, 5, 6
        for (uint32_t id = 4; id <= 6; ++id)
            coarse->addNode(id, 20000 + (id - 4) * 100, 20000, false);
        fine->placeFrom(*coarse);
        for (uint32_t id = 1; id <= 9; ++id) {
            LayoutPoint p = fine->exactPosition(id);
            // Each link adds at most 105 in an axis.
            CHECK(fabsf(p.x - 20000) <= 105 * 3 + 200);
            CHECK(fabsf(p.y - 20000) <= 105 * 3);
        }
    }
    SUBCASE("a fixed leaf stays, a leaf with a position still lands beside its neighbour") {
        // A ring of three (1, 2, 3), a fixed leaf 4 on 1 and a placed leaf 5 on 2.
        RefPtr<Layouter> fine = new Layouter();
        fine->addNode(1, 3000, 3000, false);
        fine->addNode(2, 3100, 3000, false);
        fine->addNode(3, 3000, 3100, false);
        fine->addNode(4, 5000, 5000, true);
        fine->addNode(5, 3100, 3050, false);
        fine->addEdge(1, 1, 2);
        fine->addEdge(2, 2, 3);
        fine->addEdge(3, 3, 1);
        fine->addEdge(4, 1, 4);
        fine->addEdge(5, 2, 5);
        RefPtr<Layouter> coarse = fine->coarsen();
        REQUIRE(coarse);
        coarse->run(10);
        fine->placeFrom(*coarse);
        CHECK(fine->exactPosition(4).x == 5000);
        CHECK(fine->exactPosition(4).y == 5000);
        LayoutPoint leaf = fine->exactPosition(5);
        LayoutPoint hub = fine->exactPosition(2);
        CHECK(fabsf(leaf.x - hub.x) <= 105);
        CHECK(fabsf(leaf.y - hub.y) <= 105);
    }
}

TEST_CASE("layouter: the repulsion grid gives the positions of the plain loop over every pair") {
    struct Case {
        const char* name;
        uint32_t count;
        std::vector<GraphEdge> edges;
        uint32_t range;
        uint32_t spread;  // 0: random starts within 0..100
    };
    std::vector<Case> cases = {
        {"clustered start, wide range", 150, treeEdges(150, 3), 500, 0},
        {"clustered start, short range", 150, mesh(12), 10, 0},
        {"spread wide, range 1", 200, ring(200), 1, 60000},
        {"spread, cells at the range", 300, mesh(17), 300, 8000},
        {"spread far wider than the cells allow", 400, chain(400), 20, 65535},
    };
    for (const Case& test : cases) {
        CAPTURE(test.name);
        RefPtr<Layouter> layouts[2];
        for (int which = 0; which < 2; ++which) {
            RefPtr<Layouter> layouter = new Layouter(99);
            RandomSource place(5);
            for (uint32_t id = 1; id <= test.count; ++id) {
                uint32_t x = test.spread ? place.next() * (test.spread / 32767 + 1) % (test.spread + 1)
                                         : Layouter::noPosition;
                uint32_t y = test.spread ? place.next() * (test.spread / 32767 + 1) % (test.spread + 1)
                                         : Layouter::noPosition;
                // A few fixed nodes, and pairs at one place.
                layouter->addNode(id, x, y, id % 17 == 0);
                if (id % 23 == 0)
                    layouter->addNode(id, uint32_t(layouter->exactPosition(id - 1).x),
                        uint32_t(layouter->exactPosition(id - 1).y), false);
            }
            uint32_t edgeId = 1;
            for (const GraphEdge& edge : test.edges)
                layouter->addEdge(edgeId++, edge.from, edge.to);
            layouter->setGravity(30);
            layouter->setRepulsion(100, test.range);
            layouter->setAttraction(200, test.range);
            layouter->setRepulsionMethod(which == 0 ? Layouter::Repulsion::grid : Layouter::Repulsion::allPairs);
            layouts[which] = layouter;
        }
        uint64_t pairs = 0;
        for (int slice = 0; slice < 4; ++slice) {
            layouts[0]->run(40);
            layouts[1]->run(40);
            CHECK(layouts[0]->lastPairsExamined() == layouts[1]->lastPairsExamined());
            pairs += layouts[0]->lastPairsExamined();
        }
        CHECK(pairs > test.count);  // not only each node with itself
        CHECK(samePositions(*layouts[0], *layouts[1], test.count));
    }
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
            while (!run->tick(1000))
                CHECK(run->progress() < 100);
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
        CHECK(differs);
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
        RefPtr<LayoutRun> run = new LayoutRun(makeGraph(3, ring(3)), test.given);
        CHECK(run->stepsPerLevel() == test.used * 100);
    }
}

TEST_CASE("layout run: levels, progress and ticks bounded by their time") {
    // Three levels: the chain, its middle node, nothing.
    RefPtr<Layouter> layouter = makeGraph(3, chain(3));
    LayoutRun::configure(*layouter, 50);
    RefPtr<LayoutRun> run = new LayoutRun(layouter, 1);
    CHECK(run->levelCount() == 3);
    CHECK(run->stepsPerLevel() == 100);
    CHECK(run->progress() == 0);

    // The fake clock moves a millisecond a reading: a tick of 30 ms makes 30 steps.
    CHECK_FALSE(run->tick(30, &fakeClock));
    CHECK(run->progress() == 10);
    CHECK_FALSE(run->tick(70, &fakeClock));
    CHECK(run->progress() == 33);
    CHECK_FALSE(run->tick(100, &fakeClock));
    CHECK(run->progress() == 66);
    CHECK_FALSE(run->tick(99, &fakeClock));
    CHECK(run->progress() == 99);
    CHECK(run->tick(1, &fakeClock));
    CHECK(run->progress() == 100);
    CHECK(run->finished());
    // Even a budget of nothing makes a step.
    RefPtr<LayoutRun> ring3 = new LayoutRun(makeGraph(3, ring(3)), 1);
    CHECK(ring3->levelCount() == 1);
    CHECK_FALSE(ring3->tick(0, &fakeClock));
    CHECK(ring3->progress() == 1);
}

TEST_CASE("layout run: an empty map runs its steps without effect") {
    RefPtr<Layouter> layouter = new Layouter();
    LayoutRun::configure(*layouter, 50);
    RefPtr<LayoutRun> run = new LayoutRun(layouter, 1);
    CHECK(run->levelCount() == 1);
    CHECK(run->tick(100000));
    CHECK(layouter->nodeCount() == 0);
}

TEST_CASE("layout run: a tick stops within a step, and the cut does not change the layout") {
    // Every node within range of every other at the start: the costliest steps.
    const uint32_t count = 600;
    RefPtr<Layouter> sliced = makeGraph(count, treeEdges(count, 4), 3);
    RefPtr<Layouter> whole = makeGraph(count, treeEdges(count, 4), 3);
    LayoutRun::configure(*sliced, 100);
    LayoutRun::configure(*whole, 100);
    RefPtr<LayoutRun> slicedRun = new LayoutRun(sliced, 1);
    RefPtr<LayoutRun> wholeRun = new LayoutRun(whole, 1);

    // A tick of no time is one part of a step: at most 256 nodes' forces
    // (one part for a level without nodes).
    size_t ticks = 0;
    while (!slicedRun->tick(0, &fakeClock))
        ++ticks;
    size_t parts = 0;
    for (RefPtr<Layouter> level = makeGraph(count, treeEdges(count, 4), 3); level; level = level->coarsen())
        parts += 100 * std::max<size_t>(1, (level->nodeCount() + 255) / 256);
    CHECK(ticks + 1 == parts);
    CHECK(wholeRun->tick(1000000));
    CHECK(samePositions(*sliced, *whole, count));

    // Between the parts of a step no position moves.
    RefPtr<Layouter> layouter = makeGraph(count, {}, 4);
    LayoutRun::configure(*layouter, 100);
    RefPtr<Layouter> before = makeGraph(count, {}, 4);
    layouter->startRun();
    CHECK_FALSE(layouter->stepSome(LayoutRun::nodesPerPart));
    CHECK_FALSE(layouter->stepSome(LayoutRun::nodesPerPart));
    CHECK(samePositions(*layouter, *before, count));
    CHECK(layouter->stepSome(LayoutRun::nodesPerPart));
    CHECK_FALSE(samePositions(*layouter, *before, count));
}
