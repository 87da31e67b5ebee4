#include "gui/groupboxlayout.h"

#include "gui/panelayout.h"
#include "gui/windowfit.h"

Point groupTitleSize(int paddedTitleWidth, int ascent, int visibleButtons) {
    return Point(paddedTitleWidth + 8 + 14 * visibleButtons, ascent < 12 ? 12 : ascent);
}

Point groupTitleWithWidget(const Point& title, const Point& widget) {
    return Point(title.x + widget.x + 3, title.y > widget.y ? title.y : widget.y);
}

Rect groupTitleWidgetRect(const Point& title, const Point& widget) {
    return Rect(Point(8, (title.y - widget.y) / 2), widget);
}

Rect groupContentRect(const Point& clientSize, int titleHeight, int topMargin, int bottomMargin) {
    int height = clientSize.y - titleHeight - topMargin - bottomMargin;
    return Rect(Point(0, titleHeight + topMargin), Point(clientSize.x, height < 0 ? 0 : height));
}

int groupContentOffer(int offeredHeight, int titleHeight, int topMargin, int bottomMargin) {
    if (!isSizeLimit(offeredHeight))
        return offeredHeight;
    int height = offeredHeight - titleHeight - topMargin - bottomMargin;
    return height < 0 ? 0 : height;
}

Point groupPreferredSize(const Point& title, int verticalMargins, const Point& offered, bool contentVisible,
                         const Point& content) {
    if (contentVisible && content.y != 0) {
        Point size(content.x > title.x ? content.x : title.x, title.y + verticalMargins + content.y);
        if (size.y < title.y)
            size.y = title.y;
        size = clampWindowSize(size);
        if (size.x < offered.x)
            size.x = offered.x;
        return size;
    }
    int reduced = groupContentOffer(offered.y, title.y, verticalMargins, 0);
    return Point(title.x + 8 > offered.x ? title.x + 8 : offered.x, title.y > reduced ? title.y : reduced);
}

Rect groupTitleButtonRect(int frameRight, int frameTop, int visibleBefore) {
    return Rect(Point(frameRight - 21 - 14 * visibleBefore, frameTop - 6), Point(12, 12));
}
