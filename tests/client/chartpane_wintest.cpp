// The chart pane driven as a person does: an interval typed into the box
// moves the slider and shows the last day with a scroll bar over three
// days; the wheel and the keys scroll back (the window then stops following
// new values) and to the end (it follows again); the slider's keys set the
// interval and the box's text; the state saved and loaded, values out of
// range loaded as the nearest valid ones.

#include "gui/win32.h"

#include "base/message.h"
#include "client/charts/chartcontent.h"
#include "client/charts/chartpane.h"
#include "client/charts/dblinechartdrawer.h"
#include "base/functionlistener.h"
#include "common/basetypes.h"
#include "client/charts/chartscroll.h"
#include "client/charts/legend.h"
#include "client/charts/linechartdrawer.h"
#include "client/charts/linestyle.h"
#include "client/charts/localchartdata.h"
#include "client/framework/fontmanager.h"
#include "gui/trackbar.h"
#include "common/filetools.h"
#include "gui/buttonbar.h"
#include "gui/combobox.h"
#include "gui/guiharness.h"
#include "gui/guiinput.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include "filedialoginput.h"
// windows.h names a macro "near".
#undef near
#include "drawingfixtures.h"

#include <doctest/doctest.h>

#include <float.h>
#include <math.h>

namespace {

// Keys typed while a popup menu's loop runs: from a timer, which that loop
// still serves.
RefPtr<Timer> keysInMenu(std::vector<WORD> keys) {
    return new Timer(300, [keys] {
        std::vector<INPUT> inputs;
        for (WORD key : keys) {
            inputs.push_back(keyInput(key, false));
            inputs.push_back(keyInput(key, true));
        }
        SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    });
}

const double chartPaneFirstTime = 1700000000;
const double chartPaneLastTime = chartPaneFirstTime + 3 * 86400;

struct PaneFixture {
    PaneFixture() {
        data = new LocalChartData("ping", "ms", -DBL_MAX, -DBL_MAX);
        for (double t = chartPaneFirstTime; t <= chartPaneLastTime; t += 600)
            data->add(t, 10 + 5 * sin((t - chartPaneFirstTime) / 20000));
        chart = new LineChartDrawer(nullptr, new FontManager());
        RefPtr<FixedLineStyle> style = new FixedLineStyle(0xC04000, 60);
        chart->addSeries(data, style);
        frame = createTopWindow(nullptr, "chart", nullptr, 0, 0, true, Point(640, 400));
        pane = new ChartPane(frame->getWindow(), chart, nullptr);
        frame->setCenter(pane);
        frame->getWindow()->setRect(nullptr, Rect(40, 40, 680, 440), 0);
        frame->getWindow()->show(true);
        GuiTestSession::settleWindows();
    }
    ~PaneFixture() { frame->getWindow()->destroy(); }

    IWindow* canvas() { return pane->canvas()->getWindow(); }
    Point canvasMiddle() {
        Rect client = canvas()->getClientRect();
        return canvas()->clientToScreen(Point(client.width() / 2, client.height() / 2));
    }
    const ChartScroll& scroll() { return pane->canvas()->scrollState(); }
    ChartRange shown() { return chart->getRequestedTimeRange(); }

    GuiTestSession gui;
    RefPtr<LocalChartData> data;
    RefPtr<LineChartDrawer> chart;
    RefPtr<TopWindow> frame;
    RefPtr<ChartPane> pane;
};

}  // namespace

TEST_CASE("the chart pane: a typed interval, the wheel, the scroll bar's keys and the slider") {
    PaneFixture fixture;
    ChartPane* pane = fixture.pane;
    REQUIRE(fixture.canvas());
    REQUIRE(pane->intervalBox());
    REQUIRE(pane->zoomSlider());
    // All the data at first: the chart follows it, no scroll bar.
    CHECK(pane->canvas()->getInterval() == 0);
    CHECK(pane->intervalBox()->getText() == "all");
    CHECK(pane->zoomSlider()->getPosition() == zoomSliderEnd);
    REQUIRE(pumpUntil([&] { return pane->canvas()->paintCount() > 0; }));
    CHECK(fixture.shown().isNone());
    CHECK_FALSE(fixture.scroll().bar().shown);

    // "24:00:00" typed into the box: the last day, a scroll bar over three.
    IWindow* box = pane->intervalBox()->getWindow();
    clickWindow(box, Point(8, box->getClientRect().height() / 2));
    pressKey(VK_END);
    pressKey(VK_HOME, {VK_SHIFT});
    typeText(u"24:00:00");
    REQUIRE(pumpUntil([&] { return pane->canvas()->getInterval() == 86400; }));
    CHECK(pane->zoomSlider()->getPosition() == zoomOfInterval(86400));
    REQUIRE(pumpUntil([&] { return fixture.scroll().bar().shown; }));
    CHECK(fixture.scroll().bar().maximum == 259199);
    CHECK(fixture.scroll().bar().page == 86400);
    CHECK(fixture.shown() == ChartRange{chartPaneLastTime - 86400, chartPaneLastTime});
    CHECK(fixture.scroll().isFollowing());
    SCROLLINFO info = {sizeof info, SIF_ALL};
    REQUIRE(GetScrollInfo(fixture.canvas()->getHandle(), SB_HORZ, &info));
    CHECK(info.nMax == 259199);
    CHECK(info.nPage == 86400u);
    CHECK(info.nPos == 259200 - 86400);

    // One notch away from the user: a quarter of the interval back.
    turnWheel(fixture.canvasMiddle(), 120);
    REQUIRE(pumpUntil([&] { return fixture.scroll().getPosition() == 259200 - 86400 - 21600; }));
    CHECK_FALSE(fixture.scroll().isFollowing());
    REQUIRE(pumpUntil([&] {
        return fixture.shown() == ChartRange{chartPaneLastTime - 86400 - 21600, chartPaneLastTime - 21600};
    }));
    // New values do not move a window scrolled back.
    fixture.data->add(chartPaneLastTime + 600, 12);
    GuiTestSession::settleWindows();
    CHECK(fixture.shown() == ChartRange{chartPaneLastTime - 86400 - 21600, chartPaneLastTime - 21600});

    // The keys of the canvas: a page back, the start, the end.
    clickAt(fixture.canvasMiddle());
    pressKey(VK_PRIOR);
    REQUIRE(pumpUntil([&] { return fixture.scroll().getPosition() == 259200 - 2 * 86400 - 21600; }));
    pressKey(VK_HOME);
    REQUIRE(pumpUntil([&] { return fixture.scroll().getPosition() == 0; }));
    REQUIRE(pumpUntil([&] { return fixture.shown().low == chartPaneFirstTime; }));
    pressKey(VK_END);
    REQUIRE(pumpUntil([&] { return fixture.scroll().isFollowing(); }));
    REQUIRE(pumpUntil([&] { return fixture.shown().high == chartPaneLastTime + 600; }));
    // Following again: the next value moves the window.
    fixture.data->add(chartPaneLastTime + 1200, 12);
    REQUIRE(pumpUntil([&] { return fixture.shown().high == chartPaneLastTime + 1200; }));

    // The slider's first position: ten seconds, written into the box.
    IWindow* slider = pane->zoomSlider()->getWindow();
    clickWindow(slider, Point(slider->getClientRect().width() / 2, slider->getClientRect().height() / 2));
    pressKey(VK_HOME);
    REQUIRE(pumpUntil([&] { return pane->canvas()->getInterval() == 10; }));
    CHECK(pane->intervalBox()->getText() == "00:00:10");
    pressKey(VK_END);
    REQUIRE(pumpUntil([&] { return pane->canvas()->getInterval() == 0; }));
    CHECK(pane->intervalBox()->getText() == "all");
    REQUIRE(pumpUntil([&] { return !fixture.scroll().bar().shown && fixture.shown().isNone(); }));
}

TEST_CASE("the chart pane's state: saved, loaded, and values out of range loaded as the nearest valid ones") {
    PaneFixture fixture;
    ChartPane* pane = fixture.pane;
    pane->setInterval(3600);
    fixture.chart->setLegendPosition(LegendPosition::left);
    Message state;
    pane->saveState(state);
    CHECK(state.getDouble("interval") == 3600);
    CHECK(state.getBool("toolbar"));
    CHECK(state.getBool("scrollbar"));
    CHECK(state.getU32("legend") == LegendPosition::left);

    Message odd;
    odd.setDouble("interval", 1e300);
    odd.setU32("legend", 9);
    odd.setBool("toolbar", false);
    odd.setBool("scrollbar", false);
    pane->loadState(odd);
    CHECK(pane->canvas()->getInterval() == longestChartInterval);
    CHECK(fixture.chart->getLegendPosition() == LegendPosition::left);
    CHECK_FALSE(pane->isToolbarShown());
    CHECK_FALSE(pane->canvas()->isScrollbarOn());
    Message negative;
    negative.setDouble("interval", -20);
    pane->loadState(negative);
    CHECK(pane->canvas()->getInterval() == 0);
    // Absent keys keep what is there.
    pane->loadState(state);
    CHECK(pane->canvas()->getInterval() == 3600);
    CHECK(pane->isToolbarShown());
    Message empty;
    pane->loadState(empty);
    CHECK(pane->canvas()->getInterval() == 3600);
    CHECK(pane->isToolbarShown());
    CHECK(fixture.chart->getLegendPosition() == LegendPosition::left);
}

TEST_CASE("a chart cell tells its panel of a changed state within a second, and only when it changed") {
    GuiTestSession gui;
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "cell", nullptr, 0, 0, true, Point(500, 300));
    RefPtr<Chart> shown = new Chart;
    shown->id = 77;
    shown->name = "Router ping";
    RefPtr<ChartContent> cell = new ChartContent(nullptr, frame->getWindow(), shown);
    int told = 0;
    cell->setStateCallback(RefPtr<EventListener>(new FunctionListener([&](IEvent*) { ++told; })));
    frame->setCenter(cell);
    frame->getWindow()->show(true);
    string title;
    cell->getTitle(title);
    CHECK(title == "Router ping");
    pumpFor(1300);
    CHECK(told == 0);
    cell->setInterval(7200);
    REQUIRE(pumpUntil([&] { return told == 1; }, 2500));
    pumpFor(1300);
    CHECK(told == 1);
    Message state;
    cell->saveState(state);
    CHECK(state.getDouble("interval") == 7200);
    frame->getWindow()->destroy();
}

TEST_CASE("the chart pane's menus: Export writes the chart a real reader reads back, the context menu hides the "
          "toolbar") {
    PaneFixture fixture;
    ChartPane* pane = fixture.pane;
    REQUIRE(pumpUntil([&] { return pane->canvas()->paintCount() > 0; }));
    string path = drawingtest::scratchPath("chart-export.png");
    deleteFile(path);
    ButtonBar* bar = pane->toolbarButtons();
    Rect item = bar->getItemRect(ChartPane::exportId);
    // bmp, jpeg, png.
    RefPtr<Timer> keys = keysInMenu({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    clickWindow(bar->getWindow(), Point((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    HWND dialog = filedialoginput::waitForDialog(L"Save Portable Network Graphics");
    REQUIRE(dialog);
    filedialoginput::enterFileName(dialog, path.c_str());
    filedialoginput::clickItem(dialog, IDOK);
    CHECK(filedialoginput::waitUntilGone(dialog));
    REQUIRE(pumpUntil([&] { return fileExists(path); }, 10000));
    GError* error = nullptr;
    GdkPixbuf* read = gdk_pixbuf_new_from_file(drawingtest::hostName(path).c_str(), &error);
    REQUIRE(read);
    Rect client = fixture.canvas()->getClientRect();
    CHECK(gdk_pixbuf_get_width(read) == client.width());
    CHECK(gdk_pixbuf_get_height(read) == client.height());
    // The chart's background (white by default) in a corner.
    CHECK(drawingtest::pixbufPixel(read, 1, 1) == 0xFFFFFF);
    g_object_unref(read);

    // Legend, Scale, Toolbar.
    keys = keysInMenu({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    clickAt(fixture.canvasMiddle(), MouseButton::right);
    REQUIRE(pumpUntil([&] { return !pane->isToolbarShown(); }));
    keys = nullptr;
    // Legend's fourth entry (Hidden, Top, Bottom, Left, Right).
    CHECK(fixture.chart->getLegendPosition() == LegendPosition::bottom);
    keys = keysInMenu({VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    clickAt(fixture.canvasMiddle(), MouseButton::right);
    REQUIRE(pumpUntil([&] { return fixture.chart->getLegendPosition() == LegendPosition::left; }));
    keys = nullptr;
}
