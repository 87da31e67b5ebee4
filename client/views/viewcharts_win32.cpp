#include "gui/win32.h"

#include "client/views/viewcharts.h"

#include "base/function.h"
#include "base/objectinterface.h"
#include "client/charts/chartbinders.h"
#include "client/charts/chartgroupwatcher.h"
#include "client/charts/chartpane.h"
#include "client/charts/chartstack.h"
#include "client/charts/dblinechartdrawer.h"
#include "client/charts/pieview.h"
#include "client/framework/fontmanager.h"
#include "client/session/clientsession.h"
#include "client/views/chartslots.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/objectfilter.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "gui/window.h"

namespace {

FontManager* viewChartFonts() {
    static RefPtr<FontManager> fonts = new FontManager();
    return fonts;
}

// The five states of an object (a device's services, a map's devices) as a
// pie row of its form, read again as the form loads.
class StatePieRow : public Counted<View> {
public:
    typedef function<vector<ServicePieSlice>()> Figures;

    StatePieRow(const string& caption, const Figures& figures, ClientSession* session)
        : caption(caption), figures(figures), session(session) {
        for (uint32_t& count : counts)
            count = 0;
    }

    IBase* getIface(uint32_t number) override {
        if (number == windowInterface)
            return pie ? pie->getWindow() : nullptr;
        return Counted<View>::getIface(number);
    }
    bool isValid() override { return true; }
    RefPtr<IBase> createLabel(IBase* parent) override { return createViewLabel(parent, caption + ":"); }
    RefPtr<IBase> createWidget(IBase* parent, IBase*) override {
        pie = make<PieView>(session, viewChartFonts(), parent);
        vector<ServicePieSlice> slices = figures();
        for (size_t i = 0; i < slices.size() && i < 5; ++i)
            pie->addFixedSlice(&counts[i], slices[i].name, slices[i].color);
        load();
        return pie->canvas();
    }
    void load() override {
        vector<ServicePieSlice> slices = figures();
        for (size_t i = 0; i < slices.size() && i < 5; ++i)
            counts[i] = slices[i].count;
        if (pie)
            pie->changed();
    }
    void store() override {}
    bool isChanged() override { return false; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return false; }

    PieView* getPie() const { return pie; }

private:
    string caption;
    Figures figures;
    // The window lives no longer than the session's connection.
    ClientSession* session;
    RefPtr<PieView> pie;
    uint32_t counts[5];
};

// The device's history: a stack of charts, one per unit.
class HistoryPane : public ChartPane {
public:
    HistoryPane(ClientSession* session, IWindow* parent, uint32_t deviceId, ChartStack* stack)
        : ChartPane(parent, stack, nullptr) {
        // Said, rather than a blank pane, while nothing is recorded.
        stack->setEmptyNote("Nothing is recorded for this device: none of its services keeps a data source.",
                            viewChartFonts());
        watcher = new ChartGroupWatcher(session, viewChartFonts(), stack);
        AMirror* services = session ? getMirror<Service>(session->registry()) : nullptr;
        if (!services)
            return;
        RefPtr<ObjectFilter> ofDevice = fieldEqualsFilter(memberOffset(&Service::deviceID), deviceId);
        RefPtr<IEnum> list = filterEnum(services->enumeration(), ofDevice);
        watcher->setObjects(list, memberOffset(&Service::dataSourceID));
    }
    void getTitle(string& out) override { out = "History"; }

private:
    RefPtr<ChartGroupWatcher> watcher;
};

// The chart of data sources, one line each.
class SourcePane : public ChartPane {
public:
    SourcePane(ClientSession* session, IWindow* parent, const vector<uint32_t>& sourceIds, DBLineChartDrawer* chart)
        : ChartPane(parent, chart, nullptr) {
        binder = new SourceChartBinder(session, chart);
        for (uint32_t id : sourceIds)
            binder->addSource(id);
    }
    void getTitle(string& out) override { out = "History"; }

private:
    RefPtr<SourceChartBinder> binder;
};

class DrawnViewCharts : public ViewCharts {
public:
    RefPtr<View> createServicePie(const string& caption, Device* working, ClientSession* session) override {
        return new StatePieRow(caption, [working, session] {
            if (!working)
                return vector<ServicePieSlice>();
            return servicePieSlices(*working, session ? session->getConfig() : nullptr);
        }, session);
    }
    RefPtr<View> createMapDevicePie(const string& caption, NetworkMap* working, ClientSession* session) override {
        return new StatePieRow(caption, [working, session] {
            if (!working)
                return vector<ServicePieSlice>();
            return mapDevicePieSlices(*working, session ? session->getConfig() : nullptr);
        }, session);
    }
    RefPtr<IPaneContent> createDeviceHistory(ClientSession* session, IWindow* parent, uint32_t deviceId) override {
        return new HistoryPane(session, parent, deviceId, new ChartStack(session));
    }
    RefPtr<IPaneContent> createSourceChart(ClientSession* session, IWindow* parent, uint32_t dataSourceId) override {
        return new SourcePane(session, parent, vector<uint32_t>{dataSourceId},
                              new DBLineChartDrawer(session, viewChartFonts()));
    }
    RefPtr<IPaneContent> createSourcesChart(ClientSession* session, IWindow* parent,
                                            const vector<uint32_t>& dataSourceIds) override {
        return new SourcePane(session, parent, dataSourceIds, new DBLineChartDrawer(session, viewChartFonts()));
    }
};

}  // namespace

RefPtr<ViewCharts> createDrawnViewCharts() { return new DrawnViewCharts; }

void registerViewCharts() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    setViewCharts(createDrawnViewCharts());
}
