// The charts under the map editor's tooltips on the sample network: the
// services the program registers offer them to the editor; a link's chart
// draws its sent and then its received source, a device's one chart per
// unit of its services' sources; both show the last hour without a scroll
// bar at 400 x 300, a device's only while it has a chart: its tooltip fits
// its text and its charts.

#include "samplesession.h"

#include "client/charts/chartpane.h"
#include "client/charts/chartstack.h"
#include "client/charts/linechartdrawer.h"
#include "client/framework/templatepopup.h"
#include "client/maps/mapeditorservices.h"
#include "client/views/tooltipcharts.h"
#include "common/networktypes.h"
#include "gui/labels.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include <string>
#include <vector>

using namespace sample;

namespace {

// The services stacked on the sample session's while it lives.
struct TooltipChartServices {
    TooltipChartServices() { registerTooltipCharts(); }
    ~TooltipChartServices() { unregisterTooltipCharts(); }
};

uint32_t sourceNamed(SampleSession& f, const char* name) {
    AMirror* sources = getMirror<DataSource>(f.registry);
    REQUIRE(sources);
    REQUIRE(f.harness.runUntil([&] { return sources->isLoaded(); }));
    for (BaseObject* at = sources->next(nullptr); at; at = sources->next(at))
        if (at->name == name)
            return at->getId();
    FAIL("no data source " << name);
    return BaseObject::noId;
}

std::vector<std::string> seriesNames(LineChartDrawer* drawer) {
    std::vector<std::string> names;
    for (size_t index = 0; index < drawer->seriesCount(); ++index)
        names.push_back(drawer->seriesData(index)->getName().c_str());
    return names;
}

void checkLastHour(ChartCanvas* chart) {
    CHECK(chart->getInterval() == 3600);
    CHECK_FALSE(chart->isScrollbarOn());
    CHECK(chart->getPreferredSize(2000, 2000) == Point(400, 300));
}

// A device's tooltip as the map editor makes it: four lines of text with
// the device's chart under them, shown at its preferred size.
RefPtr<TemplatePopup> deviceTooltip(SampleSession& f, IWindow* owner, Device* device) {
    RefPtr<TemplatePopup> popup = new TemplatePopup(
        f.session.get(), owner, "Name: device\nType: router\nStatus: up\nUptime: 3 days", device->id, 0);
    IWindow* window = queryInterface<IWindow>(popup.get());
    REQUIRE(window);
    RefPtr<IBase> chart = getMapEditorServices()->createDeviceChart(f.session.get(), window, device);
    REQUIRE(chart);
    popup->setBody(chart);
    Point size = window->getPreferredSize(-1, -1);
    SetWindowPos(window->getHandle(), nullptr, 40, 40, size.x, size.y, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    return popup;
}

// The popup's window holds its text and `chart` under it, nothing more.
bool fits(TemplatePopup* popup, const Point& chart) {
    IWindow* window = queryInterface<IWindow>(popup);
    Point text = popup->label()->getPreferredSize(-1, -1);
    Point content(text.x > chart.x ? text.x : chart.x, text.y + chart.y);
    return window->getRect().size() == window->adjustRect(content);
}

}  // namespace

TEST_CASE("tooltip charts: a link's sent then received rates, a device's poll times by unit, the last hour") {
    SampleSession f;
    TooltipChartServices charts;
    MapEditorServices* services = getMapEditorServices();
    REQUIRE(services);
    CHECK(mapEditorOffers(MapEditorServices::historyCharts));
    // Stacked, not in place of the wizards registered before.
    CHECK(mapEditorOffers(MapEditorServices::addDevice));
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "tooltip", nullptr, 0, 0, true, Point(500, 400));
    IWindow* parent = frame->getWindow();

    // Two of the routers' ping sources stand for a link's two directions,
    // received first in the list to show the order is the link's.
    uint32_t sent = sourceNamed(f, "gw-office ping");
    uint32_t received = sourceNamed(f, "gw-servers ping");
    RefPtr<Link> link = new Link;
    link->history = true;
    link->txDataSourceID = sent;
    link->rxDataSourceID = received;
    RefPtr<IBase> linkHeld = services->createLinkChart(f.session.get(), parent, link.get());
    auto* linkChart = static_cast<ChartCanvas*>(linkHeld.get());
    REQUIRE(linkChart);
    checkLastHour(linkChart);
    auto* lines = static_cast<LineChartDrawer*>(linkChart->getDrawer());
    REQUIRE(lines->seriesCount() == 2);
    CHECK(pumpUntil([&] { return seriesNames(lines)[1] == "gw-servers ping"; }, 5000));
    CHECK(seriesNames(lines) == std::vector<std::string>{"gw-office ping", "gw-servers ping"});

    // The router's ping service graphs its source: one chart, of "ms".
    Device* router = f.device("gw-office");
    BaseObject* ping = nullptr;
    for (BaseObject* at = f.services->next(nullptr); at && !ping; at = f.services->next(at))
        if (static_cast<Service*>(at)->deviceID == router->id && at->name == "ping")
            ping = at;
    REQUIRE(ping);
    f.serverChange("Service", ping->getId(), [&](Message& m) { m.setU32("dataSourceID", sent); });
    RefPtr<IBase> deviceHeld = services->createDeviceChart(f.session.get(), parent, router);
    auto* deviceChart = static_cast<ChartCanvas*>(deviceHeld.get());
    REQUIRE(deviceChart);
    auto* stack = static_cast<ChartStack*>(deviceChart->getDrawer());
    REQUIRE(pumpUntil([&] { return stack->chartCount() == 1; }, 5000));
    checkLastHour(deviceChart);
    auto* unitChart = static_cast<LineChartDrawer*>(stack->chart(0));
    REQUIRE(pumpUntil([&] { return unitChart->seriesCount() == 1; }, 5000));
    CHECK(pumpUntil([&] { return seriesNames(unitChart)[0] == "gw-office ping"; }, 5000));
    // A device whose services graph nothing has no chart in its stack.
    Device* other = f.device("gw-servers");
    RefPtr<IBase> emptyHeld = services->createDeviceChart(f.session.get(), parent, other);
    auto* emptyChart = static_cast<ChartCanvas*>(emptyHeld.get());
    REQUIRE(emptyChart);
    pumpFor(300);
    CHECK(static_cast<ChartStack*>(emptyChart->getDrawer())->chartCount() == 0);
    CHECK(emptyChart->getPreferredSize(2000, 2000) == Point());

    // The tooltips: the text alone without a chart, and with the router's;
    // a shown one grows to hold its first chart when it comes.
    RefPtr<TemplatePopup> textOnly = deviceTooltip(f, parent, other);
    pumpFor(300);
    CHECK(fits(textOnly, Point()));
    CHECK(queryInterface<IWindow>(textOnly.get())->getRect().height() < 100);
    RefPtr<TemplatePopup> withChart = deviceTooltip(f, parent, router);
    Point chartSize(tooltipChartWidth, tooltipChartHeight);
    CHECK(pumpUntil([&] { return fits(withChart, chartSize); }, 5000));
    BaseObject* otherService = nullptr;
    for (BaseObject* at = f.services->next(nullptr); at && !otherService; at = f.services->next(at))
        if (static_cast<Service*>(at)->deviceID == other->id)
            otherService = at;
    REQUIRE(otherService);
    f.serverChange("Service", otherService->getId(), [&](Message& m) { m.setU32("dataSourceID", received); });
    CHECK(pumpUntil([&] { return fits(textOnly, chartSize); }, 5000));
    // It shrinks back to its text when its service graphs nothing again.
    f.serverChange("Service", otherService->getId(), [&](Message& m) { m.setU32("dataSourceID", BaseObject::noId); });
    CHECK(pumpUntil([&] { return fits(textOnly, Point()); }, 5000));
    CHECK(fits(withChart, chartSize));
    frame->getWindow()->destroy();
    GuiTestSession::settleWindows();
}
