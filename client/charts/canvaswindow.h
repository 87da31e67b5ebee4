#pragma once
// A plain child window that shows any drawer and repaints when the
// drawer's change event fires (at once, or paced for drawers whose sources
// change faster than anyone can see); the pie and bar views and the
// spectral pictures are shown in it. Until its window goes it holds the
// drawer; the window's end lets go of it.

#include "base/event.h"
#include "core/make.h"
#include "gui/inputwindowowner.h"
#include "core/refptr.h"

class DrawContext;
class RepaintPacer;
class Subscription;
class TimeChartDrawer;

// The options of a drawer's canvas, the defaults left out: a window asked
// for a preferred size gets at least `minimum` on each side; a tab stop; a
// time chart that learns the mouse position.
//
//     make<CanvasWindow>(parent, drawer, DrawerCanvasArgs(Point(200, 120)).tabStop().cursorTarget(chart))
struct DrawerCanvasArgs {
    explicit DrawerCanvasArgs(const Point& minimum) : minimum(minimum) {}
    DrawerCanvasArgs& tabStop() {
        tabbed = true;
        return *this;
    }
    DrawerCanvasArgs& cursorTarget(TimeChartDrawer* chart) {
        cursorChart = chart;
        return *this;
    }

    Point minimum;
    bool tabbed = false;
    TimeChartDrawer* cursorChart = nullptr;
};

class CanvasWindow : public InputWindowOwner {
    MADE_BY_MAKE;

public:
    // make<CanvasWindow>(parent, drawer, args): visible at once.
    ~CanvasWindow() override;

    DrawContext* getDrawer() const { return drawer; }
    unsigned paintCount() const { return paints; }
    // From now on at most one repaint per `interval` ms (base/repaintpacer.h).
    void paceRepaints(uint32_t interval);

    Point getPreferredSize(int maxWidth, int maxHeight) override;
    void onDestroy() override;

    void onPaint(HDC given) override;
    bool onMouseMove(const MouseInput& input) override;
    bool onMouseDown(const MouseInput& input) override;
    bool onSize(Point size) override;

private:
    CanvasWindow(IBase* parent, DrawContext* drawer, const DrawerCanvasArgs& args);
    // The window and the subscription to the drawer.
    void setUp();

    void onDrawerChanged(IEvent* event);
    void repaint();

    RefPtr<DrawContext> drawer;
    TimeChartDrawer* cursorTarget;
    RefPtr<Subscription> changeSubscription;
    RefPtr<RepaintPacer> pacer;
    Point minimum;
    unsigned paints;
    // Where setUp makes the window (not held; cleared then).
    IBase* parent;
    bool tabStop;
};
