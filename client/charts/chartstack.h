#pragma once
// Several time charts one above the other as one picture (the charts of a
// device, one per unit), sharing one time window: the window, the value
// range and the legend's place go to every chart, and the stack answers
// with the first chart's drawn ranges and plot.

#include "client/charts/timechartdrawer.h"
#include "core/refptr.h"
#include "core/vector.h"

class FontManager;
class Session;
class Subscription;

class ChartStack : public TimeChartDrawer {
public:
    // The session's configuration gives an empty stack its background.
    explicit ChartStack(Session* session);
    ~ChartStack() override;

    // Each chart gets an equal share of the height (h / n, whole pixels),
    // from the top; without charts the background is painted, with the
    // empty note.
    void draw(cairo_t* cr, const Point& size) override;

    // What an empty stack says, in the charts' font and text colour (the
    // fonts' manager gives the font): why nothing is drawn.
    void setEmptyNote(const string& text, FontManager* fonts);
    const string& getEmptyNote() const { return emptyNote; }

    // Appends; its changes repaint the stack.
    void addChart(TimeChartDrawer* chart);
    // The first record of the chart goes; no repaint is asked for.
    void removeChart(TimeChartDrawer* chart);
    size_t chartCount() const { return charts.size(); }
    TimeChartDrawer* chart(size_t index) const { return charts[index].chart; }

    void setLegendPosition(LegendPosition position) override;
    ChartRange getTimeSpan() override;
    ChartRange getValueRange(double t0, double t1) override;
    void setTimeRange(double t0, double t1) override;
    void setValueRange(double v0, double v1) override;
    LegendPosition getLegendPosition() override;
    ChartRange getRequestedTimeRange() override;
    ChartRange getRequestedValueRange() override;
    ChartRange getDrawnTimeRange() override;
    ChartRange getDrawnValueRange() override;
    Rect getPlotRect() override;
    void setCursorPoint(const Point& point) override {}

private:
    struct Entry {
        RefPtr<TimeChartDrawer> chart;
        RefPtr<Subscription> subscription;
    };
    void onChartChanged(IEvent* event);

    RefPtr<Session> session;
    RefPtr<FontManager> fonts;
    string emptyNote;
    RefPtr<EventListener> forwarder;
    vector<Entry> charts;
};
