#pragma once
// What the device and service editors show of charts: the pie of a
// device's service states, the device's history (one chart per unit of the
// data sources of its services) and the chart of one service's data
// source. The drawing belongs to the chart subsystem, which registers its
// ViewCharts; until it does, placeholders stand in that show the same
// numbers and groups as text. The figures themselves (the slices, the
// groups) are worked out here, so that both show the same.

#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class ClientSession;
class Config;
class Device;
class IEnum;
class IPaneContent;
class IWindow;
class NetworkMap;
class View;

struct ServicePieSlice {
    const char* name;
    uint32_t count;
    // COLORREF (0x00BBGGRR).
    uint32_t color;
};

// "Unknown", "Up", "Unstable", "Down", "Acked" with the device's service
// counts, coloured with the map colours of the configuration (grey, green,
// yellow, red and blue without one).
vector<ServicePieSlice> servicePieSlices(const Device& device, const Config* config);

// "Unknown", "Up", "Partially Down", "Down", "Acked" with the map's device
// counts, in the same colours.
vector<ServicePieSlice> mapDevicePieSlices(const NetworkMap& map, const Config* config);

struct HistoryGroup {
    string unit;
    // The data sources of that unit, in the order of the services.
    vector<uint32_t> sourceIds;
};

// One group per distinct unit of the data sources (`dataSourceID`) of the
// device's services, in the order the units are first met; services
// without a data source, or with one that is not in `dataSources`, add
// nothing, and a source used by two services counts once.
vector<HistoryGroup> deviceHistoryGroups(IEnum* services, IEnum* dataSources, uint32_t deviceId);

class ViewCharts : public RefCounted {
public:
    // A form row showing the pie of the working device's service
    // states; it follows the device as the form loads again.
    virtual RefPtr<View> createServicePie(const string& caption, Device* working, ClientSession* session) = 0;
    // The same of the working map's device states.
    virtual RefPtr<View> createMapDevicePie(const string& caption, NetworkMap* working, ClientSession* session) = 0;
    // The device's history: the charts of deviceHistoryGroups,
    // following the service mirror.
    virtual RefPtr<IPaneContent> createDeviceHistory(ClientSession* session, IWindow* parent, uint32_t deviceId) = 0;
    // The chart of one data source, without a settings button.
    virtual RefPtr<IPaneContent> createSourceChart(ClientSession* session, IWindow* parent, uint32_t dataSourceId) = 0;
    // The chart of several data sources, one line each in the
    // generated colours, without a settings button (a link's traffic).
    virtual RefPtr<IPaneContent> createSourcesChart(ClientSession* session, IWindow* parent,
                                                    const vector<uint32_t>& dataSourceIds) = 0;
};

// The charts registered (the placeholders until then); never null.
ViewCharts* getViewCharts();
// Registers the chart subsystem's charts (null: the placeholders again).
void setViewCharts(const RefPtr<ViewCharts>& charts);
