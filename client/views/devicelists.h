#pragma once
// Where a user finds devices: the "Devices" panel with the device list
// ("List", and the same rows as a tree of parent devices in "Tree"), the
// managed routers ("Zorvanix": the router list with its upgrades and the
// device groups), the device types and the MAC mappings the server
// collects. Every list is the standard list window of its type with the
// columns, filters, buttons and row menus of that type; the device
// commands they send (reprobe, ack, unack, upgrade, reconnect, the MAC
// mappings' refresh) name their objects by id alone and await no reply.

#include "base/geometry.h"
#include "base/subscription.h"
#include "client/framework/tabbedpanel.h"
#include "client/framework/typelistwindow.h"
#include "client/framework/versionchoices.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class AMirror;
class ButtonBarClick;
class ClientSession;
class IMenu;
class MenuChoice;
class MenuEvent;
class ObjectFilter;
class ObjectTable;
class SubscriptionList;

// The device's three free texts as columns, hidden at first.
void addCustomFieldColumns(ObjectTable* table);

// The managed routers among the devices (a new filter).
RefPtr<ObjectFilter> createRouterFilter();

// The submenu of versions to upgrade to (each distinct verID once, of one
// architecture or of all): its items carry ids from a base, and a chosen
// id gives back the verID it stands for.
class VersionMenu {
public:
    // The items from `firstId` on; the menu made, or null without versions.
    RefPtr<IMenu> build(IEnum* versions, uint32_t architecture, int firstId);
    // The verID of a chosen item id of the menu built last; false for an id
    // that is not one of them.
    bool chosen(int id, uint32_t& verID) const;

private:
    vector<VersionChoice> choices;
    int firstId = 0;
};

// The device list: every device with its addresses, MAC addresses, type,
// maps and the services that are down, filtered by status, type and map;
// in tree form a device sits under the first of its parents. "Add" starts
// the add-device wizard when the client has one (else the editor of a new
// device); the row menu reprobes, acknowledges and unacknowledges the
// selected devices.
class DeviceList : public TypeListWindow {
public:
    enum : int { commandReprobe = 503, commandAck = 504, commandUnack = 505 };

    DeviceList(ClientSession* session, IWindow* parent, bool tree);
    ~DeviceList() override;

    void addObject() override;
    // The row menu's commands, once for every selected device still in the
    // mirror.
    void runRowCommand(int command);

private:
    void onRowMenu(MenuEvent* menuEvent);
    void onRowCommand(MenuChoice* choice);

    RefPtr<ClientSession> session;
    RefPtr<SubscriptionList> rowSubscriptions;
};

// What the router list and the device group list share: the "Upgrade"
// drop-down button with the menu of every version, the row menu's "Upgrade"
// and "Force Upgrade" submenus, and the upgrade of the selected objects of
// the list's type, the last selected first.
class UpgradeList : public TypeListWindow {
public:
    enum : int { upgradeItems = 3000, forceUpgradeItems = 4000 };

    ~UpgradeList() override;

    void onSelectionChanged() override;
    // Upgrades the selected objects to the version, the last selected first;
    // nothing when no version object with that verID is in the mirror.
    void upgradeSelected(uint32_t verID, bool force);
    void showUpgradeMenu(Point screen);
    IMenu* getMenu() const { return shownMenu.get(); }

protected:
    // The ids of the button, the spacer before it and the two submenus.
    struct UpgradeIds {
        int separator;
        int button;
        int submenuUpgrade;
        int submenuForceUpgrade;
    };
    typedef AMirror* (*MirrorLookup)(ClientSession* session);

    // The list of the objects of the mirror that `upgraded` finds.
    UpgradeList(ClientSession* session, IWindow* parent, MirrorLookup upgraded, const char* title,
                const UpgradeIds& ids);
    // The button, at the end of the main bar.
    void addUpgradeButton();
    // The submenus of the versions of the architecture (noId: of all).
    void addUpgradeSubmenus(IMenu* menu, uint32_t architecture);
    // Runs an item of the submenus; false for any other id.
    bool runUpgradeItem(int id);

    RefPtr<ClientSession> session;
    RefPtr<SubscriptionList> rowSubscriptions;

private:
    void onUpgradeButton(ButtonBarClick* click);
    void onUpgradeChosen(MenuChoice* choice);

    MirrorLookup upgraded;
    UpgradeIds upgradeIds;
    VersionMenu buttonVersions;
    VersionMenu rowUpgrade;
    VersionMenu rowForceUpgrade;
    RefPtr<IMenu> shownMenu;
    RefPtr<IBase> pendingMenu;
};

// The managed routers: their connection, version, architecture, board,
// upgrade state and packages. "Upgrade" (and the row menu's "Upgrade" and
// "Force Upgrade" of the versions for the first selected router's
// architecture) upgrades every selected router, the last selected first;
// "Reconnect" has the server connect to them again.
class ZorvanixDeviceList : public UpgradeList {
public:
    enum : int {
        separatorUpgrade = 500,
        buttonUpgrade = 507,
        commandReconnect = 512,
        submenuUpgrade = 2990,
        submenuForceUpgrade = 2991,
    };

    ZorvanixDeviceList(ClientSession* session, IWindow* parent);

    void reconnectSelected();

private:
    void onRowMenu(MenuEvent* menuEvent);
    void onRowCommand(MenuChoice* choice);

    // The packages column follows the packages' table, which may load
    // after the list's first paint.
    RefPtr<Subscription> packageSubscription;
};

// The groups of routers upgraded together, with their member devices.
class DeviceGroupList : public UpgradeList {
public:
    enum : int {
        separatorUpgrade = 500,
        buttonUpgrade = 501,
        submenuUpgrade = 501,
        submenuForceUpgrade = 502,
    };

    DeviceGroupList(ClientSession* session, IWindow* parent);

private:
    void onRowMenu(MenuEvent* menuEvent);
    void onRowCommand(MenuChoice* choice);
};

// The device types, in the server's order (rows can be moved).
class DeviceTypeList : public TypeListWindow {
public:
    DeviceTypeList(ClientSession* session, IWindow* parent);
    unsigned getFlags() override { return 223; }
};

// The MAC addresses the server saw with IP addresses, and where it saw
// them; "Refresh" (F5, R) asks it to collect them again.
class MacMappingList : public TypeListWindow {
public:
    enum : int { separatorRefresh = 500, buttonRefresh = 501 };

    MacMappingList(ClientSession* session, IWindow* parent);
    ~MacMappingList() override;

    // Notes only: the server keeps the mappings.
    unsigned getFlags() override { return flagNotes; }
    void refresh();

private:
    void onRefresh(IEvent* event);

    RefPtr<ClientSession> session;
    RefPtr<SubscriptionList> refreshSubscriptions;
};

class DevicesPanel : public TabbedPanel {
public:
    DevicesPanel(ClientSession* session, IWindow* parent);
    void getTitle(string& out) override { out = "Devices"; }
};

class ZorvanixPanel : public TabbedPanel {
public:
    ZorvanixPanel(ClientSession* session, IWindow* parent);
    void getTitle(string& out) override { out = "Zorvanix Devices"; }
};

class IPaneContent;
class ObjectList;

// The contents registered for "Device", "Device Group" and "Device Type".
RefPtr<IPaneContent> createDevicesContent(ClientSession* session, IWindow* parent, ObjectList* list);
RefPtr<IPaneContent> createDeviceGroupsContent(ClientSession* session, IWindow* parent, ObjectList* list);
RefPtr<IPaneContent> createDeviceTypesContent(ClientSession* session, IWindow* parent, ObjectList* list);
