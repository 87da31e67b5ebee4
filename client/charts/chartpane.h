#pragma once
// The interactive frame around a time chart: a canvas that paints the chart
// and scrolls back in time with a scroll bar, the mouse wheel and the keys,
// an optional toolbar ("Settings", "Export", the zoom slider and the
// interval box) and a context menu for the legend, the visible interval
// ("Scale"), the toolbar and the scroll bar. The visible interval is the
// time shown at once; "all" shows the whole data. Its state persists as
// "interval", "toolbar", "scrollbar" and "legend".
//
// The canvas also serves alone, without the pane around it.

#include "base/event.h"
#include "base/subscriptionlist.h"
#include "client/charts/chartscroll.h"
#include "client/framework/panecontent.h"
#include "core/make.h"
#include "gui/inputwindowowner.h"
#include "core/refptr.h"

#include <stdint.h>

class ButtonBar;
class ButtonBarClick;
class ComboBox;
class Convertor;
class FlowPane;
class MenuChoice;
class Subscription;
class TextLabel;
class TimeChartDrawer;
class Trackbar;

class ChartCanvas : public InputWindowOwner {
    MADE_BY_MAKE;

public:
    // make<ChartCanvas>(parent, drawer, preferred): the canvas window under
    // the parent; `preferred` is its preferred size (0 x 0: whatever it is
    // given).
    ~ChartCanvas() override;

    // Whole seconds; 0 shows all the data.
    void setInterval(double seconds);
    double getInterval() const { return interval; }
    void setScrollbar(bool shown);
    bool isScrollbarOn() const { return scrollbarOn; }
    void scrollBy(double seconds);
    // Fired on a right-button release (and Shift+F10 or the menu key).
    Dependee* getContextMenuEvent() const { return contextMenu; }
    const ChartScroll& scrollState() const { return scroll; }
    TimeChartDrawer* getDrawer() const { return drawer; }
    unsigned paintCount() const { return paints; }

    Point getPreferredSize(int maxWidth, int maxHeight) override;
    void onDestroy() override;

    void onPaint(HDC given) override;
    bool onMouseMove(const MouseInput& input) override;
    bool onMouseDown(const MouseInput& input) override;
    bool onMouseUp(const MouseInput& input) override;
    bool onRightButtonUp(const MouseInput& input) override;
    bool onContextMenu(bool fromKeyboard) override;
    bool onMouseWheel(const MouseInput& input) override;
    bool onKeyDown(const KeyInput& input) override;
    bool onScroll(bool vertical, ScrollRequest request) override;
    bool onSize(Point size) override;

protected:
    ChartCanvas(IBase* parent, TimeChartDrawer* drawer, const Point& preferred);
    // The window and the subscription to the drawer.
    void setUp();

private:
    // A quarter of the interval: the step of an arrow key or scroll arrow.
    double step() const;
    // Recomputes the scroll state and gives the drawer its window.
    void updateScroll();
    void onDrawerChanged(IEvent* event);

    RefPtr<TimeChartDrawer> drawer;
    RefPtr<Subscription> changeSubscription;
    RefPtr<Dependee> contextMenu;
    Point preferred;
    bool scrollbarOn;
    ChartScroll scroll;
    double interval;
    unsigned paints;
    // Where setUp makes the window (not held; cleared then).
    IBase* parent;
};

class ChartPane : public PaneContent {
public:
    // `settings` runs on the "Settings" button; without it the button is
    // left out.
    ChartPane(IWindow* parent, TimeChartDrawer* drawer, const RefPtr<EventListener>& settings);
    ~ChartPane() override;

    // Sets the canvas's interval, the box's text and the slider.
    void setInterval(double seconds);
    void showToolbar(bool shown);
    bool isToolbarShown() const { return toolbarShown; }

    // "interval", "toolbar", "scrollbar", "legend"; values out of range
    // load as the nearest valid one.
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    ChartCanvas* canvas() const { return chartCanvas; }
    TimeChartDrawer* drawer() const { return chartDrawer; }
    ButtonBar* toolbarButtons() const { return buttons; }
    Trackbar* zoomSlider() const { return slider; }
    ComboBox* intervalBox() const { return box; }

    // The ids of the context menu and the toolbar.
    enum : int {
        settingsId = 200,
        exportId = 201,
        allId = -1,
        toolbarId = -4,
        legendHiddenId = -5,
        legendRightId = -9,
        scrollbarId = -10,
    };

protected:
    void releasePane();

private:
    void buildToolbar();
    void onToolbarClick(ButtonBarClick* event);
    void onExportChoice(MenuChoice* event);
    void onSliderMoved(IEvent* event);
    void onIntervalChosen(IEvent* event);
    void onIntervalTyped(IEvent* event);
    void onContextMenu(IEvent* event);
    void onMenuChoice(MenuChoice* event);
    void onBodyDestroyed(IEvent* event);
    void showIntervalText(double seconds);

    RefPtr<EventListener> settingsAction;
    RefPtr<TimeChartDrawer> chartDrawer;
    RefPtr<ChartCanvas> chartCanvas;
    RefPtr<FlowPane> toolbarRow;
    RefPtr<ButtonBar> buttons;
    RefPtr<TextLabel> zoomLabel;
    RefPtr<Trackbar> slider;
    RefPtr<ComboBox> box;
    RefPtr<Convertor> intervalConvertor;
    RefPtr<SubscriptionList> subscriptions = createSubscriptionList();
    RefPtr<IBase> popup;
    bool toolbarShown;
    // While a typed interval is applied, the box keeps the text.
    bool typing;
};
