#include "client/charts/linepathbuilder.h"

#include "client/charts/chartpaint.h"
#include "client/charts/linestyle.h"

#include <cairo.h>
#include <math.h>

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

LinePathBuilder::LinePathBuilder(cairo_t* cr, double x0, double y0, double xScale, double yScale, double tmin,
                                 double vmin, LineStyle* style, bool reduced)
    : cr(cr),
      x0(x0),
      y0(y0),
      xScale(xScale),
      yScale(yScale),
      tmin(tmin),
      vmin(vmin),
      style(style),
      reduced(reduced),
      started(false),
      firstX(0),
      lastX(0),
      inColumn(false),
      columnX(0),
      columnCount(0),
      lowest{0, 0},
      highest{0, 0},
      last{0, 0},
      drawn(0) {}

LinePathBuilder::~LinePathBuilder() {}

void LinePathBuilder::emit(double x, double y) {
    if (!started) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        firstX = x;
        started = true;
    } else {
        cairo_line_to(cr, x, y);
    }
    lastX = x;
    ++drawn;
}

void LinePathBuilder::add(double time, double value) {
    double x = within(floor((time - tmin) * xScale + x0));
    double y = within(y0 - (value - vmin) * yScale);
    if (!reduced) {
        emit(x, y);
        return;
    }
    if (inColumn && x == columnX) {
        Kept point = {y, columnCount++};
        if (y < lowest.y)
            lowest = point;
        if (y > highest.y)
            highest = point;
        last = point;
        return;
    }
    if (inColumn)
        flushColumn();
    emit(x, y);
    inColumn = true;
    columnX = x;
    columnCount = 1;
    lowest = highest = last = Kept{y, 0};
}

void LinePathBuilder::flushColumn() {
    inColumn = false;
    if (columnCount < 2)
        return;
    // The first point went out when the column began; the others in their
    // order, each once.
    Kept kept[3] = {lowest, highest, last};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (kept[j].order < kept[i].order) {
                Kept swap = kept[i];
                kept[i] = kept[j];
                kept[j] = swap;
            }
    unsigned previous = 0;
    for (const Kept& point : kept) {
        if (point.order == previous)
            continue;
        emit(columnX, point.y);
        previous = point.order;
    }
}

void LinePathBuilder::finish() {
    if (inColumn)
        flushColumn();
    if (!started)
        return;
    started = false;
    if (firstX == lastX) {
        cairo_new_path(cr);
        return;
    }
    if (style->getLineWidth() != 0) {
        cairo_set_line_width(cr, style->getLineWidth());
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setChartColor(cr, style->getLineColor(), style->getLineOpacity() / 100.0);
        cairo_stroke_preserve(cr);
    }
    cairo_line_to(cr, lastX, y0);
    cairo_line_to(cr, firstX, y0);
    cairo_close_path(cr);
    setChartColor(cr, style->getFillColor(), style->getFillOpacity() / 100.0);
    cairo_fill(cr);
}
