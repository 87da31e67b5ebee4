// The drawers' windows driven as a person does: the waterfall's window
// scrolls back with the wheel (and stops following new spectra) and to the
// end with the End key (and follows again), reports the point under the
// mouse; the pie view repaints when its objects change; the sizes the
// windows ask for.

#include "gui/win32.h"

#include "client/charts/canvaswindow.h"
#include "client/charts/colorscale.h"
#include "client/charts/pieview.h"
#include "client/charts/spectrumsources.h"
#include "client/charts/spectrumwindows.h"
#include "client/framework/fontmanager.h"
#include "client/views/chartslots.h"
#include "client/views/viewcharts.h"
#include "common/devicetypes.h"
#include "gui/view.h"
#include "gui/guiharness.h"
#include "gui/guiinput.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

class Spectra : public SpectrumSeries {
public:
    Spectra() : event(new Dependee), cursor(0) {}
    Dependee* getDependee() override { return event; }
    ChartRange getTimeSpan() override {
        return spectra.empty() ? ChartRange{0, 0} : ChartRange{spectra.front().time, spectra.back().time};
    }
    void find(double time, double) override {
        cursor = 0;
        while (cursor < spectra.size() && spectra[cursor].time < time)
            ++cursor;
        if (cursor == spectra.size() && cursor > 0)
            --cursor;
    }
    TimedSpectrum getNext() override {
        if (cursor >= spectra.size())
            return TimedSpectrum{0, nullptr};
        return spectra[cursor++];
    }
    void add(double time) {
        RefPtr<SpectrumData> spectrum = new SpectrumData("Hz", "dBm");
        for (int bin = 0; bin < 50; ++bin)
            spectrum->add(2400 + bin, -90 + (bin * 7 + int(time)) % 50);
        spectra.push_back(TimedSpectrum{time, spectrum.get()});
        event->fire(nullptr);
    }

    RefPtr<Dependee> event;
    std::vector<TimedSpectrum> spectra;
    size_t cursor;
};

}  // namespace

TEST_CASE("the waterfall's window: the wheel scrolls back and stops following, End follows again") {
    GuiTestSession gui;
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "waterfall", nullptr, 0, 0, true, Point(500, 360));
    RefPtr<FontManager> fonts = new FontManager();
    RefPtr<WaterfallWindow> waterfall = make<WaterfallWindow>(nullptr, fonts, frame->getWindow());
    REQUIRE(waterfall->getWindow());
    frame->setCenter(waterfall->getWindow());
    ColorScale colors;
    colors.addStop(-90, 0xFF000080);
    colors.addStop(-40, 0xFFFF0000);
    waterfall->setColorScale(colors);
    RefPtr<Spectra> spectra = new Spectra;
    for (int i = 0; i < 2000; ++i)
        spectra->add(50000 + i);
    waterfall->setSource(spectra);
    frame->getWindow()->setRect(nullptr, Rect(40, 40, 540, 400), 0);
    frame->getWindow()->show(true);
    REQUIRE(pumpUntil([&] { return waterfall->paintCount() > 0 && waterfall->getPicture(); }));
    REQUIRE(pumpUntil([&] { return waterfall->scrollState().getTotal() > waterfall->scrollState().getPage(); }));
    CHECK(waterfall->scrollState().isFollowing());
    double start = waterfall->getStart();

    IWindow* window = waterfall->getWindow();
    Rect client = window->getClientRect();
    Point middle = window->clientToScreen(Point(client.width() / 2, client.height() / 2));
    turnWheel(middle, 120);
    REQUIRE(pumpUntil([&] { return waterfall->getStart() == start - 20; }));
    CHECK_FALSE(waterfall->scrollState().isFollowing());
    spectra->add(52000);
    GuiTestSession::settleWindows();
    CHECK(waterfall->getStart() == start - 20);
    // The point under the mouse: inside the spectra.
    REQUIRE(pumpUntil([&] { return waterfall->getCursorTime() != 0; }));
    CHECK(waterfall->getCursorFrequency() >= 2400);
    CHECK(waterfall->getCursorFrequency() <= 2449);

    clickAt(middle);
    pressKey(VK_END);
    REQUIRE(pumpUntil([&] { return waterfall->scrollState().isFollowing(); }));
    REQUIRE(pumpUntil([&] { return waterfall->getVisibleTimeRange(client.height()).high >= 52000; }));
    frame->getWindow()->destroy();
}

TEST_CASE("the sizes the drawers' windows ask for, and a pie view that repaints on its own values") {
    GuiTestSession gui;
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "views", nullptr, 0, 0, true, Point(300, 200));
    RefPtr<FontManager> fonts = new FontManager();
    RefPtr<PieView> pie = make<PieView>(nullptr, fonts, frame->getWindow());
    REQUIRE(pie->getWindow());
    CHECK(pie->getWindow()->getPreferredSize(120, 40) == Point(120, 70));
    RefPtr<CanvasWindow> canvas = make<CanvasWindow>(frame->getWindow(), pie, DrawerCanvasArgs(Point(100, 100)));
    CHECK(canvas->getPreferredSize(50, 300) == Point(100, 300));
    frame->setCenter(pie->getWindow());
    frame->getWindow()->setRect(nullptr, Rect(40, 40, 340, 240), 0);
    frame->getWindow()->show(true);
    uint32_t up = 3, down = 1;
    pie->addFixedSlice(&up, "Up", 0x00C000);
    pie->addFixedSlice(&down, "Down", 0x0000FF);
    REQUIRE(pumpUntil([&] { return pie->canvas()->paintCount() > 0; }));
    CHECK(pie->getSlices().size() == 2);
    unsigned paints = pie->canvas()->paintCount();
    down = 0;
    pie->changed();
    REQUIRE(pumpUntil([&] { return pie->canvas()->paintCount() > paints; }));
    CHECK(pie->getSlices().size() == 1);
    frame->getWindow()->destroy();
}

TEST_CASE("the device window's service pie: one slice per state with services, following the device as it loads") {
    GuiTestSession gui;
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "device", nullptr, 0, 0, true, Point(300, 200));
    RefPtr<ViewCharts> charts = createDrawnViewCharts();
    RefPtr<Device> device = new Device;
    device->servicesUp = 5;
    device->servicesDown = 2;
    RefPtr<View> row = charts->createServicePie("Services", device, nullptr);
    RefPtr<IBase> label = row->createLabel(frame->getWindow());
    RefPtr<IBase> widget = row->createWidget(frame->getWindow(), label);
    REQUIRE(widget);
    IWindow* window = queryInterface<IWindow>(widget);
    REQUIRE(window);
    frame->setCenter(window);
    frame->getWindow()->setRect(nullptr, Rect(40, 40, 340, 240), 0);
    frame->getWindow()->show(true);
    GuiTestSession::settleWindows();
    PieView* pie = static_cast<PieView*>(static_cast<CanvasWindow*>(widget.get())->getDrawer());
    REQUIRE(pumpUntil([&] { return pie->canvas()->paintCount() > 0; }));
    REQUIRE(pie->getSlices().size() == 2);
    CHECK(pie->getSlices().find("Up")->value.value == 5);
    CHECK(pie->colorOf(pie->getSlices().find("Down")->value) == 0x0000E0u);
    device->servicesDown = 0;
    device->servicesAcked = 1;
    row->load();
    GuiTestSession::settleWindows();
    REQUIRE(pumpUntil([&] { return pie->getSlices().contains("Acked"); }));
    CHECK_FALSE(pie->getSlices().contains("Down"));
    frame->getWindow()->destroy();
}
