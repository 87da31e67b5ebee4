#include "client/maps/layouter.h"

#include "client/maps/layoutspacing.h"
#include "core/shellsort.h"

#include <float.h>
#include <math.h>

namespace {

// The repulsion's strength against the attraction: two linked nodes alone
// rest at 0.2^(1/3) K.
const float repulsionStrength = 0.2f;
// A cell of the tree pushes as one body when its side is below this share
// of its distance (and it does not hold the node it pushes).
const float theta = 1.0f;
// Nodes closer than this share of K push as if they were that far.
const float nearestShare = 0.01f;
// The step length shrinks by this factor after a step whose energy did not
// fall, and grows by it after five in a row that did.
const float cooling = 0.9f;
const uint32_t progressSteps = 5;
// A part without fixed nodes in a graph with fixed ones: the pull back to
// where it started, per unit of distance.
const float anchorPull = 0.02f;
// Fixed nodes push the moving ones within this share of K only: from
// afar, the many nodes of a dense fixed map on one side of a moving one (at
// its edge) would add up to a push out of the map that nothing balances.
const float fixedReachShare = 2.0f;
// The links of a mesh laid out rest at about this share of K.
const float restShare = 0.9f;
// A node moved down from a coarse node shared with another: this share of
// K towards its own neighbours.
const float spreadShare = 0.3f;
// The smallest box kept around a node: this share of K each way, and the
// margin around a node's own size.
const float boxShare = 0.25f;
const float marginShare = 0.05f;
// The boxes hold their margins: no gap is kept beyond them.
const float boxGap = 0;
// The space between the parts of a map put side by side.
const float partGapShare = 0.5f;
// A coarser level that keeps more than this share of the nodes is not
// worth its steps.
const float coarseningLimit = 0.75f;

float clampCoordinate(float value) {
    // Also NaN, which fails every comparison.
    if (!(value >= 0))
        return 0;
    if (value > float(Layouter::coordinateMax))
        return float(Layouter::coordinateMax);
    return value;
}

// Union-find of the connected parts.
uint32_t findRoot(vector<uint32_t>& parent, uint32_t at) {
    while (parent[at] != at) {
        parent[at] = parent[parent[at]];
        at = parent[at];
    }
    return at;
}

// The middle one of the values (the upper of two), 0 of none.
float median(const vector<float>& values) {
    if (values.empty())
        return 0;
    vector<uint32_t> byValue;
    for (uint32_t at = 0; at < values.size(); ++at)
        byValue.push_back(at);
    shellSortBy(byValue.begin(), byValue.end(), [&](uint32_t a, uint32_t b) { return values[a] < values[b]; });
    return values[byValue[values.size() / 2]];
}

}  // namespace

Layouter::Layouter(uint32_t seed)
    : length(1), repulsionMethod(Repulsion::tree), random(seed), indexed(true), stepLength(0), tolerance(0),
      stepLimit(0), stepsDone(0), progressRun(0), energy(0), lastEnergy(DBL_MAX), stepNext(0), stepLargest(0),
      terms(0), drawingScale(1), boxScale(1) {}

void Layouter::addNode(uint32_t id, uint32_t x, uint32_t y, bool fixed) {
    Node node;
    node.id = id;
    float randomX = random.nextScaled(100);
    float randomY = random.nextScaled(100);
    node.x = x == noPosition ? randomX : float(x);
    node.y = y == noPosition ? randomY : float(y);
    node.width = 0;
    node.height = 0;
    node.weight = 1;
    node.fixed = fixed;
    auto found = slots.find(id);
    if (found != slots.end()) {
        node.width = nodes[found->value].width;
        node.height = nodes[found->value].height;
        nodes[found->value] = node;
    } else {
        slots.insert(id, uint32_t(nodes.size()));
        nodes.push_back(node);
    }
    indexed = false;
    stepNext = 0;
}

void Layouter::addEdge(uint32_t id, uint32_t fromId, uint32_t toId) {
    auto from = slots.find(fromId);
    auto to = slots.find(toId);
    if (from == slots.end() || to == slots.end())
        return;
    edges.push_back(Edge{id, from->value, to->value, 1});
    indexed = false;
    stepNext = 0;
}

void Layouter::setNodeSize(uint32_t id, uint32_t width, uint32_t height) {
    auto found = slots.find(id);
    if (found == slots.end())
        return;
    const uint32_t limit = coordinateMax;
    nodes[found->value].width = float(width > limit ? limit : width);
    nodes[found->value].height = float(height > limit ? limit : height);
}

void Layouter::setEdgeLength(float value) {
    length = value >= 1 ? value : 1.0f;
}

void Layouter::fitLengthToFixed() {
    float fitted = medianLink(true) / restShare;
    if (fitted > 0 && fitted < length)
        setEdgeLength(fitted);
}

bool Layouter::anyFixed() const {
    for (const Node& node : nodes)
        if (node.fixed)
            return true;
    return false;
}

size_t Layouter::fixedCount() const {
    size_t count = 0;
    for (const Node& node : nodes)
        count += node.fixed ? 1 : 0;
    return count;
}

void Layouter::index() {
    if (indexed)
        return;
    order.clear();
    movable.clear();
    for (auto& entry : slots) {
        order.push_back(entry.value);
        if (!nodes[entry.value].fixed)
            movable.push_back(entry.value);
    }
    // The neighbours of each node, once each, without the node itself: a
    // count per node, the lists filled by a walk over the edges, then each
    // list sorted and its repeats dropped.
    size_t count = nodes.size();
    vector<uint32_t> start(count + 1, 0);
    for (const Edge& edge : edges) {
        if (edge.from == edge.to)
            continue;
        ++start[edge.from + 1];
        ++start[edge.to + 1];
    }
    for (size_t slot = 0; slot < count; ++slot)
        start[slot + 1] += start[slot];
    vector<uint32_t> all(start[count], 0);  // edge indexes
    vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (uint32_t at = 0; at < edges.size(); ++at) {
        const Edge& edge = edges[at];
        if (edge.from == edge.to)
            continue;
        all[fill[edge.from]++] = at;
        all[fill[edge.to]++] = at;
    }
    adjacencyStart.clear();
    adjacencyStart.resize(count + 1, 0);
    adjacency.clear();
    adjacencyWeight.clear();
    for (uint32_t slot = 0; slot < count; ++slot) {
        for (uint32_t at = start[slot]; at < start[slot + 1]; ++at) {
            const Edge& edge = edges[all[at]];
            all[at] = edge.from == slot ? edge.to : edge.from;
        }
        shellSort(all.begin() + start[slot], all.begin() + start[slot + 1]);
        for (uint32_t at = start[slot]; at < start[slot + 1]; ++at) {
            if (at == start[slot] || all[at] != all[at - 1]) {
                adjacency.push_back(all[at]);
                adjacencyWeight.push_back(0);
            }
        }
        adjacencyStart[slot + 1] = uint32_t(adjacency.size());
    }
    // The weights of parallel edges add up.
    for (const Edge& edge : edges) {
        if (edge.from == edge.to)
            continue;
        for (int end = 0; end < 2; ++end) {
            uint32_t slot = end ? edge.to : edge.from;
            uint32_t other = end ? edge.from : edge.to;
            uint32_t low = adjacencyStart[slot], high = adjacencyStart[slot + 1];
            while (low < high) {
                uint32_t middle = (low + high) / 2;
                if (adjacency[middle] < other)
                    low = middle + 1;
                else
                    high = middle;
            }
            adjacencyWeight[low] += edge.weight;
        }
    }

    // The connected parts.
    vector<uint32_t> parent(count, 0);
    for (uint32_t slot = 0; slot < count; ++slot)
        parent[slot] = slot;
    for (uint32_t slot = 0; slot < count; ++slot)
        for (uint32_t at = adjacencyStart[slot]; at < adjacencyStart[slot + 1]; ++at) {
            uint32_t a = findRoot(parent, slot), b = findRoot(parent, adjacency[at]);
            if (a != b)
                parent[a < b ? b : a] = a < b ? a : b;
        }
    bool fixedAny = anyFixed();
    vector<uint32_t> part(count, none);  // root slot -> part number
    vector<uint32_t> partOf(count, none);
    uint32_t parts = 0;
    for (uint32_t slot : order) {
        uint32_t root = findRoot(parent, slot);
        if (part[root] == none)
            part[root] = parts++;
        partOf[slot] = part[root];
    }
    groupOf.clear();
    groupOf.resize(count, none);
    anchorX.clear();
    anchorY.clear();
    fixedGroup = none;
    if (fixedAny) {
        // Every moving node pushes every other, and the fixed nodes push
        // those near them; a part without fixed nodes is pulled back
        // towards where it started.
        fixedGroup = 1;
        for (uint32_t slot = 0; slot < count; ++slot)
            groupOf[slot] = nodes[slot].fixed ? fixedGroup : 0;
        vector<double> sumX(parts, 0.0), sumY(parts, 0.0);
        vector<uint32_t> members(parts, 0);
        vector<bool> holdsFixed(parts, false);
        for (uint32_t slot = 0; slot < count; ++slot) {
            sumX[partOf[slot]] += nodes[slot].x;
            sumY[partOf[slot]] += nodes[slot].y;
            ++members[partOf[slot]];
            holdsFixed[partOf[slot]] = holdsFixed[partOf[slot]] || nodes[slot].fixed;
        }
        anchorX.resize(count, NAN);
        anchorY.resize(count, NAN);
        for (uint32_t slot = 0; slot < count; ++slot) {
            uint32_t p = partOf[slot];
            if (holdsFixed[p])
                continue;
            anchorX[slot] = float(sumX[p] / members[p]);
            anchorY[slot] = float(sumY[p] / members[p]);
        }
    } else {
        // Each connected part pushes only itself; a node without links
        // takes no part (it is put in place at the end).
        vector<uint32_t> groupOfPart(parts, none);
        uint32_t groups = 0;
        for (uint32_t slot : order) {
            if (adjacencyStart[slot + 1] == adjacencyStart[slot])
                continue;
            uint32_t p = partOf[slot];
            if (groupOfPart[p] == none)
                groupOfPart[p] = groups++;
            groupOf[slot] = groupOfPart[p];
        }
    }
    uint32_t groups = 0;
    for (uint32_t group : groupOf)
        if (group != none && group + 1 > groups)
            groups = group + 1;
    groupStart.clear();
    groupStart.resize(groups + 1, 0);
    for (uint32_t group : groupOf)
        if (group != none)
            ++groupStart[group + 1];
    for (uint32_t group = 0; group < groups; ++group)
        groupStart[group + 1] += groupStart[group];
    groupItems.clear();
    groupItems.resize(groupStart[groups], 0);
    vector<uint32_t> groupFill(groupStart.begin(), groupStart.end() - 1);
    for (uint32_t slot : order)
        if (groupOf[slot] != none)
            groupItems[groupFill[groupOf[slot]]++] = slot;
    indexed = true;
}

RefPtr<Layouter> Layouter::coarsen() {
    index();
    size_t count = nodes.size();
    bool fixedAny = anyFixed();
    coarseSlot.clear();
    coarseSlot.resize(count, none);
    coarseId.clear();
    coarseId.resize(count, none);
    auto degree = [&](uint32_t slot) { return adjacencyStart[slot + 1] - adjacencyStart[slot]; };
    // Nodes without links are laid out apart when nothing is fixed.
    vector<bool> taken(count, false);
    size_t considered = 0;
    for (uint32_t slot : order) {
        if (!fixedAny && degree(slot) == 0)
            taken[slot] = true;
        else
            ++considered;
    }
    vector<uint32_t> partner(count, none);
    auto free = [&](uint32_t slot) { return !taken[slot] && !nodes[slot].fixed; };
    auto pair = [&](uint32_t a, uint32_t b) {
        partner[a] = b;
        partner[b] = a;
        taken[a] = taken[b] = true;
    };
    // A leaf merges into its neighbour, so that the coarse graph is the
    // same tree with its last layer folded in.
    for (uint32_t slot : order) {
        if (degree(slot) != 1 || !free(slot))
            continue;
        uint32_t other = adjacency[adjacencyStart[slot]];
        if (free(other))
            pair(slot, other);
    }
    // The other leaves of a node in pairs: a star halves and stays a star.
    for (uint32_t hub : order) {
        uint32_t waiting = none;
        for (uint32_t at = adjacencyStart[hub]; at < adjacencyStart[hub + 1]; ++at) {
            uint32_t leaf = adjacency[at];
            if (degree(leaf) != 1 || !free(leaf))
                continue;
            if (waiting == none) {
                waiting = leaf;
            } else {
                pair(waiting, leaf);
                waiting = none;
            }
        }
    }
    // The rest, fewest links first (in a random order among equals), each
    // with the free neighbour of the heaviest edge for the two nodes'
    // weights: a mesh merges across and along in turn and stays square,
    // and hubs stay apart.
    vector<uint32_t> rest;
    for (uint32_t slot : order)
        if (free(slot))
            rest.push_back(slot);
    vector<uint32_t> rank(count, 0);
    for (uint32_t slot = 0; slot < count; ++slot)
        rank[slot] = random.next() << 15 | random.next();
    shellSortBy(rest.begin(), rest.end(), [&](uint32_t a, uint32_t b) {
        return degree(a) != degree(b) ? degree(a) < degree(b) : rank[a] < rank[b];
    });
    for (uint32_t slot : rest) {
        if (!free(slot))
            continue;
        uint32_t best = none;
        float bestScore = 0;
        for (uint32_t at = adjacencyStart[slot]; at < adjacencyStart[slot + 1]; ++at) {
            uint32_t other = adjacency[at];
            if (!free(other))
                continue;
            float score = adjacencyWeight[at] / (nodes[slot].weight * nodes[other].weight);
            if (best == none || score > bestScore || (score == bestScore && degree(other) < degree(best)))
                best = other, bestScore = score;
        }
        if (best != none)
            pair(slot, best);
    }

    // A coarse node for each pair and each node left alone, in the order of
    // their smaller ids.
    size_t merged = 0;
    for (uint32_t slot = 0; slot < count; ++slot)
        merged += partner[slot] != none ? 1 : 0;
    size_t coarseCount = considered - merged / 2;
    if (coarseCount == 0 || (considered == count && float(coarseCount) > coarseningLimit * float(count)))
        return nullptr;

    RefPtr<Layouter> coarse = new Layouter(random.next() << 15 | random.next());
    coarse->repulsionMethod = repulsionMethod;
    coarse->setEdgeLength(length * sqrtf(float(considered) / float(coarseCount)));
    for (uint32_t slot : order) {
        if (coarseSlot[slot] != none || (!fixedAny && degree(slot) == 0))
            continue;
        const Node& node = nodes[slot];
        Node merge = node;
        uint32_t other = partner[slot];
        if (other != none) {
            merge.x = (node.x + nodes[other].x) / 2;
            merge.y = (node.y + nodes[other].y) / 2;
            merge.weight = node.weight + nodes[other].weight;
        }
        uint32_t at = uint32_t(coarse->nodes.size());
        coarse->slots.insert(node.id, at);
        coarse->nodes.push_back(merge);
        coarseSlot[slot] = at;
        coarseId[slot] = node.id;
        if (other != none) {
            coarseSlot[other] = at;
            coarseId[other] = node.id;
        }
    }
    map<uint64_t, uint32_t> joined;  // the coarse edge of a pair of coarse nodes
    for (const Edge& edge : edges) {
        uint32_t a = coarseSlot[edge.from], b = coarseSlot[edge.to];
        if (a == none || b == none || a == b)
            continue;
        uint64_t key = a < b ? uint64_t(a) << 32 | b : uint64_t(b) << 32 | a;
        auto found = joined.find(key);
        if (found != joined.end()) {
            coarse->edges[found->value].weight += edge.weight;
            continue;
        }
        joined.insert(key, uint32_t(coarse->edges.size()));
        coarse->edges.push_back(Edge{edge.id, a, b, edge.weight});
    }
    coarse->indexed = false;
    return coarse;
}

uint32_t Layouter::coarseIdOf(uint32_t id) const {
    auto found = slots.find(id);
    if (found == slots.end() || found->value >= coarseId.size())
        return none;
    return coarseId[found->value];
}

void Layouter::placeFrom(const Layouter& coarse) {
    index();
    size_t count = nodes.size();
    if (coarseSlot.size() != count)
        return;
    // The members of each coarse node (at most two).
    vector<uint32_t> first(coarse.nodes.size(), none), second(coarse.nodes.size(), none);
    for (uint32_t slot = 0; slot < count; ++slot) {
        uint32_t c = coarseSlot[slot];
        if (c == none || c >= coarse.nodes.size())
            continue;
        if (first[c] == none)
            first[c] = slot;
        else
            second[c] = slot;
    }
    // Towards the mean of a node's neighbours outside its coarse node, as
    // the coarse level placed them.
    auto towards = [&](uint32_t slot, float fromX, float fromY, float& dx, float& dy) {
        double sumX = 0, sumY = 0;
        uint32_t seen = 0;
        for (uint32_t at = adjacencyStart[slot]; at < adjacencyStart[slot + 1]; ++at) {
            uint32_t c = coarseSlot[adjacency[at]];
            if (c == none || c == coarseSlot[slot])
                continue;
            sumX += coarse.nodes[c].x;
            sumY += coarse.nodes[c].y;
            ++seen;
        }
        dx = dy = 0;
        if (!seen)
            return false;
        double x = sumX / seen - fromX, y = sumY / seen - fromY;
        double norm = sqrt(x * x + y * y);
        if (norm < 1e-6)
            return false;
        dx = float(x / norm);
        dy = float(y / norm);
        return true;
    };
    float spread = spreadShare * length;
    for (uint32_t c = 0; c < coarse.nodes.size(); ++c) {
        uint32_t a = first[c], b = second[c];
        if (a == none)
            continue;
        float cx = coarse.nodes[c].x, cy = coarse.nodes[c].y;
        if (b == none) {
            if (!nodes[a].fixed) {
                nodes[a].x = cx;
                nodes[a].y = cy;
            }
            continue;
        }
        float ax, ay, bx, by;
        bool aPulled = towards(a, cx, cy, ax, ay);
        bool bPulled = towards(b, cx, cy, bx, by);
        if (!aPulled && !bPulled) {
            float angle = random.nextScaled(6.2831853f);
            ax = cosf(angle);
            ay = sinf(angle);
            bx = -ax;
            by = -ay;
        } else if (!aPulled) {
            ax = -bx;
            ay = -by;
        } else if (!bPulled) {
            bx = -ax;
            by = -ay;
        } else if (ax * bx + ay * by > 0.9f) {
            // Both towards one place (two leaves of one node): side by side.
            float px = -ay, py = ax;
            ax = 0.5f * ax + px;
            ay = 0.5f * ay + py;
            bx = 0.5f * bx - px;
            by = 0.5f * by - py;
        }
        if (!nodes[a].fixed) {
            nodes[a].x = cx + spread * ax;
            nodes[a].y = cy + spread * ay;
        }
        if (!nodes[b].fixed) {
            nodes[b].x = cx + spread * bx;
            nodes[b].y = cy + spread * by;
        }
    }
    indexed = false;
}

void Layouter::scatter() {
    index();
    size_t spread = 0;
    for (uint32_t slot : movable)
        spread += groupOf[slot] != none ? 1 : 0;
    float side = length * sqrtf(float(spread > 0 ? spread : 1));
    for (uint32_t slot : movable) {
        nodes[slot].x = random.nextScaled(side);
        nodes[slot].y = random.nextScaled(side);
    }
}

void Layouter::buildTree() {
    size_t count = nodes.size();
    xs.resize(count, 0.0f);
    ys.resize(count, 0.0f);
    for (size_t slot = 0; slot < count; ++slot) {
        xs[slot] = nodes[slot].x;
        ys[slot] = nodes[slot].y;
    }
    tree.clear();
    groupRoot.clear();
    for (size_t group = 0; group + 1 < groupStart.size(); ++group)
        groupRoot.push_back(tree.add(xs.begin(), ys.begin(), groupItems.begin() + groupStart[group],
                                     groupStart[group + 1] - groupStart[group]));
}

void Layouter::startLayout(uint32_t maxSteps, float tolerance_, float firstStep) {
    indexed = false;
    index();
    stepLimit = maxSteps;
    tolerance = tolerance_;
    stepLength = firstStep * length;
    stepsDone = 0;
    progressRun = 0;
    lastEnergy = DBL_MAX;
    stepNext = 0;
}

bool Layouter::stepSome(size_t nodeLimit) {
    index();
    if (movable.empty()) {
        // Nothing moves: the level is done.
        stepsDone = stepLimit;
        return true;
    }
    if (stepNext == 0) {
        buildTree();
        energy = 0;
        stepLargest = 0;
        terms = 0;
        nextX.resize(nodes.size(), 0.0f);
        nextY.resize(nodes.size(), 0.0f);
    }
    const uint32_t power = repulsionPower;
    const float push = repulsionStrength * length * length * (power == 2 ? length : 1.0f);
    const float nearest = nearestShare * length;
    const float accuracy = repulsionMethod == Repulsion::tree ? theta : 0.0f;
    const float fixedReach = fixedReachShare * length;
    size_t end = movable.size() - stepNext > nodeLimit ? stepNext + nodeLimit : movable.size();
    for (; stepNext < end; ++stepNext) {
        uint32_t slot = movable[stepNext];
        float x = xs[slot], y = ys[slot];
        double fx = 0, fy = 0;
        uint32_t group = groupOf[slot];
        if (group != none) {
            LayoutQuadtree::Push repulsion = tree.repel(groupRoot[group], x, y, slot, accuracy, nearest, power);
            fx += push * repulsion.x;
            fy += push * repulsion.y;
            terms += repulsion.terms;
        }
        if (fixedGroup != none && fixedGroup < groupRoot.size()) {
            LayoutQuadtree::Push repulsion =
                tree.repel(groupRoot[fixedGroup], x, y, slot, accuracy, nearest, power, fixedReach);
            fx += push * repulsion.x;
            fy += push * repulsion.y;
            terms += repulsion.terms;
        }
        for (uint32_t at = adjacencyStart[slot]; at < adjacencyStart[slot + 1]; ++at) {
            uint32_t other = adjacency[at];
            double dx = double(xs[other]) - x, dy = double(ys[other]) - y;
            double d = sqrt(dx * dx + dy * dy);
            // d^2.25 / K^1.25 along the link: a long link pulls harder than
            // with the square alone, so that edge lengths stay even.
            double ratio = d / length;
            double pull = ratio * sqrt(sqrt(ratio));
            fx += dx * pull;
            fy += dy * pull;
        }
        if (!anchorX.empty() && anchorX[slot] == anchorX[slot]) {
            fx += anchorPull * (double(anchorX[slot]) - x);
            fy += anchorPull * (double(anchorY[slot]) - y);
        }
        double force2 = fx * fx + fy * fy;
        energy += force2;
        float moveX = 0, moveY = 0;
        if (force2 > 0) {
            double scale = stepLength / sqrt(force2);
            moveX = float(fx * scale);
            moveY = float(fy * scale);
        }
        nextX[slot] = x + moveX;
        nextY[slot] = y + moveY;
        float movement = fabsf(moveX) + fabsf(moveY);
        if (movement > stepLargest)
            stepLargest = movement;
    }
    if (stepNext < movable.size())
        return false;
    for (uint32_t slot : movable) {
        nodes[slot].x = nextX[slot];
        nodes[slot].y = nextY[slot];
    }
    stepNext = 0;
    // Hu's adaptive step: longer after a run of falling energy, shorter
    // after a rise.
    if (energy < lastEnergy) {
        if (++progressRun >= progressSteps) {
            progressRun = 0;
            stepLength /= cooling;
        }
    } else {
        progressRun = 0;
        stepLength *= cooling;
    }
    lastEnergy = energy;
    ++stepsDone;
    return true;
}

float Layouter::step() {
    while (!stepSome(size_t(-1))) {
    }
    return stepLargest;
}

void Layouter::startUntangle() {
    index();
    size_t count = nodes.size();
    xs.resize(count, 0.0f);
    ys.resize(count, 0.0f);
    fixedFlags.clear();
    for (size_t slot = 0; slot < count; ++slot) {
        xs[slot] = nodes[slot].x;
        ys[slot] = nodes[slot].y;
        fixedFlags.push_back(nodes[slot].fixed);
    }
    untangler = new LayoutUntangler(adjacencyStart, adjacency, fixedFlags, xs, ys, medianEdge());
}

bool Layouter::untangleSome(size_t limit) {
    if (!untangler)
        return true;
    if (!untangler->runSome(limit))
        return false;
    for (size_t slot = 0; slot < nodes.size(); ++slot) {
        nodes[slot].x = xs[slot];
        nodes[slot].y = ys[slot];
    }
    untangler = nullptr;
    return true;
}

vector<SpacingBox> Layouter::boxes() const {
    vector<SpacingBox> all;
    all.reserve(nodes.size());
    // In the drawing's units, which become map units at the end.
    float least = boxShare * length / drawingScale;
    float margin = marginShare * length;
    for (const Node& node : nodes) {
        float halfWidth = node.width > 0 ? (node.width / 2 + margin) / drawingScale : 0;
        float halfHeight = node.height > 0 ? (node.height / 2 + margin) / drawingScale : 0;
        all.push_back(SpacingBox{node.x, node.y, (halfWidth > least ? halfWidth : least) * boxScale,
                                 (halfHeight > least ? halfHeight : least) * boxScale, node.fixed});
    }
    return all;
}

void Layouter::takeBoxes(const vector<SpacingBox>& placed) {
    for (size_t slot = 0; slot < nodes.size(); ++slot) {
        if (nodes[slot].fixed)
            continue;
        nodes[slot].x = placed[slot].x;
        nodes[slot].y = placed[slot].y;
    }
}

float Layouter::medianEdge() {
    return medianLink(false);
}

float Layouter::medianLink(bool fixedOnly) {
    index();
    vector<float> lengths;
    for (uint32_t slot = 0; slot < nodes.size(); ++slot)
        for (uint32_t at = adjacencyStart[slot]; at < adjacencyStart[slot + 1]; ++at) {
            uint32_t other = adjacency[at];
            if (other < slot || (fixedOnly && !(nodes[slot].fixed && nodes[other].fixed)))
                continue;
            float dx = nodes[other].x - nodes[slot].x, dy = nodes[other].y - nodes[slot].y;
            lengths.push_back(sqrtf(dx * dx + dy * dy));
        }
    return median(lengths);
}

void Layouter::startSpacing() {
    drawingScale = 1;
    boxScale = 1;
    if (anyFixed()) {
        boxScale = roomScale(boxes());
        return;
    }
    // The drawing will be scaled so that its median edge is K long: the
    // boxes are kept apart at that scale.
    float median = medianEdge();
    if (median > 0)
        drawingScale = length / median;
}

size_t Layouter::spacingRound(uint32_t sweeps) {
    vector<SpacingBox> all = boxes();
    vector<SpacingLink> links;
    for (const Edge& edge : edges)
        links.push_back(SpacingLink{edge.from, edge.to});
    size_t pairs = expandOverlaps(all, links, boxGap, sweeps);
    takeBoxes(all);
    return pairs;
}

size_t Layouter::overlaps() const { return countOverlaps(boxes(), boxGap); }

void Layouter::finish() {
    index();
    if (nodes.empty())
        return;
    vector<SpacingBox> all = boxes();
    bool fixedAny = anyFixed();
    // Where nodes stay the drawing is not shifted: the moved ones must find
    // their free place on the map.
    SpacingArea map{0, 0, float(coordinateMax), float(coordinateMax)};
    settleBoxes(all, boxGap, fixedAny ? &map : nullptr);
    if (!fixedAny) {
        for (SpacingBox& box : all) {
            box.x *= drawingScale;
            box.y *= drawingScale;
            box.halfWidth *= drawingScale;
            box.halfHeight *= drawingScale;
        }
        // Each connected part, and each node without links, as a whole.
        vector<uint32_t> parent(nodes.size(), 0);
        for (uint32_t slot = 0; slot < nodes.size(); ++slot)
            parent[slot] = slot;
        for (const Edge& edge : edges) {
            uint32_t a = findRoot(parent, edge.from), b = findRoot(parent, edge.to);
            if (a != b)
                parent[a < b ? b : a] = a < b ? a : b;
        }
        vector<uint32_t> partOf(nodes.size(), 0), number(nodes.size(), none);
        uint32_t parts = 0;
        for (uint32_t slot : order) {
            uint32_t root = findRoot(parent, slot);
            if (number[root] == none)
                number[root] = parts++;
            partOf[slot] = number[root];
        }
        if (parts > 1)
            packGroups(all, partOf, partGapShare * length);
        float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
        for (const SpacingBox& box : all) {
            left = fminf(left, box.x);
            top = fminf(top, box.y);
            right = fmaxf(right, box.x);
            bottom = fmaxf(bottom, box.y);
        }
        // A drawing larger than a map is shrunk to fit rather than cut at
        // the map's edge.
        float room = float(coordinateMax) - originX;
        float fit = fminf(1.0f, fminf(room / fmaxf(right - left, 1.0f), room / fmaxf(bottom - top, 1.0f)));
        // From the corner first: the corner node lands exactly on the origin.
        for (SpacingBox& box : all) {
            box.x = (box.x - left) * fit + originX;
            box.y = (box.y - top) * fit + originY;
        }
    }
    takeBoxes(all);
    for (Node& node : nodes) {
        node.x = clampCoordinate(node.x);
        node.y = clampCoordinate(node.y);
    }
}

LayoutPosition Layouter::getPosition(uint32_t id) const {
    auto found = slots.find(id);
    if (found == slots.end())
        return LayoutPosition{0, 0};
    const Node& node = nodes[found->value];
    return LayoutPosition{int32_t(clampCoordinate(node.x)), int32_t(clampCoordinate(node.y))};
}

LayoutPoint Layouter::exactPosition(uint32_t id) const {
    auto found = slots.find(id);
    if (found == slots.end())
        return LayoutPoint{0, 0};
    return LayoutPoint{nodes[found->value].x, nodes[found->value].y};
}

bool Layouter::isFixed(uint32_t id) const {
    auto found = slots.find(id);
    return found == slots.end() || nodes[found->value].fixed;
}
