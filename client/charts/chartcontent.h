#pragma once
// A "Chart" object as a pane content, so that a chart can be a cell of a
// panel: a canvas that shows the chart's lines (a database line chart bound
// to its "Chart Line" objects) over the whole span of their values, repaints
// when a line, a style or a value changes, and keeps the legend's place as
// its state.
//
// Registered for the elements of a "Chart" ("Chart Line") by
// registerChartContents.

#include "client/framework/panecontent.h"
#include "gui/windowinput.h"
#include "gui/windowowner.h"
#include "refptr.h"

#include <stdint.h>

class ChartObjectBinder;
class ClientSession;
class DBLineChartDrawer;
class Subscription;

class ChartContent : public PaneContent, public WindowInput {
public:
    ChartContent(ClientSession* session, IWindow* parent, BaseObject* chart);
    ~ChartContent() override;

    // The chart's name.
    void getTitle(string& out) override;
    // "legend": the legend's place (0 hidden to 4 right).
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    DBLineChartDrawer* drawer() const { return chart; }
    ChartObjectBinder* binder() const { return lines; }
    IWindow* canvasWindow() const { return canvas; }
    unsigned paintCount() const { return paints; }

private:
    class CanvasPart : public IWindowOwner {
    public:
        explicit CanvasPart(ChartContent* content) : content(content) {}
        void retain() override { content->retain(); }
        void release() override { content->release(); }
        IBase* getIface(uint32_t number) override { return content->getIface(number); }
        bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
            return content->dispatchInput(message, wParam, lParam, result);
        }
        Point getPreferredSize(int width, int height) override;

    private:
        ChartContent* content;
    };

    bool onMouseMove(const MouseInput& mouse) override;
    bool onSize(Point size) override;
    void onPaint(HDC given) override;
    void onChartChanged(IEvent* event);
    void onBodyDestroyed(IEvent* event);
    void releaseAll();

    RefPtr<ClientSession> session;
    RefPtr<DBLineChartDrawer> chart;
    RefPtr<ChartObjectBinder> lines;
    CanvasPart canvasPart{this};
    RefPtr<IWindow> canvas;
    RefPtr<Subscription> changeSubscription;
    RefPtr<RefCounted> destroySubscription;
    string title;
    unsigned paints;
};

// Registers the chart content with the content types (once; later calls do
// nothing). The program calls it at start.
void registerChartContents();
