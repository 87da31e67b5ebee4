// The automatic layout against Graphviz's sfdp on the same generated graphs
// (trees, meshes, a long chain of 100, 1,000 and 5,000 nodes): the wall
// time of a whole layout (sfdp as a process writing its plain output, vesk
// as the layout window runs it, in ticks of 20 ms at density 50 and quality
// 50), the longest tick, and two figures of quality computed alike for both
// results: each drawing is scaled so that its median edge is 100 long, then
// the node overlaps (pairs of 40 x 40 boxes around the positions that
// overlap) and the edge crossings (pairs of edges without a common end whose
// segments cross) are counted. Paired runs taking turns at going first.
//
// Usage: layout_bench [PAIRS] [SIZES...] [tree|mesh|chain...]
// (default 3 pairs; 100 1000 5000; every kind)

#include "benchcompare.h"

#include <stdio.h>

#ifdef VESK_NATIVE
#include "client/maps/layoutrun.h"

#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const uint32_t density = 50;
const uint32_t quality = 50;
const uint32_t tickMillis = 20;
const double medianEdge = 100;
const double boxSide = 40;

struct Graph {
    std::string name;
    uint32_t count;
    std::vector<std::pair<uint32_t, uint32_t>> edges;  // node indexes from 0
};

struct Place {
    double x;
    double y;
};

Graph makeTree(uint32_t count) {
    Graph graph{"tree", count, {}};
    for (uint32_t node = 1; node < count; ++node)
        graph.edges.push_back({(node - 1) / 3, node});
    return graph;
}

Graph makeMesh(uint32_t count) {
    Graph graph{"mesh", count, {}};
    uint32_t width = uint32_t(lround(sqrt(double(count))));
    for (uint32_t node = 0; node < count; ++node) {
        if ((node + 1) % width != 0 && node + 1 < count)
            graph.edges.push_back({node, node + 1});
        if (node + width < count)
            graph.edges.push_back({node, node + width});
    }
    return graph;
}

Graph makeChain(uint32_t count) {
    Graph graph{"chain", count, {}};
    for (uint32_t node = 1; node < count; ++node)
        graph.edges.push_back({node - 1, node});
    return graph;
}

struct Quality {
    uint64_t overlaps;
    uint64_t crossings;
};

// Scaled to the median edge, then counted.
Quality measure(const Graph& graph, std::vector<Place> places) {
    std::vector<double> lengths;
    for (auto& edge : graph.edges)
        lengths.push_back(hypot(places[edge.first].x - places[edge.second].x, places[edge.first].y -
            places[edge.second].y));
    double median = benchMedian(lengths);
    double scale = median > 0 ? medianEdge / median : 1;
    for (Place& place : places) {
        place.x *= scale;
        place.y *= scale;
    }
    Quality result{0, 0};
    std::vector<uint32_t> byX(graph.count);
    for (uint32_t at = 0; at < graph.count; ++at)
        byX[at] = at;
    std::sort(byX.begin(), byX.end(), [&](uint32_t a, uint32_t b) { return places[a].x < places[b].x; });
    for (size_t at = 0; at < byX.size(); ++at) {
        for (size_t other = at + 1; other < byX.size(); ++other) {
            const Place& a = places[byX[at]];
            const Place& b = places[byX[other]];
            if (b.x - a.x >= boxSide)
                break;
            if (fabs(b.y - a.y) < boxSide)
                ++result.overlaps;
        }
    }
    auto side = [](const Place& a, const Place& b, const Place& c) {
        double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return cross > 0 ? 1 : cross < 0 ? -1 : 0;
    };
    for (size_t i = 0; i < graph.edges.size(); ++i) {
        auto e = graph.edges[i];
        const Place& p1 = places[e.first];
        const Place& p2 = places[e.second];
        for (size_t j = i + 1; j < graph.edges.size(); ++j) {
            auto f = graph.edges[j];
            if (f.first == e.first || f.first == e.second || f.second == e.first || f.second == e.second)
                continue;
            const Place& q1 = places[f.first];
            const Place& q2 = places[f.second];
            if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) || std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
                std::max(p1.y, p2.y) < std::min(q1.y, q2.y) || std::max(q1.y, q2.y) < std::min(p1.y, p2.y))
                continue;
            if (side(p1, p2, q1) * side(p1, p2, q2) < 0 && side(q1, q2, p1) * side(q1, q2, p2) < 0)
                ++result.crossings;
        }
    }
    return result;
}

struct Outcome {
    double seconds;
    double longestTick;  // wall time
    double longestTickCpu;  // the thread's processor time: the tick's own work, without the machine's load
    Quality quality;
};

double threadCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

Outcome runVesk(const Graph& graph, uint32_t seed) {
    double start = benchWallSeconds();
    RefPtr<Layouter> layouter = new Layouter(seed);
    for (uint32_t node = 0; node < graph.count; ++node)
        layouter->addNode(node + 1, Layouter::noPosition, Layouter::noPosition, false);
    uint32_t edgeId = 1;
    for (auto& edge : graph.edges)
        layouter->addEdge(edgeId++, edge.first + 1, edge.second + 1);
    LayoutRun::configure(*layouter, density);
    RefPtr<LayoutRun> run = new LayoutRun(layouter, quality);
    double longest = 0;
    double longestCpu = 0;
    for (;;) {
        double tickStart = benchWallSeconds();
        double cpuStart = threadCpuSeconds();
        bool done = run->tick(tickMillis);
        longestCpu = std::max(longestCpu, threadCpuSeconds() - cpuStart);
        longest = std::max(longest, benchWallSeconds() - tickStart);
        if (done)
            break;
    }
    double seconds = benchWallSeconds() - start;
    std::vector<Place> places(graph.count);
    for (uint32_t node = 0; node < graph.count; ++node) {
        LayoutPosition position = layouter->getPosition(node + 1);
        places[node] = Place{double(position.x), double(position.y)};
    }
    return Outcome{seconds, longest, longestCpu, measure(graph, places)};
}

// sfdp as a process: the DOT file in, its plain output (positions in
// inches) read back. A failed run gives a time of 0.
Outcome runSfdp(const Graph& graph, const std::string& folder) {
    std::string input = folder + "/" + graph.name + ".dot";
    std::string output = folder + "/" + graph.name + ".plain";
    FILE* file = fopen(input.c_str(), "w");
    if (!file)
        return Outcome{0, 0, 0, {0, 0}};
    fprintf(file, "graph G {\n");
    for (uint32_t node = 0; node < graph.count; ++node)
        fprintf(file, "n%u;\n", node);
    for (auto& edge : graph.edges)
        fprintf(file, "n%u -- n%u;\n", edge.first, edge.second);
    fprintf(file, "}\n");
    if (fclose(file) != 0)
        return Outcome{0, 0, 0, {0, 0}};
    std::string command = "sfdp -Tplain -o " + output + " " + input;
    double start = benchWallSeconds();
    int status = system(command.c_str());
    double seconds = benchWallSeconds() - start;
    if (status != 0)
        return Outcome{0, 0, 0, {0, 0}};
    std::vector<Place> places(graph.count);
    std::vector<bool> seen(graph.count, false);
    file = fopen(output.c_str(), "r");
    if (!file)
        return Outcome{0, 0, 0, {0, 0}};
    char line[512];
    while (fgets(line, sizeof line, file)) {
        unsigned node;
        double x, y;
        if (sscanf(line, "node n%u %lf %lf", &node, &x, &y) == 3 && node < graph.count) {
            places[node] = Place{x, y};
            seen[node] = true;
        }
    }
    fclose(file);
    if (std::count(seen.begin(), seen.end(), true) != long(graph.count))
        return Outcome{0, 0, 0, {0, 0}};
    return Outcome{seconds, 0, 0, measure(graph, places)};
}

double medianOf(const std::vector<Outcome>& outcomes, double Outcome::*field) {
    std::vector<double> values;
    for (auto& outcome : outcomes)
        values.push_back(outcome.*field);
    return benchMedian(values);
}

double medianOf(const std::vector<Outcome>& outcomes, uint64_t Quality::*field) {
    std::vector<double> values;
    for (auto& outcome : outcomes)
        values.push_back(double(outcome.quality.*field));
    return benchMedian(values);
}

}  // namespace

int main(int argc, char** argv) {
    int pairs = argc > 1 ? atoi(argv[1]) : 3;
    std::vector<uint32_t> sizes;
    std::vector<std::string> kinds;
    for (int at = 2; at < argc; ++at) {
        if (atoi(argv[at]) > 0)
            sizes.push_back(uint32_t(atoi(argv[at])));
        else
            kinds.push_back(argv[at]);
    }
    if (sizes.empty())
        sizes = {100, 1000, 5000};
    char folderTemplate[] = "/tmp/layout-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        perror("layout_bench: mkdtemp");
        return 1;
    }
    std::string folder = folderTemplate;
    printf("layout_bench: density %u, quality %u, ticks of %u ms; quality scaled to a median edge of %.0f, "
           "boxes of %.0f\n", density, quality, tickMillis, medianEdge, boxSide);
    for (uint32_t size : sizes) {
        for (Graph graph : {makeTree(size), makeMesh(size), makeChain(size)}) {
            if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), graph.name) == kinds.end())
                continue;
            std::string name = graph.name + " " + std::to_string(size);
            PairedComparison comparison(name, "sfdp");
            std::vector<Outcome> ours, theirs;
            for (int pair = 0; pair < pairs; ++pair) {
                Outcome vesk, sfdp;
                if (PairedComparison::oursFirst(pair)) {
                    vesk = runVesk(graph, uint32_t(pair + 1));
                    sfdp = runSfdp(graph, folder);
                } else {
                    sfdp = runSfdp(graph, folder);
                    vesk = runVesk(graph, uint32_t(pair + 1));
                }
                comparison.add(vesk.seconds, sfdp.seconds);
                ours.push_back(vesk);
                if (sfdp.seconds > 0)
                    theirs.push_back(sfdp);
            }
            comparison.report(1000, "ms", 0);
            double mostWall = 0, mostCpu = 0;
            for (auto& outcome : ours) {
                mostWall = std::max(mostWall, outcome.longestTick);
                mostCpu = std::max(mostCpu, outcome.longestTickCpu);
            }
            printf("  %s: longest tick (budget %u ms) median %.1f ms, max %.1f ms wall; median %.1f ms, max %.1f ms "
                   "of processor time\n", name.c_str(), tickMillis, medianOf(ours, &Outcome::longestTick) * 1000,
                mostWall * 1000, medianOf(ours, &Outcome::longestTickCpu) * 1000, mostCpu * 1000);
            printf("  %s: overlaps vesk %.0f, sfdp %.0f; crossings vesk %.0f, sfdp %.0f (medians)\n", name.c_str(),
                medianOf(ours, &Quality::overlaps), medianOf(theirs, &Quality::overlaps),
                medianOf(ours, &Quality::crossings), medianOf(theirs, &Quality::crossings));
            fflush(stdout);
        }
    }
    std::string cleanup = "rm -rf " + folder;
    if (system(cleanup.c_str()) != 0)
        fprintf(stderr, "layout_bench: could not remove %s\n", folder.c_str());
    return 0;
}

#else

int main() {
    printf("layout_bench: runs in the native build (tools/bench layout_bench)\n");
    return 0;
}

#endif
