#pragma once
// The last part of the automatic layout: the boxes around the nodes' places
// pushed apart until none overlaps another, a node that still overlaps moved
// to the nearest free place, and the separate parts of a map put side by side
// in rows. Fixed boxes never move: the others make way around them.

#include "core/vector.h"

#include <stdint.h>

struct SpacingBox {
    float x;  // the centre
    float y;
    float halfWidth;
    float halfHeight;
    bool fixed;
};

// Whether two boxes are closer than `gap` (overlapping ones too).
bool boxesOverlap(const SpacingBox& a, const SpacingBox& b, float gap);

struct SpacingLink {
    uint32_t from;  // box indexes
    uint32_t to;
};

// One round of parting the boxes that overlap while keeping the drawing's
// shape (a proximity stress model): the pairs of boxes near each other, and
// the links, get a distance (a pair that overlaps one that parts it, at most
// half as far again; the others the one they have) and `sweeps` of stress
// majorization move the movable boxes towards them. Answers the overlapping
// pairs (with a movable box) it found before moving anything.
size_t expandOverlaps(vector<SpacingBox>& boxes, const vector<SpacingLink>& links, float gap, uint32_t sweeps);

// Where boxes may lie (the map's coordinates, when nodes stay where they are).
struct SpacingArea {
    float left;
    float top;
    float right;
    float bottom;
};

// Each movable box that is closer than `gap` to another, or not wholly
// within `area` when one is given, in order, goes to the nearest place on
// rings around it where it is neither. Answers how many moved.
size_t settleBoxes(vector<SpacingBox>& boxes, float gap, const SpacingArea* area = nullptr);

// The pairs closer than `gap`.
size_t countOverlaps(const vector<SpacingBox>& boxes, float gap);

// The scale of the boxes' sizes at which the fixed ones stand as far apart as
// the map keeps its nodes: per fixed box that overlaps fixed ones, the
// largest scale at which it overlaps none of them (a little less, so that
// neighbours at that scale are clear), else 1; the median of those. A map
// whose nodes stand closer than their boxes (labels wider than the grid's
// step) leaves a moved node the same room as its own nodes have.
float roomScale(const vector<SpacingBox>& boxes);

// The groups (group[i] of box i; every box movable) moved whole into rows
// from (0, 0), the largest first, `gap` between their extents, the rows about
// as wide as the whole is tall or the largest group is wide.
void packGroups(vector<SpacingBox>& boxes, const vector<uint32_t>& group, float gap);
