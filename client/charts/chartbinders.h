#pragma once
// Binders keep the series of a database line chart in step with objects:
// one series (a DBChartData with a style) per object that names a "Data
// Source".
//
// - SourceChartBinder: series added one by one for given source ids (the
//   chart of a source's editor, of device and service views).
// - LineSetBinder: one series per object of a live list whose member holds
//   a source id, in generated colours; the list's changes add, replace and
//   remove series.
// - ChartObjectBinder: the chart of one "Chart" object: one series per
//   "Chart Line" of that chart, drawn in the line's own style.
//
// A binder holds its drawer, never the other way round. Each offers a
// combined change event that fires whenever one of its series' data does.

#include "base/enum.h"
#include "base/event.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class AMirror;
class ChartData;
class Session;
class LineChartDrawer;
class LineStyle;
class MirrorRefresher;
class Subscription;

// The combined change event of a binder: follows any number of sources.
class CombinedEvent {
public:
    CombinedEvent();
    ~CombinedEvent();

    Dependee* event() const { return combined; }
    // Fires the combined event whenever the source fires.
    void follow(Dependee* source);
    // Stops following it.
    void drop(Dependee* source);

private:
    void onSource(IEvent* event);

    RefPtr<Dependee> combined;
    RefPtr<EventListener> forwarder;
    vector<RefPtr<EventSubscription>> followed;
};

class SourceChartBinder : public RefCounted {
public:
    SourceChartBinder(Session* session, LineChartDrawer* drawer);
    ~SourceChartBinder() override;

    // A series of that source in the next generated colour.
    void addSource(uint32_t sourceId);
    Dependee* changeEvent() const { return combined.event(); }
    LineChartDrawer* getDrawer() const { return drawer; }

private:
    RefPtr<Session> session;
    RefPtr<LineChartDrawer> drawer;
    size_t colors;
    CombinedEvent combined;
};

class LineSetBinder : public RefCounted {
public:
    LineSetBinder(Session* session, LineChartDrawer* drawer);
    ~LineSetBinder() override;

    // Follows the list (a live view, may be null): one series per object,
    // the source id read from the u32 member at the byte offset.
    void setList(IEnum* list, size_t member);
    Dependee* changeEvent() const { return combined.event(); }
    LineChartDrawer* getDrawer() const { return drawer; }
    size_t seriesCount() const { return series.size(); }
    // The source of the series of that object (-1 when it has none).
    uint32_t sourceOf(uint32_t objectId) const;

protected:
    // The style of a new series: a generated one, coloured by the number of
    // series so far.
    virtual RefPtr<LineStyle> makeStyle(uint32_t sourceId);
    Session* chartSession() const { return session; }

private:
    struct Series {
        uint32_t sourceId;
        RefPtr<ChartData> data;
        RefPtr<LineStyle> style;
    };

    void rebuild();
    void addLine(BaseObject* object);
    void removeLine(uint32_t objectId);
    void onListChanged(ListChange code, BaseObject* object);
    uint32_t memberOf(BaseObject* object) const;

    RefPtr<Session> session;
    RefPtr<LineChartDrawer> drawer;
    RefPtr<IEnum> list;
    RefPtr<Subscription> subscription;
    size_t member;
    map<uint32_t, Series> series;
    CombinedEvent combined;
};

class ChartObjectBinder : public LineSetBinder {
public:
    // Loads the "Chart" mirror, then the "Chart Line" mirror, and follows
    // the lines of the chart with that id.
    ChartObjectBinder(Session* session, LineChartDrawer* drawer, uint32_t chartId);
    ~ChartObjectBinder() override;

    uint32_t chartId() const { return chart; }
    // The chart object, null until found.
    BaseObject* chartObject() const { return chartObj; }

protected:
    // The first "Chart Line" of this chart that draws the source, else the
    // first of any chart, else a new default one; watching this chart's
    // lines.
    RefPtr<LineStyle> makeStyle(uint32_t sourceId) override;

private:
    void onChartsLoaded(IEvent* event);
    void onLinesLoaded(IEvent* event);

    uint32_t chart;
    RefPtr<BaseObject> chartObj;
    RefPtr<AMirror> charts;
    RefPtr<AMirror> lines;
    RefPtr<IEnum> chartLines;
    RefPtr<MirrorRefresher> refresher;
    RefPtr<EventListener> chartsLoaded;
    RefPtr<EventListener> linesLoaded;
};
