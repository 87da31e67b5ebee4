// The device window's Snmp panel against the sample network: the table
// refreshes it asks the server for (one per table, the interface table
// once however many lists name interfaces), Refresh, F5 and R, and the
// device filter.

#include "samplesession.h"

#include "client/framework/objecttable.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/sessionopener.h"
#include "client/views/devicewindow.h"
#include "client/views/snmppanel.h"
#include "common/config.h"
#include "common/snmprowtypes.h"
#include "gui/buttonbar.h"
#include "gui/table.h"
#include "gui/tabbedpane.h"
#include "gui/topwindow.h"
#include "gui/windowsettings.h"

#include <map>

using namespace sample;

namespace {

// The table refreshes received since the last call, by table type number.
std::map<uint32_t, int> refreshes(SampleSession& f) {
    std::map<uint32_t, int> counts;
    for (const std::string& line : f.requests(snmpTableRefreshCommand)) {
        std::string type = requestFields(line)["sys-type"];
        for (uint32_t number = 501; number <= 511; ++number)
            if (type == u32Hex(number))
                ++counts[number];
    }
    return counts;
}

}  // namespace

TEST_CASE("a device's Snmp panel asks for each table once, the interfaces included, naming the device") {
    SampleSession f;
    Device* device = f.device("gw-office");
    DeviceWindow* window = openDeviceWindow(f, "gw-office");
    REQUIRE(window->getSnmpTab());
    pumpFor(300);
    std::vector<std::string> sent = f.requests(snmpTableRefreshCommand);
    std::map<uint32_t, int> counts;
    size_t snmpRequests = 0;
    for (const std::string& line : sent) {
        Fields fields = requestFields(line);
        bool snmp = false;
        for (uint32_t number = 501; number <= 511; ++number)
            if (fields["sys-type"] == u32Hex(number)) {
                ++counts[number];
                snmp = true;
            }
        // The router's own tables share the command (the device is a router).
        if (!snmp)
            continue;
        ++snmpRequests;
        CHECK(fields["addr"] == u32Hex(device->addresses[0]));
        CHECK(fields["agentID"] == u32Hex(device->agentID));
    }
    CHECK(snmpRequests == 11);
    for (uint32_t number = 501; number <= 511; ++number) {
        CAPTURE(number);
        CHECK(counts[number] == 1);
    }
}

TEST_CASE("Refresh, F5 and R ask for the list's own table again") {
    SampleSession f;
    DeviceWindow* window = openDeviceWindow(f, "gw-office");
    auto* panel = static_cast<SnmpPanel*>(window->getSnmpTab());
    TabbedPane* tabs = window->getForm()->getTabbedPane();
    tabs->setActive(DeviceWindow::tabSnmp);
    GuiTestSession::settleWindows();
    pumpFor(200);
    refreshes(f);

    SnmpTableList* interfaces = panel->getList(0);
    IWindow* rows = interfaces->getTable()->getTable()->getWindow();
    REQUIRE(rows);
    rows->setFocus();
    pressKey(VK_F5);
    pumpFor(200);
    CHECK(refreshes(f) == std::map<uint32_t, int>{{501, 1}});
    pressKey('R');
    pumpFor(200);
    CHECK(refreshes(f) == std::map<uint32_t, int>{{501, 1}});

    panel->tabs()->setActive(2);
    GuiTestSession::settleWindows();
    SnmpTableList* routes = panel->getList(2);
    ButtonBar* bar = routes->getTable()->getMainBar();
    // The button is the bar's only item of its id: a click on it is
    // Refresh's and no other's (Find's shared the id, and took the click).
    int withId = 0;
    for (size_t at = 0; at < bar->itemCount(); ++at)
        withId += bar->itemIdAt(at) == SnmpTableList::commandRefresh;
    CHECK(withId == 1);
    CHECK(bar->getItemText(SnmpTableList::commandRefresh) == "Refresh");
    clickWindow(bar->getWindow(), centre(bar->getItemRect(SnmpTableList::commandRefresh)));
    pumpFor(200);
    CHECK(refreshes(f) == std::map<uint32_t, int>{{503, 1}});
    CHECK(routes->getTable()->getFindBar() == nullptr);
}

TEST_CASE("the device filter: the effective agent and the first address") {
    SampleSession f;
    Device* device = f.device("gw-office");
    Config* config = f.session->getConfig();
    REQUIRE(config);
    RefPtr<SnmpInterface> row = new SnmpInterface;
    row->addr = device->addresses[0];
    uint32_t effective = device->agentID == BaseObject::noId ? config->agentID : device->agentID;
    row->agentID = effective;
    CHECK(isDeviceSnmpObject(device, config, row.get()));
    row->agentID = effective + 1;
    CHECK(!isDeviceSnmpObject(device, config, row.get()));
    row->agentID = effective;
    row->addr = device->addresses[0] + 1;
    CHECK(!isDeviceSnmpObject(device, config, row.get()));
    RefPtr<Device> bare = new Device;
    CHECK(!isDeviceSnmpObject(bare.get(), config, row.get()));
}
