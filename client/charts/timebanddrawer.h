#pragma once
// Shaded, labelled time intervals laid over another time chart (the
// periods of a test, the outages of a service): the inner chart draws, then
// each interval that reaches into its time window is filled across the
// plot's height in its style's fill colour, and labelled at the middle of
// the whole interval on the plot's top edge. Everything else a time chart
// offers goes to the inner chart.

#include "client/charts/timechartdrawer.h"
#include "core/ibase.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

class Session;
class FontManager;
class LineStyle;
class Subscription;

// The intervals of one band: walked from the start (rewind), one after
// another (next, then getInterval: {start, end}, none after the last).
class IntervalSource : public IBase {
public:
    virtual Dependee* getDependee() = 0;
    virtual void rewind() = 0;
    virtual void next() = 0;
    virtual ChartRange getInterval() = 0;
    virtual string getLabel() = 0;
};

class TimeBandDrawer : public TimeChartDrawer {
public:
    // The session and fonts give the labels their font and colour.
    TimeBandDrawer(Session* session, FontManager* fonts, TimeChartDrawer* inner);
    ~TimeBandDrawer() override;

    void draw(cairo_t* cr, const Point& size) override;
    // Its changes repaint.
    void addBands(IntervalSource* source, const RefPtr<LineStyle>& style);

    void setLegendPosition(LegendPosition position) override { inner->setLegendPosition(position); }
    ChartRange getTimeSpan() override { return inner->getTimeSpan(); }
    ChartRange getValueRange(double t0, double t1) override { return inner->getValueRange(t0, t1); }
    void setTimeRange(double t0, double t1) override { inner->setTimeRange(t0, t1); }
    void setValueRange(double v0, double v1) override { inner->setValueRange(v0, v1); }
    LegendPosition getLegendPosition() override { return inner->getLegendPosition(); }
    ChartRange getRequestedTimeRange() override { return inner->getRequestedTimeRange(); }
    ChartRange getRequestedValueRange() override { return inner->getRequestedValueRange(); }
    ChartRange getDrawnTimeRange() override { return inner->getDrawnTimeRange(); }
    ChartRange getDrawnValueRange() override { return inner->getDrawnValueRange(); }
    Rect getPlotRect() override { return inner->getPlotRect(); }
    void setCursorPoint(const Point& point) override { inner->setCursorPoint(point); }

private:
    struct Band {
        RefPtr<IntervalSource> source;
        RefPtr<LineStyle> style;
        RefPtr<Subscription> subscription;
    };
    void onWatchedChange(IEvent* event);

    RefPtr<Session> session;
    RefPtr<FontManager> fonts;
    RefPtr<TimeChartDrawer> inner;
    RefPtr<EventListener> forwarder;
    RefPtr<Subscription> innerSubscription;
    vector<Band> bands;
};
