// A drawing context shown in a window: its frame painted through the
// toolkit's cairo canvas is what the window shows, the offscreen frame is
// kept while the size stays, and an empty size paints nothing.

#include "gui/win32.h"

#include "client/framework/drawcontext.h"
#include "client/framework/fontface.h"
#include "client/framework/fontmanager.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"

#include "gui/recordingowner.h"
#include "gui/screenshot.h"

#include <doctest/doctest.h>

namespace {

class FunctionDrawer : public DrawContext {
public:
    explicit FunctionDrawer(void (*body)(cairo_t*, const Point&)) : body(body) {}
    void draw(cairo_t* cr, const Point& size) override {
        ++draws;
        body(cr, size);
    }
    int draws = 0;

private:
    void (*body)(cairo_t*, const Point&);
};

// A small chart: a frame, bars, a curve and labels.
void drawChart(cairo_t* cr, const Point& size) {
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 20.5, 10.5, size.x - 31, size.y - 41);
    cairo_stroke(cr);
    const double heights[] = {0.3, 0.55, 0.8, 0.45, 0.65, 0.25};
    double barWidth = (size.x - 40) / 6.0;
    for (int bar = 0; bar < 6; ++bar) {
        double height = heights[bar] * (size.y - 50);
        cairo_rectangle(cr, 25 + bar * barWidth, size.y - 31 - height, barWidth - 8, height);
        cairo_set_source_rgb(cr, 0.2 + bar * 0.1, 0.4, 0.8 - bar * 0.1);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 22, size.y - 40);
    cairo_curve_to(cr, size.x / 3.0, 15, size.x * 2 / 3.0, size.y - 20, size.x - 12, 20);
    cairo_stroke(cr);
    static RefPtr<FontManager> fonts = new FontManager;
    fonts->getFace("DejaVu Sans")->applyTo(cr, 12);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 22, size.y - 12);
    cairo_show_text(cr, "drawing context in a window");
    // An exact block to check pixels by.
    cairo_set_source_rgb(cr, 0, 0.5, 0);
    cairo_rectangle(cr, size.x - 10, size.y - 10, 10, 10);
    cairo_fill(cr);
}

}  // namespace

TEST_CASE("A drawing context painted into a window shows its frame; the frame is kept per size") {
    GuiTestSession session;
    RefPtr<FunctionDrawer> drawer = new FunctionDrawer(drawChart);
    RefPtr<RecordingOwner> owner = new RecordingOwner;
    owner->handler = [&](UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message == WM_ERASEBKGND) {
            *result = 1;
            return true;
        }
        if (message != WM_PAINT)
            return false;
        RefPtr<DC> paint = createPaintDC(owner->getWindow());
        if (paint)
            drawer->paintTo(*paint, owner->getWindow()->getClientRect().size());
        return true;
    };
    // Shown without taking the focus, away from where the toolkit's tests
    // click and type (they may run at the same time on the same display).
    RefPtr<IWindow> window = owner->createTopLevel(Rect(900, 600, 1220, 800), WS_POPUP);
    REQUIRE(window);
    ShowWindow(window->getHandle(), SW_SHOWNOACTIVATE);
    TestImage shot = captureClientArea(window);
    REQUIRE(shot.width == 320);
    REQUIRE(shot.height == 200);
    CHECK(shot.at(315, 195) == 0x008000u);
    CHECK(drawer->lastSize() == Point(320, 200));
    CHECK(lentCanvasBitmaps() == 0);
    CHECK_SCREENSHOT(window, "drawcontext-window");
    unsigned surfaces = drawer->offscreenCount();
    int draws = drawer->draws;
    window->invalidate(false);
    window->update();
    CHECK(drawer->draws == draws + 1);
    CHECK(drawer->offscreenCount() == surfaces);
    // A new size: one new frame surface.
    window->setRect(nullptr, Rect(900, 600, 1200, 780), SWP_NOACTIVATE);
    shot = captureClientArea(window);
    CHECK(shot.at(295, 175) == 0x008000u);
    CHECK(drawer->offscreenCount() == surfaces + 1);
    window->destroy();
}

TEST_CASE("An empty size paints nothing and draws nothing") {
    GuiTestSession session;
    RefPtr<FunctionDrawer> drawer = new FunctionDrawer(drawChart);
    RefPtr<DC> screen = createScreenDC();
    REQUIRE(screen);
    drawer->paintTo(*screen, Point(0, 50));
    drawer->paintTo(*screen, Point(50, -1));
    CHECK(drawer->draws == 0);
    CHECK(lentCanvasBitmaps() == 0);
}
