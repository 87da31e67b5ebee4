#pragma once
// The device window: the editor of one device, or of several at once, and
// the place to look at one. An ObjectWindow with tabs ("General" with the
// pie of the service states, "Polling"; for one existing device also
// "Services", "Outages", "Snmp", "Zorvanix", "Vesk", "History" and
// "Tools"), Notes and Remove, and the device commands: "Tools" (a menu of
// the tools that apply to the device, run with the settings as shown),
// "Reprobe", "Ack", "Unack", "Reboot" and "Reconnect" (the last two only for
// managed routers), each sent once per edited device and naming it by its id
// alone.
//
// The password field shows the placeholder and sends what the user typed,
// once; an untouched field sends no password. The "Zorvanix" tab shows
// while the device is a managed router and the "Vesk" tab while it is a
// server of this system; a push of the device refreshes the form and the
// tabs, and its router lists fetch again, and its server tab connects
// again, only when what they depend on changed.
//
// The "Snmp", "Zorvanix" and "Tools" tabs come from other parts of the
// client (DeviceTabMakers); stand-ins show until they are registered.

#include "base/geometry.h"
#include "base/timerslot.h"
#include "client/framework/objectwindow.h"
#include "common/devicetypes.h"
#include "core/refptr.h"

#include <stdint.h>

class AMirror;
class BorderPane;
class ButtonBarClick;
class ClientSession;
class DeviceServerTab;
class FieldView;
class IMenu;
class IPaneContent;
class IWindow;
class MenuChoice;
class ObjectArray;
class OutageList;
class ServiceList;

// What makes the tabs of other parts of the client; a null member leaves
// its stand-in.
struct DeviceTabMakers {
    // The per-device SNMP tables.
    RefPtr<IPaneContent> (*snmp)(ClientSession* session, IWindow* parent, uint32_t deviceId);
    // The router's objects, and how its lists are asked to fetch the
    // device's router objects again.
    RefPtr<IPaneContent> (*router)(ClientSession* session, IWindow* parent, uint32_t deviceId);
    void (*fetchRouterObjects)(IPaneContent* routerTab);
    // The tools of the device.
    RefPtr<IPaneContent> (*tools)(ClientSession* session, IWindow* parent, uint32_t deviceId);
};
void setDeviceTabMakers(const DeviceTabMakers& makers);
// The router tab's makers alone (null: the stand-ins); the others stay.
void setDeviceRouterTabMaker(RefPtr<IPaneContent> (*router)(ClientSession* session, IWindow* parent, uint32_t deviceId),
                             void (*fetchRouterObjects)(IPaneContent* routerTab));
// The SNMP tab's maker alone (null: the stand-in); the others stay.
void setDeviceSnmpTabMaker(RefPtr<IPaneContent> (*snmp)(ClientSession* session, IWindow* parent, uint32_t deviceId));

class DeviceWindow : public ObjectWindow {
public:
    enum : int {
        separatorTools = 500,
        buttonTools = 501,
        separatorCommands = 502,
        buttonReprobe = 503,
        buttonAck = 504,
        buttonUnack = 505,
        separatorPower = 506,
        buttonReboot = 509,
        buttonReconnect = 512,
    };
    enum : int {
        tabGeneral,
        tabPolling,
        tabServices,
        tabOutages,
        tabSnmp,
        tabRouter,
        tabServer,
        tabHistory,
        tabTools,
    };

    // devices: the session's "Device" mirror; objects: copies of devices or
    // one new device.
    DeviceWindow(ClientSession* session, IBase* parent, AMirror* devices, ObjectArray* objects);
    ~DeviceWindow() override;

    // The command of a button, once for every edited device.
    void runCommand(int button);
    // The "Tools" menu at the screen point.
    void showToolsMenu(Point screen);
    // Runs the tool for the device as the form shows it, once the form is
    // valid; false (nothing run) while it is not.
    bool runTool(uint32_t toolId);

    // What the window holds (tests).
    OutageList* getOutages() const { return outages.get(); }
    DeviceServerTab* getServerTab() const { return serverTab.get(); }
    IPaneContent* getRouterTab() const { return routerTab.get(); }
    IPaneContent* getSnmpTab() const { return snmpTab.get(); }
    IPaneContent* getHistory() const { return history.get(); }
    FieldView* getPasswordView() const { return passwordView.get(); }
    FieldView* getUserView() const { return userView.get(); }

protected:
    void objectChanged(BaseObject* object) override;
    void beforeStore() override;
    void beforeSend() override;
    // The restored tab, then which tab's content is shown.
    void loadState(const Message& state) override;

private:
    void buildGeneral(Device* working, bool single);
    void buildPolling(Device* working);
    void buildTabs(uint32_t deviceId);
    void addButtons(bool commands);
    // Reboot and Reconnect enabled only for managed routers.
    void followRouterCommands();
    // The tab-visibility hook: after the form is built and after every
    // pushed state of the device.
    void followDevice();
    // Tells the router tab's content whether it is the shown tab (its
    // lists poll only then).
    void followActiveTab();
    void onTabChanged(IEvent* event);
    void onButton(ButtonBarClick* click);
    void onToolChosen(MenuChoice* event);

    RefPtr<ClientSession> session;
    RefPtr<FieldView> userView;
    RefPtr<FieldView> passwordView;
    // The user typed a password that has not been sent yet.
    bool passwordTyped;
    RefPtr<ServiceList> services;
    RefPtr<OutageList> outages;
    RefPtr<IPaneContent> snmpTab;
    // The router tab's page; its content is made once the device is a
    // managed router.
    RefPtr<BorderPane> routerHolder;
    RefPtr<IPaneContent> routerTab;
    bool routerShown = false;
    RefPtr<DeviceServerTab> serverTab;
    RefPtr<IPaneContent> history;
    RefPtr<IPaneContent> tools;
    // The device as the tabs last followed it.
    Device followed;
    bool following;
    RefPtr<IMenu> toolsMenu;
    RefPtr<IBase> shownMenu;
    TimerSlot passwordReset;
    RefPtr<SubscriptionList> commandSubscriptions;
};

// The popup menu of the tools that apply to the device (null: those for any
// device), each item's id the tool's; they are shown but cannot be chosen
// while the session has no device actions.
RefPtr<IMenu> createDeviceToolsMenu(ClientSession* session, Device* device);

// The session opener's editor of "Device".
RefPtr<IBase> createDeviceEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
