#include "gui/scrollbarshape.h"

namespace {

// The look of the platform's light theme: a pale track, grey raised arrows
// and thumb with a darker edge, a dark glyph (grey while disabled).
struct Shade {
    double r, g, b;
};
const Shade trackShade = {0.941, 0.941, 0.941};
const Shade buttonShade = {0.855, 0.855, 0.855};
const Shade buttonHeldShade = {0.690, 0.690, 0.690};
const Shade edgeShade = {0.667, 0.667, 0.667};
const Shade glyphShade = {0.247, 0.247, 0.247};
const Shade glyphGreyShade = {0.667, 0.667, 0.667};
const Shade gripShade = {0.588, 0.588, 0.588};

void setShade(cairo_t* cairo, const Shade& shade) {
    cairo_set_source_rgb(cairo, shade.r, shade.g, shade.b);
}

void fill(cairo_t* cairo, const Rect& rect, const Shade& shade) {
    setShade(cairo, shade);
    cairo_rectangle(cairo, rect.left, rect.top, rect.width(), rect.height());
    cairo_fill(cairo);
}

// A raised button: a rounded fill inset by a pixel, edged a shade darker.
void drawButton(cairo_t* cairo, const Rect& rect, bool held) {
    if (rect.width() < 3 || rect.height() < 3)
        return;
    double x = rect.left + 1.5;
    double y = rect.top + 1.5;
    double w = rect.width() - 3.0;
    double h = rect.height() - 3.0;
    double radius = 2.0;
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, x + w - radius, y + radius, radius, -1.5708, 0);
    cairo_arc(cairo, x + w - radius, y + h - radius, radius, 0, 1.5708);
    cairo_arc(cairo, x + radius, y + h - radius, radius, 1.5708, 3.14159);
    cairo_arc(cairo, x + radius, y + radius, radius, 3.14159, 4.71239);
    cairo_close_path(cairo);
    setShade(cairo, held ? buttonHeldShade : buttonShade);
    cairo_fill_preserve(cairo);
    setShade(cairo, edgeShade);
    cairo_set_line_width(cairo, 1.0);
    cairo_stroke(cairo);
}

// A filled triangle in the middle of the arrow, pointing back (up or left)
// or forward (down or right).
void drawGlyph(cairo_t* cairo, const Rect& rect, ScrollBar axis, bool forward, bool greyed) {
    double cx = rect.left + rect.width() / 2.0;
    double cy = rect.top + rect.height() / 2.0;
    int thickness = axis == ScrollBar::vertical ? rect.width() : rect.height();
    double half = thickness >= 14 ? 3.5 : thickness / 4.0;
    double depth = half;
    double tip = forward ? depth / 2 : -depth / 2;
    if (axis == ScrollBar::vertical) {
        cairo_move_to(cairo, cx - half, cy - tip);
        cairo_line_to(cairo, cx + half, cy - tip);
        cairo_line_to(cairo, cx, cy + tip);
    } else {
        cairo_move_to(cairo, cx - tip, cy - half);
        cairo_line_to(cairo, cx - tip, cy + half);
        cairo_line_to(cairo, cx + tip, cy);
    }
    cairo_close_path(cairo);
    setShade(cairo, greyed ? glyphGreyShade : glyphShade);
    cairo_fill(cairo);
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
        fill(cairo, part(pressed), edgeShade);
    drawButton(cairo, part(ScrollPart::arrowBack), pressed == ScrollPart::arrowBack && !greyed);
    drawButton(cairo, part(ScrollPart::arrowForward), pressed == ScrollPart::arrowForward && !greyed);
    drawGlyph(cairo, part(ScrollPart::arrowBack), axis, false, greyed);
    drawGlyph(cairo, part(ScrollPart::arrowForward), axis, true, greyed);
    if (!greyed && hasThumb()) {
        Rect thumb = part(ScrollPart::thumb);
        drawButton(cairo, thumb, pressed == ScrollPart::thumb);
        // Three grip lines across its middle, where it has room for them.
        if (thumbLength >= 14) {
            setShade(cairo, gripShade);
            cairo_set_line_width(cairo, 1.0);
            double mid = axis == ScrollBar::vertical ? thumb.top + thumbLength / 2 : thumb.left + thumbLength / 2;
            for (int k = -1; k <= 1; ++k) {
                double at = mid + 2 * k + 0.5;
                if (axis == ScrollBar::vertical) {
                    cairo_move_to(cairo, thumb.left + 5, at);
                    cairo_line_to(cairo, thumb.right - 5, at);
                } else {
                    cairo_move_to(cairo, at, thumb.top + 5);
                    cairo_line_to(cairo, at, thumb.bottom - 5);
                }
            }
            cairo_stroke(cairo);
        }
    }
    cairo_restore(cairo);
}

void drawScrollCorner(cairo_t* cairo, const Rect& corner) {
    fill(cairo, corner, trackShade);
}
