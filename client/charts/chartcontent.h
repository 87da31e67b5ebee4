#pragma once
// A "Chart" object as a pane content, so that a chart can be a cell of a
// panel: the chart pane (scroll bar, zoom, export, context menu) around a
// database line chart bound to the chart's "Chart Line" objects; it shows
// the whole span of their values until an interval is chosen, and keeps
// the pane's state ("interval", "toolbar", "scrollbar", "legend"). Its
// "Settings" button opens the chart's editor. Once a second it tells its
// owner when its state changed, so that the panel saves it.
//
// Registered for the elements of a "Chart" ("Chart Line") by
// registerChartContents.

#include "base/event.h"
#include "base/message.h"
#include "base/timerslot.h"
#include "client/charts/chartpane.h"
#include "core/refptr.h"

#include <stdint.h>

class ChartObjectBinder;
class ClientSession;
class DBLineChartDrawer;

class ChartContent : public ChartPane {
public:
    ChartContent(ClientSession* session, IWindow* parent, BaseObject* chart);
    ~ChartContent() override;

    // The chart's name.
    void getTitle(string& out) override;

    DBLineChartDrawer* drawer() const { return chart; }
    ChartObjectBinder* binder() const { return lines; }
    IWindow* canvasWindow() const;
    unsigned paintCount() const;
    // Saves the state and tells the owner when it differs from the last
    // saved one (the timer's tick).
    void checkState();

private:
    void onBodyGone(IEvent* event);
    void onSettings(IEvent* event);
    void releaseAll();

    RefPtr<ClientSession> session;
    RefPtr<DBLineChartDrawer> chart;
    RefPtr<ChartObjectBinder> lines;
    RefPtr<Subscription> destroySubscription;
    TimerSlot stateTimer;
    Message savedState;
    uint32_t chartId;
    string title;
};

// Registers the chart content with the content types (once; later calls do
// nothing). The program calls it at start.
void registerChartContents();
