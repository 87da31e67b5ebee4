#pragma once
// The automatic layout of a map's graph: one level of a multilevel force
// layout over plain numbers (Hu's spring-electrical model). Linked nodes pull
// each other with d^2.25 / K^1.25 (d their distance, K the natural edge
// length), every node pushes every other of its part of the graph with
// 0.2 K^3 / d^2 (0.2 K^2 / d on the coarse levels, which shape the whole),
// summed through a Barnes-Hut tree, and each step moves a node a step length
// along its force, the step growing while the forces' energy falls and
// shrinking while it does not (adaptive cooling), until the step is small
// against K.
//
// A layouter coarsens into one of about half its nodes (a leaf merged into
// its neighbour, the other leaves of a node in pairs, the rest matched along
// their heaviest links), so that the coarsest level is laid out first and
// shows the graph's shape, and each finer one starts from it. Nodes without
// links and the separate parts of a map are laid out apart and put side by
// side at the end; fixed nodes push and pull but never move, and the others
// make way around them. After the last level small pieces that hang across
// other links are turned off them and the boxes around the nodes are parted
// until none overlaps another; the drawing's top-left node then lies at
// (75, 50) (unless a node is fixed) and no coordinate leaves 0..65535, the
// range of a map element's position.

#include "base/randomsource.h"
#include "client/maps/layoutquadtree.h"
#include "client/maps/layoutspacing.h"
#include "client/maps/layoutuntangle.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

struct LayoutPosition {
    int32_t x;
    int32_t y;
};

struct LayoutPoint {
    float x;
    float y;
};

class Layouter : public RefCounted {
public:
    // A coordinate of addNode that is not given: the node starts at a random
    // place within 0..100.
    static const uint32_t noPosition = 0xFFFFFFFFu;
    static const uint32_t coordinateMax = 65535;
    static constexpr float originX = 75;
    static constexpr float originY = 50;

    // How the repulsion is summed: through the tree, or every pair (the
    // reference the tree is tested against).
    enum class Repulsion { tree, allPairs };

    explicit Layouter(uint32_t seed = 1);

    // A node added again under its id takes the new position and fixed flag
    // and keeps its edges. A fixed node pushes and pulls but never moves.
    void addNode(uint32_t id, uint32_t x, uint32_t y, bool fixed);
    // Nothing when either end is not a node; a self-edge pulls nothing. A
    // second edge between two nodes pulls as one.
    void addEdge(uint32_t id, uint32_t fromId, uint32_t toId);
    // The size of what the map draws for the node (map units): the boxes the
    // last part keeps apart are at least this large.
    void setNodeSize(uint32_t id, uint32_t width, uint32_t height);
    // The natural edge length K of this level (map units, at least 1).
    void setEdgeLength(float length);
    float edgeLength() const { return length; }
    // A map whose fixed nodes stand closer than this length lays its linked
    // nodes apart: the length shrunk so that moved nodes take the spacing of
    // the fixed ones (the median of the links between two of them).
    void fitLengthToFixed();
    // The push falls with the distance (1) or with its square (2).
    void setRepulsionPower(uint32_t power) { repulsionPower = power == 1 ? 1 : 2; }

    // A coarser layouter with about half the nodes (each coarse node takes
    // the smaller id of the nodes merged into it), its edge length grown so
    // that it covers the same area; nodes without links are left out when
    // no node is fixed. Fixed nodes are not merged. Null when that would keep
    // more than three quarters of the nodes or none.
    RefPtr<Layouter> coarsen();
    // Takes the places of the layouter that coarsen() made: a node goes to
    // its coarse node's place, moved a little towards its own neighbours.
    // Fixed nodes stay where they are.
    void placeFrom(const Layouter& coarse);
    // The movable nodes at random within a square that holds them at the
    // edge length (the coarsest level of a layout without fixed nodes).
    void scatter();

    // The force layout of this level, cut finer for work bounded in time:
    // startLayout, then stepSome until settled(). A step computes the forces
    // of at most `nodeLimit` movable nodes a call and moves the nodes only
    // once it is whole (then it answers true). A level settles when its step
    // length falls below `tolerance` x K or after `maxSteps` steps.
    void startLayout(uint32_t maxSteps, float tolerance, float firstStep);
    bool stepSome(size_t nodeLimit);
    bool settled() const { return stepsDone >= stepLimit || stepLength < tolerance * length; }
    // One whole step; answers the largest movement of a node.
    float step();
    uint32_t steps() const { return stepsDone; }
    float currentStep() const { return stepLength; }

    // After the finest level: small pieces hanging off the rest by one link
    // turned where their links cross fewer others (LayoutUntangler), cut
    // finer: startUntangle, then untangleSome until true.
    void startUntangle();
    bool untangleSome(size_t limit);

    // The last part, after the finest level: startSpacing takes the scale
    // at which the drawing's median edge will be K long (when no node is
    // fixed), and the boxes around the nodes are of their size at that
    // scale; rounds of spacingRound part the boxes that overlap while the
    // drawing keeps its shape (expandOverlaps), answering the overlapping
    // pairs each found (0: none left); finish() moves what still overlaps
    // to free space, scales, puts the parts side by side, shifts and clamps.
    // With fixed nodes the boxes are of the size at which the fixed ones
    // stand apart (roomScale): a moved node needs no more room than the
    // map's own nodes keep, so a selection that had room stays there.
    void startSpacing();
    size_t spacingRound(uint32_t sweeps);
    void finish();
    // The pairs of boxes that overlap now.
    size_t overlaps() const;
    // The median length of the edges now (0 without edges).
    float medianEdge();
    // The median length of the links, or of those between two fixed nodes.
    float medianLink(bool fixedOnly);

    // The position truncated; (0, 0) for an unknown id.
    LayoutPosition getPosition(uint32_t id) const;
    // The position as computed; (0, 0) for an unknown id.
    LayoutPoint exactPosition(uint32_t id) const;
    // True for a fixed node and for an unknown id.
    bool isFixed(uint32_t id) const;
    bool contains(uint32_t id) const { return slots.contains(id); }
    size_t nodeCount() const { return nodes.size(); }
    size_t edgeCount() const { return edges.size(); }
    size_t fixedCount() const;
    // The ids of the nodes merged into a coarse node of the last coarsen():
    // the coarse node's id for each node id (none when it was left out).
    uint32_t coarseIdOf(uint32_t id) const;

    static constexpr uint32_t none = 0xFFFFFFFFu;

private:
    struct Node {
        uint32_t id;
        float x;
        float y;
        float width;
        float height;
        // The nodes of the finest level merged into this one.
        float weight;
        bool fixed;
    };
    struct Edge {
        uint32_t id;
        uint32_t from;  // slots
        uint32_t to;
        // The edges of the finest level merged into this one.
        float weight;
    };

    // The id order, the edge lists by slot and the groups that repel each
    // other, made again after a change.
    void index();
    bool anyFixed() const;
    void buildTree();
    vector<SpacingBox> boxes() const;
    void takeBoxes(const vector<SpacingBox>& placed);

    float length;
    Repulsion repulsionMethod;
    uint32_t repulsionPower = 2;
    RandomSource random;

    vector<Node> nodes;  // in the order they were added (slots)
    map<uint32_t, uint32_t> slots;  // id -> slot
    vector<Edge> edges;  // in the order they were added
    bool indexed;
    vector<uint32_t> order;  // slots by ascending id
    vector<uint32_t> movable;  // slots of the movable nodes by ascending id
    vector<uint32_t> adjacencyStart;  // per slot, into adjacency (one more)
    vector<uint32_t> adjacency;  // the other end's slot, per edge of a node
    vector<float> adjacencyWeight;  // the weight of the edges to it
    // Nodes repel the nodes of their group: when a node is fixed, the
    // moving nodes are one group and the fixed ones another, which pushes
    // them only nearby; else each connected part, and a node without links
    // is in none.
    vector<uint32_t> groupOf;  // per slot
    vector<uint32_t> groupStart;  // per group, into groupItems (one more)
    vector<uint32_t> groupItems;  // slots by group
    vector<uint32_t> groupRoot;  // per group, its tree
    // With fixed nodes, theirs (none: no node is fixed).
    uint32_t fixedGroup = uint32_t(-1);
    // A part without fixed nodes in a graph with fixed ones is pulled back
    // towards where it started, so that it does not drift away.
    vector<float> anchorX;  // per group; NaN: no pull
    vector<float> anchorY;

    // The last coarsen(): the coarse slot and id of each slot (none: left
    // out).
    vector<uint32_t> coarseSlot;
    vector<uint32_t> coarseId;

    // The level's layout.
    vector<float> xs;  // the places the step's forces come from
    vector<float> ys;
    vector<float> nextX;
    vector<float> nextY;
    LayoutQuadtree tree;
    RefPtr<LayoutUntangler> untangler;
    vector<bool> fixedFlags;
    float stepLength;
    float tolerance;
    uint32_t stepLimit;
    uint32_t stepsDone;
    uint32_t progressRun;  // steps in a row whose energy fell
    double energy;
    double lastEnergy;
    size_t stepNext;  // the next movable node of the step under way
    float stepLargest;
    uint64_t terms;
    float drawingScale;  // what finish() scales the drawing by
    float boxScale;  // the boxes' sizes kept apart among fixed nodes (roomScale)
};
