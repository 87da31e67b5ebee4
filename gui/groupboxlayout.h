#pragma once
// The arithmetic of the group box and the titled pane (gui/groupbox.h): the
// title's size, the content's place, the size negotiation and the title
// buttons at the right end of the title line. Pure, tested as tables
// natively.

#include "base/geometry.h"

// The size of a group box's title: the extent of " " + title + " " plus 8,
// plus 14 per visible title button; at least 12 high (the font's ascent).
Point groupTitleSize(int paddedTitleWidth, int ascent, int visibleButtons);

// The title with a title widget of that size beside it: 3 pixels of gap,
// and the taller of the two.
Point groupTitleWithWidget(const Point& title, const Point& widget);

// Where the title widget sits: x 8, centred in the title's height.
Rect groupTitleWidgetRect(const Point& title, const Point& widget);

// Where the content sits: below the title and the top margin, across the
// whole width, down to the bottom margin (never a negative height).
Rect groupContentRect(const Point& clientSize, int titleHeight, int topMargin, int bottomMargin);

// The height offered to the content: an offered height between 1 and 16383
// less the title and the margins (not below 0); other offers unchanged.
int groupContentOffer(int offeredHeight, int titleHeight, int topMargin, int bottomMargin);

// A container's answer from its title (widget included where it counts),
// the margins above and below the content, the offer and the content's
// answer: with a visible content of some height, the wider of content and
// title by title + margins + content; otherwise the title alone (8 pixels
// wider) within the offer. Each at most 16384, never narrower than offered.
Point groupPreferredSize(const Point& title, int verticalMargins, const Point& offered, bool contentVisible,
                         const Point& content);

// The title button `visibleBefore` visible buttons from the right end of a
// frame whose right edge and top line are given: 12 x 12, 14 pixels apart,
// the first 21 pixels in from the right, reaching 6 pixels above the line.
Rect groupTitleButtonRect(int frameRight, int frameTop, int visibleBefore);
