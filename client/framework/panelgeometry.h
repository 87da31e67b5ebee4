#pragma once
// The arithmetic of the panel's cells and of the split pane: where a split
// puts its children and its splitter, what share a splitter drag gives,
// which title-bar buttons a leaf offers and where its title and buttons
// lie. Pure, so that it is tested as tables of cases natively.
//
// Shares come from the server and from saved settings: they are clamped
// before use and multiplied in 64 bits, and no rectangle made here has a
// negative width or height.

#include "base/geometry.h"

#include <stdint.h>

// A split cell's share of its first child, in units of 1/100000.
const uint32_t panelShareUnit = 100000;
const uint32_t panelDefaultShare = 50000;
// The splitter between the two children of a split cell.
const int panelSplitterWidth = 3;

// The title-bar buttons of a leaf, by bit of the button mask.
enum PanelButton : int {
    panelInsertLeft = 0,
    panelInsertRight = 1,
    panelInsertAbove = 2,
    panelInsertBelow = 3,
    panelSplitHorizontally = 4,
    panelSplitVertically = 5,
    panelButtonSpacer = 6,
    panelClose = 7,
    panelButtonCount = 8,
};
// What a content that says nothing leaves out (the two split buttons), and
// what an empty leaf leaves out (the four insert buttons).
const uint32_t panelDefaultOptions = (1u << panelSplitHorizontally) | (1u << panelSplitVertically);
const uint32_t panelEmptyOptions = 15;
// The buttons that have a picture: all but the spacer.
const uint32_t panelPictureButtons = 0xFFu & ~(1u << panelButtonSpacer);

struct SplitCellGeometry {
    Rect first;
    Rect splitter;
    Rect second;
};

// A split of type 0 (side by side) or 1 (one above the other) in the
// rectangle. A share that leaves the second child under one pixel gives the
// first child the whole rectangle and the second an empty one at the far
// edge.
SplitCellGeometry splitCellRects(const Rect& cell, uint32_t splitType, uint32_t share);
// The share of a splitter dragged to `offset` pixels from the start of a
// split `length` pixels long: at least 5 pixels stay on each side.
uint32_t splitterDragShare(int offset, int length);
// A length limit for one child of a split: a limit between 1 and 16383 is
// reduced by the other child's length and the splitter (not below 0); other
// limits (0, "any") pass unchanged.
int splitChildLimit(int limit, int otherLength);

// The buttons a leaf of that size offers: the size rules, then without
// every button in a read-only panel, without the content's options (an empty
// leaf: panelEmptyOptions) and, at the root, without the spacer and Close.
uint32_t leafButtonMask(int width, int height, bool readOnly, uint32_t contentOptions, bool isRoot);

struct TitleBarGeometry {
    // The title (empty when the panel shows no title bars, zero width when
    // the buttons left it no room).
    Rect title;
    // The buttons still shown after those that did not fit were dropped.
    uint32_t mask;
    // From the left edge of the first button to the cell's right edge.
    Rect buttonArea;
    // The 13 x 13 square of each shown button with a picture (empty
    // otherwise).
    Rect buttons[panelButtonCount];
};

// Where the title and buttons of a leaf lie: `textSize` is the title text
// measured in the title font. Buttons are dropped while they overlap the
// title: Insert On Left, On Right, Above, Below with the spacer, Split
// Horizontaly, Split Vertically with the spacer; then the title collapses.
TitleBarGeometry layoutTitleBar(const Rect& cell, const Point& textSize, bool readOnly, uint32_t mask,
                                uint32_t pictureButtons = panelPictureButtons);
// The button of the title bar at the point, or -1.
int titleBarButtonAt(const TitleBarGeometry& bar, const Point& point);

// The split pane: two children and a 3-pixel bar; shares are fractions.
const double splitPaneMinimumShare = 0.05;
const double splitPaneMaximumShare = 0.95;
struct SplitPaneGeometry {
    Rect first;
    Rect bar;
    Rect second;
};
SplitPaneGeometry splitPaneRects(const Point& clientSize, bool sideBySide, double share);
// The share of the bar dragged to `coordinate` in an extent; the current
// share when the extent is empty.
double splitPaneDragShare(int coordinate, int extent, double current);
// A saved "split" value (share x 100000) as a share within the limits.
double splitPaneSavedShare(int64_t saved);
// At least 103 x 50 side by side, 50 x 103 stacked.
Point splitPanePreferredSize(bool sideBySide, int width, int height);
// The size a window opens a split pane at: its children's own (their
// answers to (-1, -1)) beside or above each other with the bar between,
// long enough that each holds its own at the share (a narrow picture beside
// a wide row of controls at 50 % gives the controls half of the whole), at
// least the least size above.
Point splitPaneOpeningSize(bool sideBySide, double share, const Point& first, const Point& second);
