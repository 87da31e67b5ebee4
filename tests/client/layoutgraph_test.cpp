// A map's elements as the layout's graph: which nodes move, where the fixed
// ones stand, which elements become edges, and a selection of links only.

#include "client/maps/layoutgraph.h"
#include "client/maps/layoutrun.h"
#include "common/networktypes.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

struct ElementRow {
    uint32_t id;
    uint32_t type;  // 0 node, 1 link, 2 dependency
    uint32_t x;
    uint32_t y;
    uint32_t from;
    uint32_t to;
};

// Nodes 1..4 in a square, links 10 (1-2) and 11 (2-3), a dependency 12
// (3-4), and a node 5 placed beyond the coordinate range.
std::vector<RefPtr<NetworkMapElement>> squareMap() {
    const ElementRow rows[] = {
        {1, 0, 100, 100, 0, 0},   {2, 0, 400, 100, 0, 0}, {3, 0, 400, 300, 0, 0}, {4, 0, 100, 300, 0, 0},
        {5, 0, 70000, 90000, 0, 0}, {10, 1, 0, 0, 1, 2},  {11, 1, 0, 0, 2, 3},    {12, 2, 0, 0, 3, 4},
    };
    std::vector<RefPtr<NetworkMapElement>> all;
    for (const ElementRow& row : rows) {
        RefPtr<NetworkMapElement> element = new NetworkMapElement;
        element->id = row.id;
        element->type = row.type;
        element->itemX = row.x;
        element->itemY = row.y;
        element->linkFrom = row.from;
        element->linkTo = row.to;
        all.push_back(element);
    }
    return all;
}

vector<NetworkMapElement*> pointers(const std::vector<RefPtr<NetworkMapElement>>& all) {
    vector<NetworkMapElement*> out;
    for (const RefPtr<NetworkMapElement>& element : all)
        out.push_back(element.get());
    return out;
}

vector<uint32_t> ids(std::initializer_list<uint32_t> list) {
    vector<uint32_t> out;
    for (uint32_t id : list)
        out.push_back(id);
    return out;
}

}  // namespace

TEST_CASE("layout graph: nodes, links as edges, dependencies left out") {
    std::vector<RefPtr<NetworkMapElement>> map = squareMap();
    RefPtr<Layouter> graph = buildLayoutGraph(pointers(map), vector<uint32_t>(), 50);
    CHECK(graph->nodeCount() == 5);
    CHECK(graph->edgeCount() == 2);
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u})
        CHECK_FALSE(graph->isFixed(id));
    CHECK_FALSE(graph->contains(10));
}

TEST_CASE("layout graph: with a selection only the selected nodes move, the rest stay where they are") {
    std::vector<RefPtr<NetworkMapElement>> map = squareMap();
    RefPtr<Layouter> graph = buildLayoutGraph(pointers(map), ids({2, 4, 11}), 50);
    CHECK(graph->isFixed(1));
    CHECK_FALSE(graph->isFixed(2));
    CHECK(graph->isFixed(3));
    CHECK_FALSE(graph->isFixed(4));
    CHECK(graph->getPosition(3).x == 400);
    CHECK(graph->getPosition(3).y == 300);
    // Positions beyond an element's range are taken to its end, not read as
    // "no position".
    CHECK(graph->getPosition(5).x == int32_t(Layouter::coordinateMax));
    CHECK(graph->getPosition(5).y == int32_t(Layouter::coordinateMax));

    LayoutRun run(graph, 1);
    while (!run.tick(1000))
        ;
    CHECK(graph->getPosition(1).x == 100);
    CHECK(graph->getPosition(1).y == 100);
    CHECK(graph->getPosition(3).x == 400);
    CHECK(graph->getPosition(3).y == 300);
}

TEST_CASE("layout graph: a selection of links alone lays out the whole map") {
    // All nodes fixed would make a run that moves nothing.
    std::vector<RefPtr<NetworkMapElement>> map = squareMap();
    RefPtr<Layouter> graph = buildLayoutGraph(pointers(map), ids({10, 11}), 50);
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u})
        CHECK_FALSE(graph->isFixed(id));
}

TEST_CASE("layout graph: density 0 is taken as 1, no NaN positions") {
    std::vector<RefPtr<NetworkMapElement>> map = squareMap();
    RefPtr<Layouter> graph = buildLayoutGraph(pointers(map), vector<uint32_t>(), 0);
    LayoutRun run(graph, 0);
    while (!run.tick(1000))
        ;
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u}) {
        LayoutPoint at = graph->exactPosition(id);
        CHECK(at.x == at.x);
        CHECK(at.y == at.y);
        CHECK(at.x >= 0);
        CHECK(at.x <= float(Layouter::coordinateMax));
    }
}
