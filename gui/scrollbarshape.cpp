#include "gui/scrollbarshape.h"

namespace {

// The look of the platform's light theme: a pale track, white arrows and
// thumb edged in grey, a dark chevron (grey while disabled).
struct Shade {
    double r, g, b;
};
const Shade trackShade = {0.961, 0.961, 0.961};
const Shade buttonShade = {1.0, 1.0, 1.0};
const Shade buttonHeldShade = {0.855, 0.855, 0.855};
const Shade trackHeldShade = {0.855, 0.855, 0.855};
const Shade edgeShade = {0.682, 0.682, 0.682};
const Shade glyphShade = {0.353, 0.353, 0.353};
const Shade glyphGreyShade = {0.682, 0.682, 0.682};

void setShade(cairo_t* cairo, const Shade& shade) {
    cairo_set_source_rgb(cairo, shade.r, shade.g, shade.b);
}

void fill(cairo_t* cairo, const Rect& rect, const Shade& shade) {
    setShade(cairo, shade);
    cairo_rectangle(cairo, rect.left, rect.top, rect.width(), rect.height());
    cairo_fill(cairo);
}

// A button: filled, edged a pixel inside its rectangle's bounds.
void drawButton(cairo_t* cairo, const Rect& rect, bool held) {
    if (rect.width() < 3 || rect.height() < 3)
        return;
    cairo_rectangle(cairo, rect.left + 0.5, rect.top + 0.5, rect.width() - 1.0, rect.height() - 1.0);
    setShade(cairo, held ? buttonHeldShade : buttonShade);
    cairo_fill_preserve(cairo);
    setShade(cairo, edgeShade);
    cairo_set_line_width(cairo, 1.0);
    cairo_stroke(cairo);
}

// A chevron in the middle of the arrow, pointing back (up or left) or
// forward (down or right).
void drawGlyph(cairo_t* cairo, const Rect& rect, ScrollBar axis, bool forward, bool greyed) {
    double cx = rect.left + rect.width() / 2.0;
    double cy = rect.top + rect.height() / 2.0;
    int thickness = axis == ScrollBar::vertical ? rect.width() : rect.height();
    double half = thickness >= 14 ? 3.5 : thickness / 4.0;
    double tip = (forward ? half : -half) / 2;
    if (axis == ScrollBar::vertical) {
        cairo_move_to(cairo, cx - half, cy - tip);
        cairo_line_to(cairo, cx, cy + tip);
        cairo_line_to(cairo, cx + half, cy - tip);
    } else {
        cairo_move_to(cairo, cx - tip, cy - half);
        cairo_line_to(cairo, cx + tip, cy);
        cairo_line_to(cairo, cx - tip, cy + half);
    }
    setShade(cairo, greyed ? glyphGreyShade : glyphShade);
    cairo_set_line_width(cairo, 1.3);
    cairo_stroke(cairo);
}

}  // namespace

ScrollBarShape::ScrollBarShape(ScrollBar axis, const Rect& area, const ScrollFigures& figures)
    : axis(axis), area(area), figures(figures) {
    bool vertical = axis == ScrollBar::vertical;
    length = vertical ? area.height() : area.width();
    int thickness = vertical ? area.width() : area.height();
    arrowLength = length < 2 * thickness ? length / 2 : thickness;
    if (!enabled())
        return;
    int track = length - 2 * arrowLength;
    int span = figures.maximum - figures.minimum + 1;
    int thumb = figures.pageSize > 0 ? int(int64_t(track) * figures.pageSize / span) : thickness;
    if (thumb < thickness / 2)
        thumb = thickness / 2;
    if (thumb <= 0 || thumb > track)
        return;
    thumbLength = thumb;
    int last = lastPosition();
    int at = figures.position < figures.minimum ? figures.minimum : figures.position > last ? last : figures.position;
    thumbAt = arrowLength + int(int64_t(track - thumb) * (at - figures.minimum) / (last - figures.minimum));
}

int ScrollBarShape::lastPosition() const {
    return figures.maximum - (figures.pageSize > 1 ? figures.pageSize - 1 : 0);
}

Rect ScrollBarShape::stretch(int from, int to) const {
    if (to <= from)
        return Rect();
    if (axis == ScrollBar::vertical)
        return Rect(area.left, area.top + from, area.right, area.top + to);
    return Rect(area.left + from, area.top, area.left + to, area.bottom);
}

Rect ScrollBarShape::part(ScrollPart which) const {
    switch (which) {
    case ScrollPart::arrowBack: return stretch(0, arrowLength);
    case ScrollPart::arrowForward: return stretch(length - arrowLength, length);
    case ScrollPart::trackBack: return hasThumb() ? stretch(arrowLength, thumbAt) : Rect();
    case ScrollPart::thumb: return hasThumb() ? stretch(thumbAt, thumbAt + thumbLength) : Rect();
    case ScrollPart::trackForward:
        return hasThumb() ? stretch(thumbAt + thumbLength, length - arrowLength) : Rect();
    case ScrollPart::none: break;
    }
    return Rect();
}

int ScrollBarShape::along(const Point& point) const {
    return axis == ScrollBar::vertical ? point.y - area.top : point.x - area.left;
}

ScrollPart ScrollBarShape::partAt(const Point& point) const {
    if (!area.contains(point))
        return ScrollPart::none;
    for (ScrollPart each : {ScrollPart::arrowBack, ScrollPart::arrowForward, ScrollPart::thumb, ScrollPart::trackBack,
                            ScrollPart::trackForward}) {
        if (part(each).contains(point))
            return each;
    }
    return ScrollPart::none;
}

int ScrollBarShape::positionForThumbAt(int start) const {
    if (!hasThumb())
        return figures.position;
    int track = length - 2 * arrowLength - thumbLength;
    int last = lastPosition();
    int offset = start - arrowLength;
    if (offset <= 0 || track <= 0)
        return figures.minimum;
    if (offset >= track)
        return last;
    int64_t steps = int64_t(last - figures.minimum);
    return figures.minimum + int((offset * steps + track / 2) / track);
}

void ScrollBarShape::draw(cairo_t* cairo, ScrollPart pressed) const {
    cairo_save(cairo);
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_DEFAULT);
    fill(cairo, area, trackShade);
    bool greyed = !enabled();
    if (!greyed && (pressed == ScrollPart::trackBack || pressed == ScrollPart::trackForward))
        fill(cairo, part(pressed), trackHeldShade);
    drawButton(cairo, part(ScrollPart::arrowBack), pressed == ScrollPart::arrowBack && !greyed);
    drawButton(cairo, part(ScrollPart::arrowForward), pressed == ScrollPart::arrowForward && !greyed);
    drawGlyph(cairo, part(ScrollPart::arrowBack), axis, false, greyed);
    drawGlyph(cairo, part(ScrollPart::arrowForward), axis, true, greyed);
    if (!greyed && hasThumb())
        drawButton(cairo, part(ScrollPart::thumb), pressed == ScrollPart::thumb);
    cairo_restore(cairo);
}

void drawScrollCorner(cairo_t* cairo, const Rect& corner) {
    fill(cairo, corner, trackShade);
}
