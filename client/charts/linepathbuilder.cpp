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
      columnTimes(nullptr),
      firstColumn(0),
      inColumn(false),
      columnX(0),
      first(0),
      top(0),
      bottom(0),
      last(0),
      leaving(0),
      arriving(0),
      drawn(0) {}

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
    double y = within(y0 - (value - vmin) * yScale);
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
    first = top = bottom = last = y;
    leaving = arriving = 0;
}

void LinePathBuilder::flushColumn() {
    inColumn = false;
    if (!leaving)
        return;
    // From the first point the way it left, from extreme to extreme until
    // both ends of the span are covered and the last point is reached the
    // way it was: two stops at most, three when the other way round would
    // arrive from the wrong side.
    double at = first;
    int moved = 0;
    bool sawTop = first == top, sawBottom = first == bottom;
    double extreme = leaving < 0 ? top : bottom;
    for (int stop = 0; stop < 3; ++stop) {
        if (extreme != at) {
            moved = extreme < at ? -1 : 1;
            emit(columnX, extreme);
            at = extreme;
        }
        sawTop = sawTop || at == top;
        sawBottom = sawBottom || at == bottom;
        int into = last == at ? moved : (last < at ? -1 : 1);
        if (sawTop && sawBottom && into == arriving)
            break;
        extreme = at == top ? bottom : top;
    }
    if (last != at)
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
    if (visible && style->getLineWidth() != 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, line[0].x, line[0].y);
        for (size_t i = 1; i < line.size(); ++i)
            cairo_line_to(cr, line[i].x, line[i].y);
        cairo_set_line_width(cr, style->getLineWidth());
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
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
