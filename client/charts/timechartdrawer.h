#pragma once
// What every time chart offers the pane that shows it (line charts, stacks
// of charts, time bands over a chart): the time window and value range to
// draw ({-DBL_MAX, -DBL_MAX}: follow the data), the legend's place, and
// what the last drawing showed (its time and value ranges and its plot
// rectangle). A time chart is a drawer of the framework: the pane draws it
// and repaints when its change event fires.

#include "base/geometry.h"
#include "client/charts/chartdata.h"
#include "client/charts/legend.h"
#include "client/framework/drawcontext.h"

#include <stdint.h>

class TimeChartDrawer : public DrawContext {
public:
    // Fires the change event.
    virtual void setLegendPosition(LegendPosition position) = 0;
    // The union of the series' time spans; {DBL_MAX, -DBL_MAX} when none
    // has one.
    virtual ChartRange getTimeSpan() = 0;
    // The union of the series' value ranges over [t0, t1]; none when no
    // series has one.
    virtual ChartRange getValueRange(double t0, double t1) = 0;
    // Fire the change event.
    virtual void setTimeRange(double t0, double t1) = 0;
    virtual void setValueRange(double v0, double v1) = 0;
    virtual LegendPosition getLegendPosition() = 0;
    virtual ChartRange getRequestedTimeRange() = 0;
    virtual ChartRange getRequestedValueRange() = 0;
    // None, and an empty plot rectangle, when the last drawing showed no
    // chart.
    virtual ChartRange getDrawnTimeRange() = 0;
    virtual ChartRange getDrawnValueRange() = 0;
    virtual Rect getPlotRect() = 0;
    // The mouse position over the chart; kept, fires nothing.
    virtual void setCursorPoint(const Point& point) = 0;

protected:
    void fireChange() {
        RefPtr<Dependee> event = changeEvent();
        event->fire(nullptr);
    }
};
