#pragma once
// A device's "Snmp" panel: one list per SNMP table the server polls from
// the device (interfaces, addresses, routes, ARP, bridge entries, storage,
// CPUs, wireless stations and registrations, queues, DHCP leases), each
// restricted to the device's (agent, first address) pair, with "Refresh"
// (F5, R) asking the server to read the table again. The panel asks once
// for each table when it is built, the interface table included, however
// many of its lists name interfaces.

#include "client/framework/tabbedpanel.h"
#include "client/framework/typelistwindow.h"
#include "core/refptr.h"

#include <stdint.h>

class AMirror;
class BaseObject;
class ClientSession;
class Config;
class Device;
class IEnum;
class IPaneContent;
class IWindow;
class MibSource;

// The server's command that polls a table.
const uint32_t snmpTableRefreshCommand = 0x10001;

// Whether the SNMP row belongs to the device: the device has an address,
// the row's agent is the device's effective agent (the configuration's
// default for -1) and its address the device's first.
bool isDeviceSnmpObject(Device* device, Config* config, BaseObject* row);
// Asks the server to poll the mirror's table from the device; false when
// the device is unknown or has no address (nothing sent).
bool requestSnmpTable(ClientSession* session, AMirror* mirror, uint32_t deviceId);
// The names of the device's interfaces by "ifIndex"; builds over
// the "Snmp Interface" rows of the device, or of the (agent, address).
RefPtr<IEnum> getSnmpInterfaceEnum(ClientSession* session, uint32_t deviceId);
RefPtr<IEnum> getSnmpInterfaceEnum(ClientSession* session, uint32_t agentId, uint32_t address);

class SnmpTableList : public TypeListWindow {
public:
    // Past the type list's and the object table's own ids on the bar: an
    // id that one of theirs shares takes that item's clicks.
    enum : int { commandSeparator = 300, commandRefresh = 301 };

    // Adds the toolbar, Refresh, the device filter and "Updated Before";
    // the refresh request is the caller's (refresh()).
    SnmpTableList(ClientSession* session, IWindow* parent, AMirror* mirror, const char* title, uint32_t deviceId);
    ~SnmpTableList() override;
    unsigned getFlags() override { return 4; }

    // Sends the list's refresh request.
    void refresh();

private:
    void onRefresh(IEvent* event);

    RefPtr<ClientSession> session;
    RefPtr<AMirror> table;
    uint32_t device;
    vector<RefPtr<Subscription>> subscriptions;
};

class SnmpPanel : public TabbedPanel {
public:
    SnmpPanel(ClientSession* session, IWindow* parent, uint32_t deviceId);
    ~SnmpPanel() override;
    void getTitle(string& out) override { out = "Snmp"; }
    SnmpTableList* getList(size_t index) const { return index < lists.size() ? lists[index] : nullptr; }

private:
    // Held by the tabs.
    vector<SnmpTableList*> lists;
    RefPtr<IEnum> interfaces;
    RefPtr<MibSource> mib;
};

// The device window's "Snmp" tab.
RefPtr<IPaneContent> createSnmpPanel(ClientSession* session, IWindow* parent, uint32_t deviceId);
