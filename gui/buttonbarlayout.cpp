#include "gui/buttonbarlayout.h"

namespace {

int larger(int a, int b) {
    return a > b ? a : b;
}

int smaller(int a, int b) {
    return a < b ? a : b;
}

int extent(const BarItemShape& item, bool vertical) {
    if (!item.visible)
        return 0;
    return vertical ? barItemHeight(item) : barItemWidth(item);
}

// The near edge of the item along the axis.
int start(const Rect& rect, bool vertical) {
    return vertical ? rect.top : rect.left;
}

int end(const Rect& rect, bool vertical) {
    return vertical ? rect.bottom : rect.right;
}

}  // namespace

int barItemWidth(const BarItemShape& item) {
    if (!item.hasText && !item.hasIcon)
        return 4;
    int base = (item.hasIcon ? 24 : 8) + (item.dropDown ? 8 : 0);
    if (!item.hasText || item.textWidth == 0)
        return base;
    return larger(item.textWidth + base + 12 + (item.dropDown ? 2 : 0), 60);
}

int barItemHeight(const BarItemShape& item) {
    if (item.height != 0)
        return item.height;
    if (item.hasText || item.hasIcon)
        return 24;
    return 4;
}

void layoutBarItems(const Rect& client, const Rect& margins, bool vertical, const vector<BarItemShape>& items,
                    size_t leadingCount, vector<Rect>& places) {
    Rect area = client;
    area.deflate(margins);
    places.clear();
    for (size_t i = 0; i < items.size(); ++i)
        places.push_back(Rect());
    int near = start(area, vertical);
    for (size_t i = 0; i < leadingCount && i < items.size(); ++i) {
        if (!items[i].visible)
            continue;
        int length = extent(items[i], vertical);
        places[i] = vertical ? Rect(area.left, near, area.right, near + length)
                             : Rect(near, area.top, near + length, area.bottom);
        near += length + barItemGap;
    }
    int far = end(area, vertical);
    for (size_t i = items.size(); i > leadingCount; --i) {
        const BarItemShape& item = items[i - 1];
        if (!item.visible)
            continue;
        int length = extent(item, vertical);
        places[i - 1] = vertical ? Rect(area.left, far - length, area.right, far)
                                 : Rect(far - length, area.top, far, area.bottom);
        far -= length + barItemGap;
    }
}

int hitTestBarItems(const Rect& client, const Rect& margins, bool vertical, const vector<BarItemShape>& items,
                    size_t leadingCount, const Point& point) {
    Rect area = client;
    area.deflate(margins);
    if (!area.contains(point))
        return -1;
    vector<Rect> places;
    layoutBarItems(client, margins, vertical, items, leadingCount, places);
    int along = vertical ? point.y : point.x;
    for (size_t i = 0; i < leadingCount && i < items.size(); ++i) {
        if (!items[i].visible)
            continue;
        if (end(places[i], vertical) > along)
            return start(places[i], vertical) <= along ? int(i) : -1;
    }
    for (size_t i = items.size(); i > leadingCount; --i) {
        if (!items[i - 1].visible)
            continue;
        if (start(places[i - 1], vertical) <= along)
            return end(places[i - 1], vertical) > along ? int(i - 1) : -1;
    }
    return -1;
}

Point barPopupPoint(const Rect& item, const Point& point) {
    int x = item.left + 100 < point.x ? point.x - 20 : item.left;
    return Point(x, item.bottom);
}

Point barPreferredSize(int offeredWidth, int offeredHeight, const Rect& margins, bool vertical,
                       const vector<BarItemShape>& items) {
    int sumWidth = 0;
    int sumHeight = 0;
    int widest = 0;
    int tallest = 0;
    int placed = 0;
    for (const BarItemShape& item : items) {
        if (!item.visible)
            continue;
        sumWidth += barItemWidth(item);
        sumHeight += barItemHeight(item);
        widest = larger(widest, barItemWidth(item));
        tallest = larger(tallest, barItemHeight(item));
        ++placed;
    }
    int gaps = placed > 1 ? (placed - 1) * barItemGap : 0;
    int across = margins.left + margins.right;
    int down = margins.top + margins.bottom;
    if (!vertical) {
        int width = offeredWidth < 0 ? barAnySize : larger(offeredWidth, sumWidth + gaps + across);
        int room = offeredHeight < 0 ? barAnySize : larger(offeredHeight, 24 + down);
        return Point(width, smaller(tallest + down, room));
    }
    int width = offeredWidth < 0 ? barAnySize : larger(offeredWidth, widest + across);
    int height = offeredHeight < 0 ? barAnySize : larger(offeredHeight, sumHeight + gaps + down);
    return Point(width, height);
}
