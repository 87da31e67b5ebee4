#include "gui/win32.h"

#include "client/views/tooltipcharts.h"

#include "base/objectinterface.h"
#include "client/charts/chartbinders.h"
#include "client/charts/chartgroupwatcher.h"
#include "client/charts/chartpane.h"
#include "client/charts/chartstack.h"
#include "client/charts/dblinechartdrawer.h"
#include "client/framework/fontmanager.h"
#include "client/maps/mapeditorservices.h"
#include "client/session/clientsession.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/objectfilter.h"
#include "base/membercallback.h"
#include "gui/interfacenumbers.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "core/refptr.h"

namespace {

FontManager* tooltipChartFonts() {
    static RefPtr<FontManager> fonts = new FontManager();
    return fonts;
}

// A canvas of the last hour without a scroll bar that keeps its feeder (a
// binder or a watcher) alive with its window.
class TooltipChart : public ChartCanvas {
    MADE_BY_MAKE;

protected:
    TooltipChart(IBase* parent, TimeChartDrawer* drawer)
        : ChartCanvas(parent, drawer, Point(tooltipChartWidth, tooltipChartHeight)) {
        setScrollbar(false);
        setInterval(tooltipChartSeconds);
    }

public:
    void onDestroy() override {
        feeder = nullptr;
        ChartCanvas::onDestroy();
    }

    RefPtr<RefCounted> feeder;
};

// A device's chart asks for room only while a chart of its stack draws a
// source (a device whose services graph nothing shows its text alone); its
// tooltip is fitted again when the first source comes and when the last
// goes (the watcher keeps a unit's chart, emptied, once it has one).
class DeviceTooltipChart : public TooltipChart {
    MADE_BY_MAKE;

    DeviceTooltipChart(IBase* parent, ChartStack* stack) : TooltipChart(parent, stack), stack(stack) {}
    void setUp() {
        TooltipChart::setUp();
        stackChanges = subscribe(stack->changeEvent(), listenerOf(this, &DeviceTooltipChart::onStackChanged));
    }

public:
    Point getPreferredSize(int maxWidth, int maxHeight) override {
        return graphs() ? TooltipChart::getPreferredSize(maxWidth, maxHeight) : Point();
    }
    void onDestroy() override {
        stackChanges = nullptr;
        TooltipChart::onDestroy();
    }

private:
    // The watcher stacks line charts only.
    bool graphs() const {
        for (size_t index = 0; index < stack->chartCount(); ++index)
            if (static_cast<LineChartDrawer*>(stack->chart(index))->seriesCount() > 0)
                return true;
        return false;
    }
    void onStackChanged(IEvent*) {
        bool charts = graphs();
        if (charts == hadCharts)
            return;
        hadCharts = charts;
        if (IWindow* tooltip = window ? window->getParent() : nullptr)
            fitTooltip(tooltip);
    }

    // The canvas holds it as its drawer.
    ChartStack* stack;
    RefPtr<Subscription> stackChanges;
    bool hadCharts = false;
};

// The chart while its window holds it (from here on the only holder), else
// null.
ChartCanvas* heldByWindow(TooltipChart* chart) {
    return queryInterface<IWindow>(chart) ? chart : nullptr;
}

class TooltipChartServices : public StackedMapEditorServices {
public:
    bool offers(Service service) override {
        return service == historyCharts || StackedMapEditorServices::offers(service);
    }
    RefPtr<IBase> createLinkChart(ClientSession* session, IBase* parent, Link* link) override {
        return createLinkTooltipChart(session, parent, link);
    }
    RefPtr<IBase> createDeviceChart(ClientSession* session, IBase* parent, Device* device) override {
        return createDeviceTooltipChart(session, parent, device);
    }
};

MapEditorServicesRegistrar<TooltipChartServices> tooltipChartServicesHere;

}  // namespace

RefPtr<ChartCanvas> createLinkTooltipChart(ClientSession* session, IBase* parent, Link* link) {
    if (!session || !link || !queryInterface<IWindow>(parent))
        return nullptr;
    RefPtr<DBLineChartDrawer> drawer = new DBLineChartDrawer(session, tooltipChartFonts());
    RefPtr<TooltipChart> chart = make<TooltipChart>(parent, drawer.get());
    RefPtr<SourceChartBinder> binder = new SourceChartBinder(session, drawer.get());
    binder->addSource(link->txDataSourceID);
    binder->addSource(link->rxDataSourceID);
    chart->feeder = binder.get();
    return heldByWindow(chart.get());
}

RefPtr<ChartCanvas> createDeviceTooltipChart(ClientSession* session, IBase* parent, Device* device) {
    AMirror* services = session ? getMirror<Service>(session->registry()) : nullptr;
    if (!services || !device || !queryInterface<IWindow>(parent))
        return nullptr;
    RefPtr<ChartStack> stack = new ChartStack(session);
    RefPtr<TooltipChart> chart = make<DeviceTooltipChart>(parent, stack.get());
    RefPtr<ChartGroupWatcher> watcher = new ChartGroupWatcher(session, tooltipChartFonts(), stack.get());
    RefPtr<ObjectFilter> ofDevice = fieldEqualsFilter(memberOffset(&Service::deviceID), device->id);
    RefPtr<IEnum> list = filterEnum(services->enumeration(), ofDevice);
    watcher->setObjects(list, memberOffset(&Service::dataSourceID));
    chart->feeder = watcher.get();
    return heldByWindow(chart.get());
}

void registerTooltipCharts() {
    tooltipChartServicesHere.push();
}

void unregisterTooltipCharts() {
    tooltipChartServicesHere.remove();
}
