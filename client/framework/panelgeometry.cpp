#include "client/framework/panelgeometry.h"

#include "common/networktypes.h"
#include "gui/windowfit.h"

#include <math.h>

#include <algorithm>

namespace {

int clampLength(int64_t value, int length) {
    if (value < 0) return 0;
    if (value > length) return length;
    return int(value);
}

// The rectangle from `from` to `to` along the axis, the full extent across.
Rect alongAxis(const Rect& cell, bool vertical, int from, int to) {
    if (vertical) return Rect(cell.left, cell.top + from, cell.right, cell.top + to);
    return Rect(cell.left + from, cell.top, cell.left + to, cell.bottom);
}

}  // namespace

SplitCellGeometry splitCellRects(const Rect& given, uint32_t splitType, uint32_t share) {
    // A reversed rectangle is an empty one at its origin, across the axis
    // too.
    Rect cell = given;
    if (cell.right < cell.left) cell.right = cell.left;
    if (cell.bottom < cell.top) cell.bottom = cell.top;
    bool vertical = splitType == PanelSplitType::vertical;
    int length = vertical ? cell.height() : cell.width();
    if (length < 0) length = 0;
    if (share > panelShareUnit) share = panelShareUnit;
    int64_t border = int64_t(length) * share / panelShareUnit;
    SplitCellGeometry result;
    if (border >= int64_t(length) - 1) {
        result.first = alongAxis(cell, vertical, 0, length);
        result.splitter = alongAxis(cell, vertical, length, length);
        result.second = result.splitter;
        return result;
    }
    int firstEnd = clampLength(border - 1, length);
    int secondStart = clampLength(border + 2, length);
    result.first = alongAxis(cell, vertical, 0, firstEnd);
    result.splitter = alongAxis(cell, vertical, firstEnd, secondStart);
    result.second = alongAxis(cell, vertical, secondStart, length);
    return result;
}

uint32_t splitterDragShare(int offset, int length) {
    if (length <= 0) return panelDefaultShare;
    int64_t at = offset < 5 ? 5 : offset;
    if (at > int64_t(length) - 5) at = int64_t(length) - 5;
    if (at < 0) at = 0;
    int64_t share = at * panelShareUnit / length;
    return share > panelShareUnit ? panelShareUnit : uint32_t(share);
}

int splitChildLimit(int limit, int otherLength) {
    if (limit < 1 || limit > 16383) return limit;
    int64_t rest = int64_t(limit) - (otherLength > 0 ? otherLength : 0) - panelSplitterWidth;
    return rest < 0 ? 0 : int(rest);
}

uint32_t leafButtonMask(int width, int height, bool readOnly, uint32_t contentOptions, bool isRoot) {
    if (readOnly) return 0;
    uint32_t mask = (1u << panelButtonSpacer) | (1u << panelClose);
    if (width > 32) mask |= (1u << panelInsertLeft) | (1u << panelInsertRight) | (1u << panelSplitHorizontally);
    if (height > 32) mask |= (1u << panelInsertAbove) | (1u << panelInsertBelow) | (1u << panelSplitVertically);
    mask &= ~contentOptions;
    if (isRoot) mask &= ~((1u << panelButtonSpacer) | (1u << panelClose));
    return mask & 0xFFu;
}

namespace {

// Lays the buttons of the mask right-aligned in the cell; answers the left
// edge of the button area.
int placeButtons(const Rect& cell, uint32_t mask, uint32_t pictureButtons, Rect* buttons) {
    int64_t width = 0;
    for (int bit = panelClose; bit >= 0; --bit) {
        if (mask & (1u << bit)) width += (pictureButtons & (1u << bit)) ? 14 : 4;
    }
    int areaLeft = int(int64_t(cell.right) - width - 2);
    int x = areaLeft + 2;
    for (int bit = 0; bit < panelButtonCount; ++bit) {
        buttons[bit] = Rect();
        if (!(mask & (1u << bit))) continue;
        if (pictureButtons & (1u << bit)) {
            buttons[bit] = Rect(x, cell.top + 2, x + 13, cell.top + 15);
            x += 14;
        } else {
            x += 4;
        }
    }
    return areaLeft;
}

}  // namespace

TitleBarGeometry layoutTitleBar(const Rect& cell, const Point& textSize, bool readOnly, uint32_t mask,
                                uint32_t pictureButtons) {
    TitleBarGeometry bar;
    int textWidth = textSize.x > 0 ? textSize.x : 0;
    int textHeight = textSize.y > 0 ? textSize.y : 0;
    int left = cell.left + 4;
    bar.title = Rect(left, cell.top, left + textWidth + (readOnly ? 10 : 26), cell.top + textHeight + 4);
    // Dropped in this order while they overlap the title.
    static const uint32_t dropOrder[] = {
        1u << panelInsertLeft,
        1u << panelInsertRight,
        1u << panelInsertAbove,
        (1u << panelInsertBelow) | (1u << panelButtonSpacer),
        1u << panelSplitHorizontally,
        (1u << panelSplitVertically) | (1u << panelButtonSpacer),
    };
    bar.mask = mask & 0xFFu;
    int areaLeft = placeButtons(cell, bar.mask, pictureButtons, bar.buttons);
    for (uint32_t drop : dropOrder) {
        if (areaLeft >= bar.title.right) break;
        bar.mask &= ~drop;
        areaLeft = placeButtons(cell, bar.mask, pictureButtons, bar.buttons);
    }
    if (areaLeft < bar.title.right) bar.title.right = bar.title.left;
    bar.buttonArea = Rect(areaLeft, cell.top, cell.right, bar.title.bottom);
    return bar;
}

int titleBarButtonAt(const TitleBarGeometry& bar, const Point& point) {
    for (int bit = 0; bit < panelButtonCount; ++bit) {
        if ((bar.mask & (1u << bit)) && bar.buttons[bit].contains(point)) return bit;
    }
    return -1;
}

SplitPaneGeometry splitPaneRects(const Point& clientSize, bool sideBySide, double share) {
    Rect client(Point(clientSize.x > 0 ? clientSize.x : 0, clientSize.y > 0 ? clientSize.y : 0));
    int length = sideBySide ? client.width() : client.height();
    if (!(share >= splitPaneMinimumShare)) share = splitPaneMinimumShare;
    if (share > splitPaneMaximumShare) share = splitPaneMaximumShare;
    int at = int(share * length);
    int barStart = clampLength(int64_t(at) - 2, length);
    int secondStart = clampLength(int64_t(at) + 1, length);
    SplitPaneGeometry result;
    bool vertical = !sideBySide;
    result.first = alongAxis(client, vertical, 0, barStart);
    result.bar = alongAxis(client, vertical, barStart, secondStart);
    result.second = alongAxis(client, vertical, secondStart, length);
    return result;
}

double splitPaneDragShare(int coordinate, int extent, double current) {
    if (extent <= 0) return current;
    double share = double(coordinate) / double(extent);
    if (share < splitPaneMinimumShare) share = splitPaneMinimumShare;
    if (share > splitPaneMaximumShare) share = splitPaneMaximumShare;
    return share;
}

double splitPaneSavedShare(int64_t saved) {
    double share = double(saved) / double(panelShareUnit);
    if (share < splitPaneMinimumShare) share = splitPaneMinimumShare;
    if (share > splitPaneMaximumShare) share = splitPaneMaximumShare;
    return share;
}

Point splitPanePreferredSize(bool sideBySide, int width, int height) {
    Point minimum = sideBySide ? Point(103, 50) : Point(50, 103);
    return Point(width > minimum.x ? width : minimum.x, height > minimum.y ? height : minimum.y);
}

Point splitPaneOpeningSize(bool sideBySide, double share, const Point& first, const Point& second) {
    if (!(share >= splitPaneMinimumShare)) share = splitPaneMinimumShare;
    if (share > splitPaneMaximumShare) share = splitPaneMaximumShare;
    int firstLength = std::max(sideBySide ? first.x : first.y, 0);
    int secondLength = std::max(sideBySide ? second.x : second.y, 0);
    // The first part ends 2 pixels before the share's point, the second
    // starts 1 after it: from a length that cannot be longer than the least
    // that holds both at the share up past the rounding.
    double length = std::max({double(firstLength + 2) / share, double(secondLength) / (1 - share),
                              double(firstLength + panelSplitterWidth + secondLength)});
    int whole = int(std::min(std::ceil(length), double(naturalSizeLimit)));
    for (; whole < naturalSizeLimit; ++whole) {
        SplitPaneGeometry parts = splitPaneRects(sideBySide ? Point(whole, 1) : Point(1, whole), sideBySide, share);
        if ((sideBySide ? parts.first.width() : parts.first.height()) >= firstLength &&
            (sideBySide ? parts.second.width() : parts.second.height()) >= secondLength)
            break;
    }
    int across = sideBySide ? std::max(first.y, second.y) : std::max(first.x, second.x);
    Point both = sideBySide ? Point(whole, across) : Point(across, whole);
    return both.max(splitPanePreferredSize(sideBySide, 0, 0));
}
