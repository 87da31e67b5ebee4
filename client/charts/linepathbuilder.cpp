#include "client/charts/linepathbuilder.h"

#include "client/charts/chartpaint.h"
#include "client/charts/linestyle.h"

#include <cairo.h>
#include <float.h>
#include <math.h>
#include <string.h>

namespace {

// Far beyond any picture, and within what cairo's fixed-point coordinates
// hold: a value far outside the axis draws a steep line, never garbage.
const double farOff = 1e6;

double within(double value) {
    if (!(value > -farOff))
        return -farOff;
    return value < farOff ? value : farOff;
}

}  // namespace

LinePathBuilder::LinePathBuilder(cairo_t* cr, cairo_t* mask, double x0, double y0, double xScale, double yScale,
                                 double tmin, double vmin, LineStyle* style, bool reduced)
    : cr(cr),
      mask(mask),
      x0(x0),
      y0(y0),
      xScale(xScale),
      yScale(yScale),
      tmin(tmin),
      vmin(vmin),
      style(style),
      reduced(reduced),
      columnTimes(nullptr),
      firstColumn(0),
      inColumn(false),
      columnX(0),
      columnStart(DBL_MAX),
      columnEnd(-DBL_MAX),
      first(0),
      top(0),
      bottom(0),
      last(0),
      leaving(0),
      arriving(0),
      drawn(0) {
    dx = 0;
    dy = 0;
    cairo_user_to_device(mask, &dx, &dy);
    maskWidth = cairo_image_surface_get_width(cairo_get_target(mask));
    maskHeight = cairo_image_surface_get_height(cairo_get_target(mask));
}

LinePathBuilder::~LinePathBuilder() {}

void LinePathBuilder::setColumnTimes(vector<double>* times, int first) {
    columnTimes = times;
    firstColumn = first;
}

void LinePathBuilder::noteColumn(double x, double time) {
    if (!columnTimes)
        return;
    double index = x - firstColumn;
    if (index < 0 || index >= double(columnTimes->size()))
        return;
    double& slot = (*columnTimes)[size_t(index)];
    if (isnan(slot))
        slot = time;
}

void LinePathBuilder::emit(double x, double y) {
    line.push_back(Vertex{x, y});
    ++drawn;
}

void LinePathBuilder::addPoint(double time, double value) {
    double exact = (time - tmin) * xScale + x0;
    // Truncation is the floor of the positions of a window; others clamp.
    double x = exact >= 0 && exact < farOff ? double(int64_t(exact)) : within(floor(exact));
    double y = onFixedGrid(within(y0 - (value - vmin) * yScale));
    if (!reduced) {
        noteColumn(x, time);
        emit(x, y);
        area.push_back(Vertex{x, y});
        return;
    }
    if (inColumn && x == columnX) {
        stayInColumn(y);
        return;
    }
    if (inColumn)
        flushColumn();
    noteColumn(x, time);
    emit(x, y);
    area.push_back(Vertex{x, y});
    inColumn = true;
    columnX = x;
    columnStart = time;
    columnEnd = -DBL_MAX;
    if (exact >= 0 && exact < farOff && xScale > 0) {
        // A billionth of a pixel and far more than the rounding of either
        // way between time and position.
        double next = tmin + (columnX + 1 - x0) / xScale;
        columnEnd = next - fabs(next) * 1e-12 - 1e-9 / xScale;
    }
    first = top = bottom = last = y;
    leaving = arriving = 0;
}

namespace {

// A step of at most an eighth of a pixel from `from` towards `to`: long
// enough to keep its direction in cairo's fixed-point path.
double columnStubEnd(double from, double to) {
    const double stub = 0.125;
    return to > from + stub ? from + stub : to < from - stub ? from - stub : to;
}

}  // namespace

void LinePathBuilder::flushColumn() {
    inColumn = false;
    columnStart = DBL_MAX;
    columnEnd = -DBL_MAX;
    if (!leaving)
        return;
    // The line leaves the first point and reaches the last one along the
    // column: a stub from each in that direction makes their joins with
    // the neighbouring columns, and the span between the extremes is drawn
    // by itself.
    emit(columnX, columnStubEnd(first, leaving < 0 ? top : bottom));
    breaks.push_back(line.size());
    spans.push_back(Span{columnX, top, bottom});
    emit(columnX, columnStubEnd(last, arriving < 0 ? bottom : top));
    emit(columnX, last);
    if (last != first)
        area.push_back(Vertex{columnX, last});
}

void LinePathBuilder::finish() {
    if (inColumn)
        flushColumn();
    if (line.empty())
        return;
    bool visible = line[0].x != line[line.size() - 1].x;
    if (visible && style->getLineWidth() != 0)
        strokeLine();
    if (visible) {
        cairo_new_path(mask);
        cairo_move_to(mask, area[0].x, area[0].y);
        for (size_t i = 1; i < area.size(); ++i)
            cairo_line_to(mask, area[i].x, area[i].y);
        cairo_line_to(mask, area[area.size() - 1].x, y0);
        cairo_line_to(mask, area[0].x, y0);
        cairo_close_path(mask);
        cairo_fill(mask);
        Box ink = inkBox(area, 0);
        ink.take(ink.left, y0 + dy, ink.right, y0 + dy);
        paint(ink, style->getFillColor(), style->getFillOpacity());
    }
    line.clear();
    breaks.clear();
    spans.clear();
    area.clear();
}

void LinePathBuilder::strokeLine() {
    uint32_t lineWidth = style->getLineWidth();
    double width = lineWidth, half = width / 2;
    cairo_new_path(mask);
    size_t next = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i == 0 || (next < breaks.size() && breaks[next] == i)) {
            cairo_move_to(mask, line[i].x, line[i].y);
            next += i != 0;
        } else {
            cairo_line_to(mask, line[i].x, line[i].y);
        }
    }
    Box ink = inkBox(line, half);
    vector<Box> whole;
    for (const Span& span : spans) {
        double left = span.x + dx - half;
        ink.take(left, span.top + dy - half, left + width, span.bottom + dy + half);
        double firstRow = ceil(span.top + dy), endRow = floor(span.bottom + dy);
        if (lineWidth % 2 == 0 || endRow <= firstRow) {
            stroke(span.x, span.top, span.bottom);
            continue;
        }
        stroke(span.x, span.top, firstRow - dy);
        stroke(span.x, endRow - dy, span.bottom);
        whole.push_back(Box{left, firstRow, left + width, endRow});
    }
    cairo_set_line_width(mask, width);
    cairo_set_line_join(mask, CAIRO_LINE_JOIN_BEVEL);
    cairo_set_line_cap(mask, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(mask);
    if (!whole.empty())
        setMask(whole.data(), whole.size(), 0xFF);
    paint(ink, style->getLineColor(), style->getLineOpacity());
}

void LinePathBuilder::stroke(double x, double from, double to) {
    if (to == from)
        return;
    cairo_move_to(mask, x, from);
    cairo_line_to(mask, x, to);
    drawn += 2;
}

void LinePathBuilder::Box::take(double x1, double y1, double x2, double y2) {
    left = x1 < left ? x1 : left;
    top = y1 < top ? y1 : top;
    right = x2 > right ? x2 : right;
    bottom = y2 > bottom ? y2 : bottom;
}

LinePathBuilder::Box LinePathBuilder::inkBox(const vector<Vertex>& outline, double reach) const {
    Box box{outline[0].x + dx, outline[0].y + dy, outline[0].x + dx, outline[0].y + dy};
    for (const Vertex& at : outline)
        box.take(at.x + dx, at.y + dy, at.x + dx, at.y + dy);
    box.left -= reach;
    box.top -= reach;
    box.right += reach;
    box.bottom += reach;
    return box;
}

int LinePathBuilder::clampColumn(double x) const { return x < 0 ? 0 : x > maskWidth ? maskWidth : int(x); }

int LinePathBuilder::clampRow(double y) const { return y < 0 ? 0 : y > maskHeight ? maskHeight : int(y); }

void LinePathBuilder::paint(const Box& ink, uint32_t color, uint32_t opacity) {
    // A pixel more on each side for the antialiased edges.
    int x1 = clampColumn(floor(ink.left) - 1), x2 = clampColumn(ceil(ink.right) + 1);
    int y1 = clampRow(floor(ink.top) - 1), y2 = clampRow(ceil(ink.bottom) + 1);
    if (x2 <= x1 || y2 <= y1)
        return;
    cairo_surface_t* coverage = cairo_get_target(mask);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    cairo_clip(cr);
    setChartColor(cr, color, opacity / 100.0);
    cairo_mask_surface(cr, coverage, 0, 0);
    cairo_restore(cr);
    Box painted{double(x1), double(y1), double(x2), double(y2)};
    setMask(&painted, 1, 0);
}

void LinePathBuilder::setMask(const Box* boxes, size_t count, unsigned char coverage) {
    cairo_surface_t* surface = cairo_get_target(mask);
    cairo_surface_flush(surface);
    unsigned char* bytes = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (size_t i = 0; i < count && bytes; ++i) {
        int x1 = clampColumn(boxes[i].left), x2 = clampColumn(boxes[i].right);
        int y1 = clampRow(boxes[i].top), y2 = clampRow(boxes[i].bottom);
        for (int y = y1; y < y2 && x2 > x1; ++y)
            memset(bytes + size_t(y) * size_t(stride) + size_t(x1), coverage, size_t(x2 - x1));
    }
    cairo_surface_mark_dirty(surface);
}
