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
      inColumn(false),
      columnX(0),
      columnCount(0),
      first(0),
      lowest{0, 0},
      highest{0, 0},
      last{0, 0},
      drawn(0) {}

LinePathBuilder::~LinePathBuilder() {}

void LinePathBuilder::emit(double x, double y) {
    line.push_back(Vertex{x, y});
    ++drawn;
}

void LinePathBuilder::add(double time, double value) {
    double x = within(floor((time - tmin) * xScale + x0));
    double y = within(y0 - (value - vmin) * yScale);
    if (!reduced) {
        emit(x, y);
        area.push_back(Vertex{x, y});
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
    area.push_back(Vertex{x, y});
    inColumn = true;
    columnX = x;
    columnCount = 1;
    first = y;
    lowest = highest = last = Kept{y, 0};
}

void LinePathBuilder::flushColumn() {
    inColumn = false;
    if (columnCount < 2)
        return;
    // All on one x: the line covers the span between the extremes whatever
    // the order, so it takes the shorter way from the first point over both
    // extremes to the last.
    double top = lowest.y, bottom = highest.y;
    bool topFirst = fabs(first - top) + fabs(bottom - last.y) <= fabs(first - bottom) + fabs(top - last.y);
    double via[3] = {topFirst ? top : bottom, topFirst ? bottom : top, last.y};
    double previous = first;
    for (double y : via) {
        if (y != previous)
            emit(columnX, y);
        previous = y;
    }
    if (last.y != first)
        area.push_back(Vertex{columnX, last.y});
}

void LinePathBuilder::finish() {
    if (inColumn)
        flushColumn();
    if (line.empty())
        return;
    bool visible = line[0].x != line[line.size() - 1].x;
    if (visible && style->getLineWidth() != 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, line[0].x, line[0].y);
        for (size_t i = 1; i < line.size(); ++i)
            cairo_line_to(cr, line[i].x, line[i].y);
        cairo_set_line_width(cr, style->getLineWidth());
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setChartColor(cr, style->getLineColor(), style->getLineOpacity() / 100.0);
        cairo_stroke(cr);
    }
    if (visible) {
        cairo_new_path(cr);
        cairo_move_to(cr, area[0].x, area[0].y);
        for (size_t i = 1; i < area.size(); ++i)
            cairo_line_to(cr, area[i].x, area[i].y);
        cairo_line_to(cr, area[area.size() - 1].x, y0);
        cairo_line_to(cr, area[0].x, y0);
        cairo_close_path(cr);
        setChartColor(cr, style->getFillColor(), style->getFillOpacity() / 100.0);
        cairo_fill(cr);
    }
    line.clear();
    area.clear();
}
