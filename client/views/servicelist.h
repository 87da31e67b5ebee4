#pragma once
// The services of the session: every service ("Services", with the device
// of each and filters by probe and map), or one device's (the device
// window's tab, with "Discover" that asks the server to find the device's
// services and turns into "Cancel" until the answer comes). Rows carry the
// status flag; a row opens the service editor; the row menu reprobes,
// acknowledges and unacknowledges the selected services and opens the
// probe of the clicked one. The "Services" panel holds the list of all
// services beside the outages of all of them.

#include "client/framework/tabbedpanel.h"
#include "client/framework/typelistwindow.h"
#include "core/refptr.h"

#include <stdint.h>

class ClientSession;
class MenuChoice;
class MenuEvent;
class PendingReply;

class ServiceList : public TypeListWindow {
public:
    enum : int {
        discoverSeparator = 999,
        commandDiscover = 1000,
        commandReprobe = 1001,
        commandAck = 1002,
        commandUnack = 1003,
        commandProbeSettings = 1004,
    };

    // deviceMode: one device's services, none until setDevice.
    ServiceList(ClientSession* session, IWindow* parent, bool deviceMode);
    ~ServiceList() override;

    // Add, settings, remove, enable and disable, notes (settings of all
    // selected rows).
    unsigned getFlags() override { return 238; }
    // In device form the new service belongs to the device.
    void addObject() override;

    void setDevice(uint32_t deviceId);
    uint32_t getDevice() const { return device; }
    // Whether a discovery was asked for and its answer has not come.
    bool isDiscovering() const { return discovering; }
    // What the Discover button does (and Cancel while one runs).
    void toggleDiscovery();
    // The row menu's commands for the selected services.
    void runRowCommand(int command);

private:
    void onRowMenu(MenuEvent* menuEvent);
    void onRowCommand(MenuChoice* choice);
    void onDiscover(IEvent* event);
    void onDiscoveryReply();

    RefPtr<ClientSession> session;
    bool deviceMode;
    uint32_t device;
    bool discovering;
    RefPtr<PendingReply> discovery;
    RefPtr<BaseObject> menuService;
    RefPtr<SubscriptionList> rowSubscriptions;
};

class ServicesPanel : public TabbedPanel {
public:
    ServicesPanel(ClientSession* session, IWindow* parent);
    void getTitle(string& out) override { out = "Services"; }
};

class ObjectList;
class IPaneContent;

// The content of "Service" lists: the Services panel.
RefPtr<IPaneContent> createServicesContent(ClientSession* session, IWindow* parent, ObjectList* list);
