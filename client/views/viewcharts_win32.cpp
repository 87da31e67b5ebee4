#include "gui/win32.h"

#include "client/views/viewcharts.h"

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
#include "common/objectfilter.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "gui/window.h"

namespace {

FontManager* viewChartFonts() {
    static RefPtr<FontManager> fonts = new FontManager();
    return fonts;
}

// The five service states of the device as a pie row of its form.
class ServicePieRow : public Counted<View> {
public:
    ServicePieRow(const string& caption, Device* working, ClientSession* session)
        : caption(caption), working(working), session(session) {
        for (uint32_t& count : counts)
            count = 0;
    }

    IBase* getIface(uint32_t number) override {
        if (number == windowInterface)
            return pie ? pie->getWindow() : nullptr;
        return Counted<View>::getIface(number);
    }
    bool isValid() override { return true; }
    IBase* createLabel(IBase* parent) override { return createViewLabel(parent, caption + ":"); }
    IBase* createWidget(IBase* parent, IBase*) override {
        pie = new PieView(session, viewChartFonts(), parent);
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

private:
    vector<ServicePieSlice> figures() {
        if (!working)
            return vector<ServicePieSlice>();
        return servicePieSlices(*working, session ? session->getConfig() : nullptr);
    }

    string caption;
    Device* working;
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

// The chart of one data source.
class SourcePane : public ChartPane {
public:
    SourcePane(ClientSession* session, IWindow* parent, uint32_t sourceId, DBLineChartDrawer* chart)
        : ChartPane(parent, chart, nullptr) {
        binder = new SourceChartBinder(session, chart);
        binder->addSource(sourceId);
    }
    void getTitle(string& out) override { out = "History"; }

private:
    RefPtr<SourceChartBinder> binder;
};

class DrawnViewCharts : public ViewCharts {
public:
    View* createServicePie(const string& caption, Device* working, ClientSession* session) override {
        return new ServicePieRow(caption, working, session);
    }
    IPaneContent* createDeviceHistory(ClientSession* session, IWindow* parent, uint32_t deviceId) override {
        return new HistoryPane(session, parent, deviceId, new ChartStack(session));
    }
    IPaneContent* createSourceChart(ClientSession* session, IWindow* parent, uint32_t dataSourceId) override {
        return new SourcePane(session, parent, dataSourceId, new DBLineChartDrawer(session, viewChartFonts()));
    }
};

}  // namespace

ViewCharts* createDrawnViewCharts() { return new DrawnViewCharts; }

void registerViewCharts() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    setViewCharts(RefPtr<ViewCharts>(createDrawnViewCharts()));
}
