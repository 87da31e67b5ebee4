#include "gui/win32.h"

#include "client/views/chartslots.h"

#include "base/convertor.h"
#include "base/enum.h"
#include "base/numbertext.h"
#include "client/session/clientsession.h"
#include "client/views/textcontent.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/infoview.h"

// The placeholders of the charts, until the chart subsystem registers its
// own: the same figures as text.
namespace {

// The slices of the object the convertor is given, as text.
class PieText : public Convertor {
public:
    typedef vector<ServicePieSlice> (*Slices)(const void* object, const Config* config);

    PieText(ClientSession* session, Slices slices) : session(session), slices(slices) {}
    string toString(const void* value) override {
        string text;
        for (const ServicePieSlice& slice : slices(value, session ? session->getConfig() : nullptr)) {
            if (!text.empty())
                text += ", ";
            text += string(slice.name) + " " + formatNumber(slice.count, 10);
        }
        return text;
    }

private:
    // The window lives no longer than the session's connection.
    ClientSession* session;
    Slices slices;
};

vector<ServicePieSlice> deviceSlices(const void* device, const Config* config) {
    return servicePieSlices(*static_cast<const Device*>(device), config);
}

vector<ServicePieSlice> mapSlices(const void* map, const Config* config) {
    return mapDevicePieSlices(*static_cast<const NetworkMap*>(map), config);
}

// Follows the services and data sources and lists the groups a history
// chart would draw.
class HistoryText : public TextContent {
public:
    HistoryText(ClientSession* session, IWindow* parent, uint32_t deviceId)
        : TextContent(parent, "History", string()), deviceId(deviceId) {
        MirrorRegistry* registry = session ? session->registry() : nullptr;
        AMirror* serviceMirror = getMirror<Service>(registry);
        AMirror* sourceMirror = getMirror<DataSource>(registry);
        services = serviceMirror ? serviceMirror->enumeration() : getEmptyEnum();
        sources = sourceMirror ? sourceMirror->enumeration() : getEmptyEnum();
        EnumCallback changed(this, &HistoryText::onChange);
        serviceSubscription = services->subscribe(changed);
        sourceSubscription = sources->subscribe(changed);
        update();
    }

private:
    void onChange(ListChange, BaseObject*) { update(); }
    void update() {
        string text = "Charts of the data sources of this device's services, one per unit:";
        vector<HistoryGroup> groups = deviceHistoryGroups(services.get(), sources.get(), deviceId);
        if (groups.empty())
            text += "\r\nnone (no service of this device keeps a data source)";
        for (const HistoryGroup& group : groups) {
            text += "\r\n" + (group.unit.empty() ? string("(no unit)") : group.unit) + ": ";
            for (size_t index = 0; index < group.sourceIds.size(); ++index)
                text += (index ? ", " : "") + sources->nameOf(group.sourceIds[index]);
        }
        show(text);
    }

    uint32_t deviceId;
    RefPtr<IEnum> services;
    RefPtr<IEnum> sources;
    RefPtr<Subscription> serviceSubscription;
    RefPtr<Subscription> sourceSubscription;
};

class PlaceholderCharts : public ViewCharts {
public:
    RefPtr<View> createServicePie(const string& caption, Device* working, ClientSession* session) override {
        return createInfoView(caption, working, new PieText(session, &deviceSlices), 0, 0);
    }
    RefPtr<View> createMapDevicePie(const string& caption, NetworkMap* working, ClientSession* session) override {
        return createInfoView(caption, working, new PieText(session, &mapSlices), 0, 0);
    }
    RefPtr<IPaneContent> createDeviceHistory(ClientSession* session, IWindow* parent, uint32_t deviceId) override {
        return new HistoryText(session, parent, deviceId);
    }
    RefPtr<IPaneContent> createSourceChart(ClientSession* session, IWindow* parent, uint32_t dataSourceId) override {
        TextContent* content = new TextContent(parent, "History", string());
        DataSource* source = findSource(session, dataSourceId);
        content->show(source ? "The chart of the data source \"" + source->name + "\"" +
                                   (source->unit.empty() ? string() : " (" + source->unit + ")")
                             : string("This service keeps no data source."));
        return content;
    }
    RefPtr<IPaneContent> createSourcesChart(ClientSession* session, IWindow* parent,
                                            const vector<uint32_t>& dataSourceIds) override {
        TextContent* content = new TextContent(parent, "History", string());
        string text;
        for (uint32_t id : dataSourceIds) {
            if (DataSource* source = findSource(session, id))
                text += (text.empty() ? "" : ", ") + ("\"" + source->name + "\"");
        }
        content->show(text.empty() ? string("No data source is kept.") : "The chart of the data sources " + text);
        return content;
    }

private:
    static DataSource* findSource(ClientSession* session, uint32_t id) {
        AMirror* sources = session ? getMirror<DataSource>(session->registry()) : nullptr;
        return sources ? static_cast<DataSource*>(sources->find(id)) : nullptr;
    }
};

RefPtr<ViewCharts>& registered() {
    static RefPtr<ViewCharts> charts;
    return charts;
}

}  // namespace

ViewCharts* getViewCharts() {
    RefPtr<ViewCharts>& charts = registered();
    if (!charts)
        charts = new PlaceholderCharts;
    return charts.get();
}

void setViewCharts(const RefPtr<ViewCharts>& charts) {
    registered() = charts;
}
