#include "gui/tabstriplayout.h"

#include "gui/panelayout.h"
#include "gui/windowfit.h"

namespace {

const Point tabPadding(12, 8);
const int stripOrigin = 2;

}  // namespace

TabStripLayout layoutTabStrip(const TabStripInput& input) {
    TabStripLayout layout;
    size_t count = input.nameExtents.size();
    vector<Point> sizes;
    int widest = 0;
    for (size_t i = 0; i < count; ++i) {
        sizes.push_back(input.nameExtents[i] + tabPadding);
        if (sizes[i].x > widest)
            widest = sizes[i].x;
    }
    Point at(stripOrigin, stripOrigin);
    // Where each tab starts and ends along the strip, before the active tab
    // is enlarged.
    vector<int> starts;
    vector<int> ends;
    for (size_t i = 0; i < count; ++i) {
        Point size = sizes[i];
        if (input.vertical)
            size.x = widest;
        bool shown = i < input.shown.size() && input.shown[i];
        if (!shown) {
            layout.rects.push_back(Rect(at.x, at.y, at.x, at.y));
            starts.push_back(input.vertical ? at.y : at.x);
            ends.push_back(starts.back());
            continue;
        }
        layout.rects.push_back(Rect(at, size));
        starts.push_back(input.vertical ? at.y : at.x);
        if (input.vertical)
            at.y += size.y;
        else
            at.x += size.x;
        ends.push_back(input.vertical ? at.y : at.x);
    }
    if (input.active >= 0 && size_t(input.active) < count && !layout.rects[input.active].isEmpty()) {
        Rect& active = layout.rects[input.active];
        active.left -= 2;
        active.top -= 2;
        if (input.vertical)
            active.bottom += 2;
        else
            active.right += 2;
    }
    layout.firstShown = 0;
    layout.lastShown = int(count) - 1;
    if (input.vertical || count == 0 || input.clientWidth >= ends[count - 1])
        return layout;

    Point ellipsis = input.ellipsisExtent + tabPadding;
    int space = input.clientWidth - ellipsis.x;
    int first = input.active - 1 < 0 ? 0 : input.active - 1;
    if (size_t(first) >= count)
        first = int(count) - 1;
    auto fits = [&](int from, int to) { return ends[to] - starts[from] + stripOrigin <= space; };
    int last = first;
    while (size_t(last + 1) < count && fits(first, last + 1))
        ++last;
    // The active tab is always among the shown ones.
    if (input.active > last && size_t(input.active) < count)
        last = input.active;
    if (size_t(last + 1) == count) {
        while (first > 0 && fits(first - 1, last))
            --first;
    }
    int shift = starts[first] - stripOrigin;
    for (Rect& rect : layout.rects)
        rect.offset(-shift, 0);
    int ellipsisLeft = ends[last] - shift;
    layout.rects.push_back(Rect(Point(ellipsisLeft, stripOrigin), ellipsis));
    layout.overflow = true;
    layout.firstShown = first;
    layout.lastShown = last;
    return layout;
}

int tabAtPoint(const TabStripLayout& layout, size_t tabCount, int active, const Point& point) {
    if (tabCount == 0 || layout.rects.size() < tabCount)
        return -1;
    bool activeShown = active >= layout.firstShown && active <= layout.lastShown;
    if (activeShown && layout.rects[active].contains(point))
        return active;
    for (int i = layout.firstShown; i <= layout.lastShown; ++i) {
        if (i != active && layout.rects[i].contains(point))
            return i;
    }
    if (layout.overflow && layout.rects.back().contains(point))
        return int(tabCount);
    return -1;
}

int nextSelectableTab(const vector<bool>& selectable, int active, bool forward) {
    int count = int(selectable.size());
    if (count == 0)
        return -1;
    int from = active;
    if (active < 0 || active >= count)
        from = forward ? -1 : count;
    for (int step = 1; step <= count; ++step) {
        int index = forward ? from + step : from - step;
        index = ((index % count) + count) % count;
        if (selectable[index])
            return index;
    }
    return -1;
}

Point tabStripExtent(const TabStripLayout& layout, bool vertical) {
    Point extent;
    for (const Rect& rect : layout.rects) {
        if (rect.isEmpty())
            continue;
        if (rect.right > extent.x)
            extent.x = rect.right;
        if (rect.bottom > extent.y)
            extent.y = rect.bottom;
    }
    if (vertical && extent.y > 0)
        extent.y += 2;
    return extent;
}

Point tabPagesOffer(const Point& offered, const Point& strip) {
    Point pages = offered;
    if (isSizeLimit(offered.y)) {
        pages.y = offered.y - strip.y - 4;
        if (pages.y < 0)
            pages.y = 0;
    }
    if (isSizeLimit(offered.x))
        pages.x = offered.x - 4;
    return pages;
}

Point tabbedPanePreferredSize(const TabStripLayout& unfolded, const Point& ellipsisExtent, bool vertical,
                              const Point& offered, const Point& pagesSize) {
    Point strip = tabStripExtent(unfolded, vertical);
    size_t count = unfolded.rects.size() - (unfolded.overflow ? 1 : 0);
    if (!vertical && count >= 4 && (offered.x == -1 || offered.x < strip.x) &&
        (offered.x <= 0 || offered.x < unfolded.rects[count - 2].right)) {
        int widest = 0;
        for (size_t i = 0; i + 2 < count; ++i) {
            int span = unfolded.rects[i + 2].right - unfolded.rects[i].left;
            if (span > widest)
                widest = span;
        }
        strip.x = widest + 4 + ellipsisExtent.x + tabPadding.x;
    }
    Point pages = pagesSize + Point(4, 4);
    Point size = vertical ? Point(strip.x + pages.x, pages.y > strip.y ? pages.y : strip.y)
                          : Point(pages.x > strip.x ? pages.x : strip.x, strip.y + pages.y);
    return clampWindowSize(size);
}
