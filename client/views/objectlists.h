#pragma once
// The lists and editors of the smaller object types: networks (with their
// subnets), links (their device among the devices of the link's two ends)
// and link types, address lists and their entries, functions, panels
// ("Locked" only for a panel without an admin) and log entries. Every list
// is the standard list window with the standard toolbar, flags and notes;
// every editor an ObjectWindow.

#include "client/framework/objectwindow.h"
#include "client/framework/tabbedpanel.h"
#include "client/framework/typelistwindow.h"
#include "client/views/templatetextfield.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class ClientSession;
class IPaneContent;
class NetworkMapElement;
class ObjectList;
class PanelView;
class Subscription;
class View;

class NetworkList : public TypeListWindow {
public:
    NetworkList(ClientSession* session, IWindow* parent);
};

class LinkList : public TypeListWindow {
public:
    LinkList(ClientSession* session, IWindow* parent);
};

class LinkTypeList : public TypeListWindow {
public:
    LinkTypeList(ClientSession* session, IWindow* parent);
};

class LinksPanel : public TabbedPanel {
public:
    LinksPanel(ClientSession* session, IWindow* parent);
    void getTitle(string& out) override { out = "Links"; }
};

class AddressListList : public TypeListWindow {
public:
    AddressListList(ClientSession* session, IWindow* parent);
};

// The entries of one address list; "Add" makes an entry of that list.
class AddressListEntryList : public TypeListWindow {
public:
    AddressListEntryList(ClientSession* session, IWindow* parent, BaseObject* list);
    void addObject() override;

private:
    RefPtr<ClientSession> session;
    uint32_t listId;
};

class FunctionList : public TypeListWindow {
public:
    FunctionList(ClientSession* session, IWindow* parent);
};

class PanelList : public TypeListWindow {
public:
    PanelList(ClientSession* session, IWindow* parent);
};

class LogEntryList : public TypeListWindow {
public:
    LogEntryList(ClientSession* session, IWindow* parent);
};

// Fills the lists with the interfaces a link mastered by the device may
// take: its SNMP interfaces (by ifIndex) and its router interfaces; both
// empty for no device.
void showLinkInterfaces(ClientSession* session, uint32_t device, SwitchableEnum* snmp, SwitchableEnum* router);

// "Interface" offers the SNMP interfaces (by ifIndex) or the router
// interfaces of the device chosen now; choosing another device changes both
// lists, and asks the server for that device's interface table once.
class LinkWindow : public ObjectWindow {
public:
    LinkWindow(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
    ~LinkWindow() override;
    // The devices "Device" offers (ids in mirror order).
    vector<uint32_t> offeredDevices();
    // The chart of the link's traffic in "History" (one stored link only).
    IPaneContent* getHistory() const { return history.get(); }
    // The ids "Interface" offers now for the mastering type (1 snmp: the
    // ifIndex values, 2 router: the interface objects).
    vector<uint32_t> offeredInterfaces(uint32_t mastering);
    View* deviceRow() const { return deviceView.get(); }

private:
    void onDeviceChange(IEvent* event);
    void showInterfacesOf(uint32_t device);

    // Not counted: the session outlives its editors.
    ClientSession* session;
    RefPtr<IBase> devices;
    RefPtr<IPaneContent> history;
    RefPtr<View> deviceView;
    // The SNMP interfaces' row and list, then the router's.
    RefPtr<View> interfaceViews[2];
    RefPtr<SwitchableEnum> interfaceLists[2];
    RefPtr<Subscription> deviceSubscription;
    uint32_t shownDevice = 0xFFFFFFFFu;
};

class AddressListWindow : public ObjectWindow {
public:
    AddressListWindow(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
    ~AddressListWindow() override;

private:
    RefPtr<AddressListEntryList> entries;
};

class PanelEditor : public ObjectWindow {
public:
    PanelEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
    ~PanelEditor() override;
    bool hasLockedRow() const { return lockedRow; }
    // The panel shown below the rows (one stored panel only).
    PanelView* getPreview() const { return preview.get(); }

private:
    bool lockedRow = false;
    RefPtr<PanelView> preview;
};

// The devices a link's end element admits, by the link's map element:
// both ends' conditions joined; every device without any (a null filter).
class ObjectFilter;
RefPtr<ObjectFilter> linkDeviceFilter(ClientSession* session, uint32_t linkElementId);
RefPtr<ObjectFilter> linkEndsFilter(NetworkMapElement* from, NetworkMapElement* to);

// Registers the lists above as pane contents and their editors with the
// object opener; takes them back.
void registerObjectLists();
void unregisterObjectLists();
