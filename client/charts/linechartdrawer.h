#pragma once
// A line chart: any number of series drawn as lines with their areas filled
// over a time axis and a value axis, with a grid and a legend, in the look
// of the session's configuration (chartlook.h). Each series is read once
// per drawing through its cursor, from the left edge of the time window to
// the first sample at or beyond its right edge, and drawn with a few points
// a pixel column (linepathbuilder.h). Before it is read, a series
// learns the window (ChartData::setWantedRange), so that it reads no
// further back than the chart shows.
//
// Axis layouts made on the first drawing are kept (a value axis that
// remembers its range keeps it), until new ones are set. A window without
// values draws the value axis at 0, which the axis does not remember.
//
// The lines are drawn into a layer of the plot's size that is kept while
// the axes stay: a value pushed at the newest end draws the layer again
// from the column before it only. Following the data, the time axis runs
// from the data's first to its last time widened to whole steps of a power
// of two seconds, at least a 1,024th of the span, so that new values land
// in a drawn window most of the time.
//
// The value axis fits the values but for outliers orders of magnitude
// beyond the others (valuefit.h): their lines run off the plot's edge,
// which has a small mark where each lies beyond it.

#include "client/charts/timechartdrawer.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

struct ValueFit;
class AxisLabelLayout;
class ChartChange;
class Session;
class FontManager;
class LineStyle;
class NumberAxisLabelLayout;
class Subscription;

class LineChartDrawer : public TimeChartDrawer {
public:
    // `fonts` makes the chart font (a manager of the machine's fonts is
    // made when none is given).
    LineChartDrawer(Session* session, FontManager* fonts);
    ~LineChartDrawer() override;

    void draw(cairo_t* cr, const Point& size) override;

    // Appends the series; its data's and style's changes repaint.
    void addSeries(ChartData* data, const RefPtr<LineStyle>& style);
    // The first series of that data goes; fires the change event in any
    // case.
    void removeSeries(ChartData* data);
    void setTimeAxisLayout(AxisLabelLayout* layout);
    AxisLabelLayout* getValueAxisLayout() const;
    size_t seriesCount() const { return series.size(); }
    ChartData* seriesData(size_t index) const { return series[index].data; }
    LineStyle* seriesStyle(size_t index) const { return series[index].style; }

    // Whether each pixel column keeps a few points (the default) or every
    // sample is drawn (for comparisons).
    void setReduced(bool reduced) { reduce = reduced; }
    // Points handed to cairo by the last drawing (0 when it drew no line
    // again).
    size_t lastPointCount() const { return pointsDrawn; }
    const Point& cursorPoint() const { return cursor; }

    void setLegendPosition(LegendPosition position) override;
    ChartRange getTimeSpan() override;
    ChartRange getValueRange(double t0, double t1) override;
    void setTimeRange(double t0, double t1) override;
    void setValueRange(double v0, double v1) override;
    LegendPosition getLegendPosition() override { return legendPosition; }
    ChartRange getRequestedTimeRange() override { return requestedTime; }
    ChartRange getRequestedValueRange() override { return requestedValue; }
    ChartRange getDrawnTimeRange() override { return drawnTime; }
    ChartRange getDrawnValueRange() override { return drawnValue; }
    Rect getPlotRect() override { return plot; }
    void setCursorPoint(const Point& point) override { cursor = point; }

protected:
    Session* chartSession() const { return session; }

private:
    // The lines as last drawn, with what they were drawn for.
    struct Layer {
        cairo_surface_t* image;
        // Coverage of one line or area at a time (linepathbuilder.h).
        cairo_surface_t* mask;
        Rect plot;
        double tmin;
        double tmax;
        double tScale;
        double vmin;
        double vScale;
        size_t seriesCount;
        bool reduced;
        // For each series and pixel column of the plot, the time of the
        // column's first point drawn (NaN: none).
        vector<vector<double>> firstTimes;
    };
    struct Series {
        RefPtr<ChartData> data;
        RefPtr<LineStyle> style;
        RefPtr<Subscription> dataSubscription;
        RefPtr<Subscription> styleSubscription;
    };

    // A series' samples changed (from the time the event says); a style
    // changed.
    void onDataChange(ChartChange* event);
    void onStyleChange(IEvent* event);
    // The next drawing draws every line again.
    void dropLayer();
    // Draws the lines into the layer: all of it, or from the column the
    // earliest changed sample needs (the lines' ink there depends on the
    // column before).
    void drawLayer(bool whole);
    // No layer: the next repaint draws the lines anew.
    void dropLayerSurfaces();
    // One series from `from` (its first point there, or the window's left
    // edge for -DBL_MAX) to the right edge, noting each column's first time.
    void drawSeries(cairo_t* cr, cairo_t* mask, size_t index, double from);
    // The fit of the series' values over the window (valuefit.h).
    ValueFit fitWindow(double t0, double t1);
    // A mark at the plot's edge over each outlier of the drawn window.
    void markOutliers(cairo_t* cr, const ValueFit& fit, int fh);

    RefPtr<Session> session;
    RefPtr<FontManager> fonts;
    RefPtr<EventListener> dataForwarder;
    RefPtr<EventListener> styleForwarder;
    vector<Series> series;
    LegendPosition legendPosition;
    RefPtr<AxisLabelLayout> timeAxis;
    RefPtr<NumberAxisLabelLayout> valueAxis;
    ChartRange requestedTime;
    ChartRange requestedValue;
    ChartRange drawnTime;
    ChartRange drawnValue;
    Rect plot;
    Point cursor;
    bool reduce;
    size_t pointsDrawn;
    Layer layer;
    // The earliest time whose samples changed since the layer was drawn:
    // DBL_MAX nothing, -DBL_MAX everything.
    double dirtyFrom;
};
