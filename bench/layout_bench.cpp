// The automatic layout against Graphviz's sfdp (and neato) on the same
// generated graphs: networks (a tree of switches with 1-5 children each plus
// redundant links between nodes near each other in the tree, 15 % of the
// node count; fixed seeds), trees, meshes and a long chain. vesk runs as the
// layout window runs it, in ticks of 20 ms at the map's default density and
// quality (making the run and its levels counts as a tick); sfdp and neato
// run as processes on the graph in DOT, timed without their start: the
// median of runs on a graph of one node (the process, its plug-ins and
// fonts) is taken from each run's wall time. Every drawing is then counted
// alike: scaled so that its median edge is 100 long, the node
// overlaps (pairs of 40 x 40 boxes around the positions that overlap), the
// edge crossings (pairs of edges without a common end whose segments cross)
// and the spread of the edge lengths (their standard deviation over their
// mean). Paired runs taking turns at going first.
//
// Usage: layout_bench [PAIRS] [SIZES...] [network|tree|mesh|chain...] [noneato]
// (default 3 pairs; networks of 100, 500 and 2,000 nodes, trees, meshes and
// chains of 100, 1,000 and 5,000; neato up to 2,000 nodes)
// VESK_LAYOUT_DENSITY and VESK_LAYOUT_QUALITY change the settings.

#include "benchcompare.h"

#include <stdio.h>

#ifdef VESK_NATIVE
#include "client/maps/layoutrun.h"

#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

const uint32_t tickMillis = 20;
const double medianEdge = 100;
const double boxSide = 40;
const uint32_t neatoLimit = 2000;

uint32_t setting(const char* name, uint32_t fallback) {
    const char* value = getenv(name);
    return value && atoi(value) > 0 ? uint32_t(atoi(value)) : fallback;
}

struct Graph {
    std::string kind;
    uint32_t count;
    std::vector<std::pair<uint32_t, uint32_t>> edges;  // node indexes from 0
    std::string name() const { return kind + " " + std::to_string(count); }
};

struct Place {
    double x;
    double y;
};

// Switches with 1-5 children each, breadth first; then 15 % of the node
// count of redundant links, each between a node and another two to four
// links away in the tree (up one or two levels, down one or two).
Graph makeNetwork(uint32_t count) {
    Graph graph{"network", count, {}};
    std::mt19937 random(count * 7919u + 17u);
    std::vector<uint32_t> parent(count, 0);
    std::vector<std::vector<uint32_t>> children(count);
    std::vector<uint32_t> queue = {0};
    uint32_t next = 1;
    for (size_t at = 0; at < queue.size() && next < count; ++at) {
        uint32_t switchNode = queue[at];
        uint32_t fanOut = 1 + random() % 5;
        for (uint32_t child = 0; child < fanOut && next < count; ++child, ++next) {
            graph.edges.push_back({switchNode, next});
            parent[next] = switchNode;
            children[switchNode].push_back(next);
            queue.push_back(next);
        }
    }
    std::vector<std::pair<uint32_t, uint32_t>> known;
    for (auto edge : graph.edges)
        known.push_back({std::min(edge.first, edge.second), std::max(edge.first, edge.second)});
    uint32_t wanted = uint32_t(lround(count * 0.15));
    uint32_t added = 0;
    for (uint32_t attempt = 0; added < wanted && attempt < count * 100; ++attempt) {
        uint32_t from = 1 + random() % (count - 1);
        uint32_t up = from;
        uint32_t rise = 1 + random() % 2;
        for (uint32_t step = 0; step < rise && up != 0; ++step)
            up = parent[up];
        uint32_t down = up;
        uint32_t fall = 1 + random() % 2;
        for (uint32_t step = 0; step < fall && !children[down].empty(); ++step)
            down = children[down][random() % children[down].size()];
        if (down == from)
            continue;
        std::pair<uint32_t, uint32_t> key{std::min(from, down), std::max(from, down)};
        if (std::find(known.begin(), known.end(), key) != known.end())
            continue;
        known.push_back(key);
        graph.edges.push_back({from, down});
        ++added;
    }
    return graph;
}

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

Graph makeGraph(const std::string& kind, uint32_t count) {
    if (kind == "network")
        return makeNetwork(count);
    if (kind == "tree")
        return makeTree(count);
    if (kind == "mesh")
        return makeMesh(count);
    return makeChain(count);
}

struct Quality {
    double overlaps;
    double crossings;
    double spread;  // the edge lengths' coefficient of variation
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
    Quality result{0, 0, 0};
    double sum = 0, squares = 0;
    for (double length : lengths) {
        sum += length * scale;
        squares += length * scale * length * scale;
    }
    if (!lengths.empty() && sum > 0) {
        double mean = sum / lengths.size();
        result.spread = sqrt(std::max(0.0, squares / lengths.size() - mean * mean)) / mean;
    }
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
    double seconds;  // 0: the run failed
    double longestTick;  // wall time
    double longestTickCpu;  // the thread's processor time: the tick's own work, without the machine's load
    uint32_t ticks;
    Quality quality;
};

double threadCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

Outcome runVesk(const Graph& graph, uint32_t seed, uint32_t density, uint32_t quality) {
    double start = benchWallSeconds();
    RefPtr<Layouter> layouter = new Layouter(seed);
    for (uint32_t node = 0; node < graph.count; ++node)
        layouter->addNode(node + 1, Layouter::noPosition, Layouter::noPosition, false);
    uint32_t edgeId = 1;
    for (auto& edge : graph.edges)
        layouter->addEdge(edgeId++, edge.first + 1, edge.second + 1);
    LayoutRun::configure(*layouter, density);
    // The window makes the run (its levels) in one go: counted as a tick.
    double tickStart = benchWallSeconds();
    double cpuStart = threadCpuSeconds();
    RefPtr<LayoutRun> run = new LayoutRun(layouter, quality);
    double longestCpu = threadCpuSeconds() - cpuStart;
    double longest = benchWallSeconds() - tickStart;
    uint32_t ticks = 1;
    for (;;) {
        double tickStart = benchWallSeconds();
        double cpuStart = threadCpuSeconds();
        bool done = run->tick(tickMillis);
        longestCpu = std::max(longestCpu, threadCpuSeconds() - cpuStart);
        longest = std::max(longest, benchWallSeconds() - tickStart);
        ++ticks;
        if (done)
            break;
    }
    double seconds = benchWallSeconds() - start;
    std::vector<Place> places(graph.count);
    for (uint32_t node = 0; node < graph.count; ++node) {
        LayoutPosition position = layouter->getPosition(node + 1);
        places[node] = Place{double(position.x), double(position.y)};
    }
    return Outcome{seconds, longest, longestCpu, ticks, measure(graph, places)};
}

bool writeDot(const Graph& graph, const std::string& path) {
    FILE* file = fopen(path.c_str(), "w");
    if (!file)
        return false;
    fprintf(file, "graph G {\n");
    for (uint32_t node = 0; node < graph.count; ++node)
        fprintf(file, "n%u;\n", node);
    for (auto& edge : graph.edges)
        fprintf(file, "n%u -- n%u;\n", edge.first, edge.second);
    fprintf(file, "}\n");
    return fclose(file) == 0;
}

// A Graphviz layout program as a process: the DOT file in, its plain
// output (positions in inches) read back. A failed run gives a time of 0.
Outcome runGraphviz(const std::string& program, const Graph& graph, const std::string& folder) {
    std::string input = folder + "/" + graph.kind + std::to_string(graph.count) + ".dot";
    std::string output = folder + "/" + program + ".plain";
    Outcome failed{0, 0, 0, 0, {0, 0, 0}};
    if (!writeDot(graph, input))
        return failed;
    std::string command = program + " -Tplain -o " + output + " " + input;
    double start = benchWallSeconds();
    int status = system(command.c_str());
    double seconds = benchWallSeconds() - start;
    if (status != 0)
        return failed;
    std::vector<Place> places(graph.count);
    std::vector<bool> seen(graph.count, false);
    FILE* file = fopen(output.c_str(), "r");
    if (!file)
        return failed;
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
        return failed;
    return Outcome{seconds, 0, 0, 0, measure(graph, places)};
}

// The start of a program: the median of runs on a graph of one node.
double startSeconds(const std::string& program, const std::string& folder) {
    Graph one{"one", 1, {}};
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        Outcome outcome = runGraphviz(program, one, folder);
        if (outcome.seconds > 0)
            times.push_back(outcome.seconds);
    }
    return benchMedian(times);
}

template <class Field>
double medianOf(const std::vector<Outcome>& outcomes, Field field) {
    std::vector<double> values;
    for (auto& outcome : outcomes)
        values.push_back(field(outcome));
    return benchMedian(values);
}

struct Row {
    std::string name;
    double vesk;
    double sfdp;
    double ratio;
    Quality ours;
    Quality theirs;
    Quality neato;
    bool neatoRan;
    double tickWall;
    double tickCpu;
};

}  // namespace

int main(int argc, char** argv) {
    int pairs = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : 3;
    std::vector<uint32_t> sizes;
    std::vector<std::string> kinds;
    bool neato = true;
    for (int at = 1; at < argc; ++at) {
        if (at == 1 && atoi(argv[at]) > 0)
            continue;
        if (atoi(argv[at]) > 0)
            sizes.push_back(uint32_t(atoi(argv[at])));
        else if (std::string(argv[at]) == "noneato")
            neato = false;
        else
            kinds.push_back(argv[at]);
    }
    std::vector<std::pair<std::string, uint32_t>> graphs;
    for (std::string kind : {"network", "tree", "mesh", "chain"}) {
        if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            continue;
        std::vector<uint32_t> own = sizes;
        if (own.empty())
            own = kind == "network" ? std::vector<uint32_t>{100, 500, 2000} : std::vector<uint32_t>{100, 1000, 5000};
        for (uint32_t size : own)
            graphs.push_back({kind, size});
    }
    char folderTemplate[] = "/tmp/layout-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        perror("layout_bench: mkdtemp");
        return 1;
    }
    std::string folder = folderTemplate;
    uint32_t density = setting("VESK_LAYOUT_DENSITY", 40);
    uint32_t quality = setting("VESK_LAYOUT_QUALITY", 20);
    printf("layout_bench: density %u, quality %u, ticks of %u ms; drawings scaled to a median edge of %.0f, "
           "boxes of %.0f\n", density, quality, tickMillis, medianEdge, boxSide);
    double sfdpStart = startSeconds("sfdp", folder);
    double neatoStart = neato ? startSeconds("neato", folder) : 0;
    printf("  the start of sfdp (a graph of one node): %.1f ms; of neato: %.1f ms\n", sfdpStart * 1000,
           neatoStart * 1000);
    std::vector<Row> rows;
    for (auto& wanted : graphs) {
        Graph graph = makeGraph(wanted.first, wanted.second);
        std::string name = graph.name();
        PairedComparison comparison(name, "sfdp");
        std::vector<Outcome> ours, theirs;
        for (int pair = 0; pair < pairs; ++pair) {
            Outcome vesk, sfdp;
            if (PairedComparison::oursFirst(pair)) {
                vesk = runVesk(graph, uint32_t(pair + 1), density, quality);
                sfdp = runGraphviz("sfdp", graph, folder);
            } else {
                sfdp = runGraphviz("sfdp", graph, folder);
                vesk = runVesk(graph, uint32_t(pair + 1), density, quality);
            }
            double layoutOnly = sfdp.seconds > 0 ? sfdp.seconds - sfdpStart : 0;
            comparison.add(vesk.seconds, layoutOnly > 0 ? layoutOnly : 0);
            ours.push_back(vesk);
            if (sfdp.seconds > 0) {
                sfdp.seconds = layoutOnly;
                theirs.push_back(sfdp);
            }
        }
        Outcome neatoRun{0, 0, 0, 0, {0, 0, 0}};
        bool neatoRan = false;
        if (neato && graph.count <= neatoLimit) {
            neatoRun = runGraphviz("neato", graph, folder);
            neatoRan = neatoRun.seconds > 0;
            if (neatoRan)
                printf("  %s: neato %.2f s without its start\n", name.c_str(), neatoRun.seconds - neatoStart);
        }
        comparison.report(1000, "ms", 1.0);
        Row row;
        row.name = name;
        row.vesk = medianOf(ours, [](const Outcome& o) { return o.seconds; });
        row.sfdp = medianOf(theirs, [](const Outcome& o) { return o.seconds; });
        row.ratio = comparison.ratio();
        row.ours = Quality{medianOf(ours, [](const Outcome& o) { return o.quality.overlaps; }),
                           medianOf(ours, [](const Outcome& o) { return o.quality.crossings; }),
                           medianOf(ours, [](const Outcome& o) { return o.quality.spread; })};
        row.theirs = Quality{medianOf(theirs, [](const Outcome& o) { return o.quality.overlaps; }),
                             medianOf(theirs, [](const Outcome& o) { return o.quality.crossings; }),
                             medianOf(theirs, [](const Outcome& o) { return o.quality.spread; })};
        row.neato = neatoRun.quality;
        row.neatoRan = neatoRan;
        row.tickWall = 0;
        row.tickCpu = 0;
        for (auto& outcome : ours) {
            row.tickWall = std::max(row.tickWall, outcome.longestTick);
            row.tickCpu = std::max(row.tickCpu, outcome.longestTickCpu);
        }
        printf("  %s: ticks %.0f (median), longest tick %.1f ms wall, %.1f ms of processor time (budget %u ms)\n",
               name.c_str(), medianOf(ours, [](const Outcome& o) { return double(o.ticks); }), row.tickWall * 1000,
               row.tickCpu * 1000, tickMillis);
        printf("  %s: crossings vesk %.0f, sfdp %.0f; overlaps vesk %.0f, sfdp %.0f; spread vesk %.2f, sfdp %.2f "
               "(medians)\n", name.c_str(), row.ours.crossings, row.theirs.crossings, row.ours.overlaps,
               row.theirs.overlaps, row.ours.spread, row.theirs.spread);
        fflush(stdout);
        rows.push_back(row);
    }
    printf(
        "\n| graph | vesk | sfdp (layout) | vesk/sfdp | crossings vesk / sfdp / neato | overlaps vesk / sfdp / neato "
        "| spread (cv) vesk / sfdp / neato | longest tick (wall, cpu) |\n|---|---|---|---|---|---|---|---|\n");
    for (const Row& row : rows) {
        char neatoCross[32] = "-", neatoOver[32] = "-", neatoSpread[32] = "-";
        if (row.neatoRan) {
            snprintf(neatoCross, sizeof neatoCross, "%.0f", row.neato.crossings);
            snprintf(neatoOver, sizeof neatoOver, "%.0f", row.neato.overlaps);
            snprintf(neatoSpread, sizeof neatoSpread, "%.2f", row.neato.spread);
        }
        // sfdp's layout time is lost in the noise of its start on small graphs.
        char sfdpTime[32] = "-", ratio[32] = "-";
        if (row.sfdp > 0) {
            snprintf(sfdpTime, sizeof sfdpTime, "%.3f s", row.sfdp);
            snprintf(ratio, sizeof ratio, "%.2f", row.ratio);
        }
        printf("| %s | %.3f s | %s | %s | %.0f / %.0f / %s | %.0f / %.0f / %s | %.2f / %.2f / %s | %.0f, %.0f ms "
               "|\n", row.name.c_str(), row.vesk, sfdpTime, ratio, row.ours.crossings, row.theirs.crossings,
               neatoCross, row.ours.overlaps, row.theirs.overlaps, neatoOver, row.ours.spread, row.theirs.spread,
               neatoSpread, row.tickWall * 1000, row.tickCpu * 1000);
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
